/*
 * Prepares what a pie chart draws: it filters and orders the slices, and maps a numeric style tag
 * to legend, pattern and label flags. It keeps no state, so the caller holds the tag between
 * clicks.
 */
#include "presentation/piechart.h"

#include <algorithm>

QList<ChartSlice> PieSlices(QList<ChartSlice> slices) {
    // Written as "not above 0" so that a NaN is dropped too; it would break the strict ordering
    // the sort below needs.
    slices.erase(
        std::remove_if(slices.begin(), slices.end(), [](const ChartSlice &slice) { return !(slice.value > 0); }),
        slices.end());
    std::stable_sort(slices.begin(), slices.end(),
                     [](const ChartSlice &a, const ChartSlice &b) { return a.value > b.value; });
    return slices;
}

int NextChartStyleTag(int tag) {
    const int next = tag + 1;
    return next >= 1 && next < kChartStyleCount ? next : 0;
}

ChartStyle ChartStyleForTag(int tag, bool labelsAllowed) {
    ChartStyle style;
    switch (tag) {
    case 1:
        style = {false, false, true};
        break;
    case 2:
        style = {true, false, true};
        break;
    case 3:
        style = {true, true, false};
        break;
    case 4:
        style = {false, true, true};
        break;
    case 5:
        style = {true, true, true};
        break;
    default:
        style = {true, false, false};
        break;
    }
    if (!labelsAllowed)
        style.labels = false;
    return style;
}
