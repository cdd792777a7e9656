#pragma once

#include <QList>
#include <QString>

// The pie charts of the statistics page, apart from the chart widgets: their slices and their display styles.

/// One slice of a pie: its value and its label (a name, a line break and the value as shown).
struct ChartSlice {
    double value = 0;
    QString label;
};

/// The slices worth drawing, greatest first; equal values keep their order. Slices of 0 or less are left out: they
/// would draw nothing but a legend entry.
QList<ChartSlice> PieSlices(QList<ChartSlice> slices);

/// How a pie chart shows: legend, hatched slices, slice labels.
struct ChartStyle {
    bool legend = true;
    bool patterns = false;
    bool labels = false;

    friend bool operator==(const ChartStyle &a, const ChartStyle &b) {
        return a.legend == b.legend && a.patterns == b.patterns && a.labels == b.labels;
    }
};

/// Number of styles a click runs through before it is back at the first.
inline constexpr int kChartStyleCount = 6;

/// The chart's style tag after one more click: 1 to 5, then back to 0.
int NextChartStyleTag(int tag);

/// The style of a tag; 0 (and any tag outside 1 to 5) is the one a chart starts with: legend, no patterns, no
/// labels. `labelsAllowed` false keeps the labels hidden whatever the tag (the player-statistics chart).
ChartStyle ChartStyleForTag(int tag, bool labelsAllowed = true);
