#pragma once

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <functional>

/// The median of `rounds` runs of `run`, in milliseconds; -1 when a run failed.
inline double MedianRunMs(int rounds, const std::function<bool()> &run) {
    QList<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return -1;
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}
