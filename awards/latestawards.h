#pragma once

#include "awards/awardcatalogue.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class StatsDocument;
class TextLookup;

// Every dated award of a player (each badge level, each medal, each ribbon), newest first, for the awards tab's
// strip and the overview's four slots.

/// Seconds since 1970 as text → the local date alone, in the system's short date format.
using AwardDateText = std::function<QString(const QString &seconds)>;

/// The date of a timestamp as the strip writes it: local time, the system locale's short date format, no time.
/// Text that is not a number counts as 0.
QString ShortAwardDate(const QString &seconds);

/// One award of the strip.
struct LatestAward {
    QString timestamp;             ///< the award element's text
    QString awardId;               ///< badges with their level: 1031105_2
    std::optional<AwardKind> kind; ///< which click shows it; nothing for an id of no known kind
    QString pictureName;           ///< "imgHistorique" + award id; the overview's slots put "_" before it
    QString labelName;             ///< "lblHistorique" + award id
    QString pictureKey;            ///< "awards/" + award id
    QString dateText;              ///< the label's caption
    QString hint;                  ///< the award's localized name, " : " and the date; picture and label share it
};

/// Sizes and places of the strip, in pixels.
struct LatestAwardsLayout {
    static constexpr int kPictureSize = 64;
    static constexpr int kStep = 72; ///< from one picture's left to the next
    static constexpr int kLeft = 8;  ///< left of the newest award
    static constexpr int kPictureTop = 4;
    static constexpr int kLabelTop = 76;
    static constexpr int kLabelHeight = 13;
    /// Left of the picture and label of the award at this place, counted from the newest (0).
    static constexpr int Left(int newestFirstIndex) { return newestFirstIndex * kStep + kLeft; }
};

inline constexpr int kLatestAwardSlots = 4;
/// The strip shows the newest awards up to this many. A player holds well under 200 dated awards, and each entry is
/// a picture to fetch: a service sending a hundred thousand would keep the window fetching for hours.
inline constexpr int kMaxLatestAwards = 500;

struct LatestAwards {
    QList<LatestAward> awards; ///< newest first, at most kMaxLatestAwards
    /// Every award counted, repeats of a medal included, and the strip's caption "Latest awards (total)".
    int total = 0;
    QString caption;
    /// The overview's slots, newest in the first; an empty slot is blank. Their picture and label names carry a
    /// leading "_", which makes a click show the awards tab.
    std::array<std::optional<LatestAward>, kLatestAwardSlots> slotAwards;
    /// The award the selected-award panel shows after the fill: the newest; nothing clears the panel.
    std::optional<int> selected;
};

/// The latest awards of a document: every element of the awards section whose type is "when" (the newest
/// kMaxLatestAwards of them in the strip, all in the count). Newest first by the
/// timestamp read as a number (text that is not one counts as 0); awards of the same second in descending id order,
/// the reverse of the oldest-first order in which they follow their ids.
LatestAwards ComputeLatestAwards(const StatsDocument &document, const TextLookup &text,
                                 const AwardDateText &dateText = ShortAwardDate);
