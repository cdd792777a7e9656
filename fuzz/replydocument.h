#pragma once

#include "stats/statsdocument.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <utility>

// The stats document of one fetch, built from its replies the way the stats client builds it, without a network.

inline constexpr int kFetchReplyCount = 6; // requests 1 to 6, all by PID

/// The input of a fetch: the PID and the bodies of requests 1 to 6 (player, maps, awards, unlocks, leaderboard,
/// rank). As bytes each part ends with a NUL byte; a missing part is an empty reply.
struct FetchReplies {
    QString pid;
    std::array<QByteArray, kFetchReplyCount> bodies;
};

FetchReplies SplitFetchReplies(QByteArrayView input);
QByteArray JoinFetchReplies(const FetchReplies &replies);

using ElementTexts = QList<std::pair<QString, QString>>;

struct BuiltDocument {
    StatsDocument document;
    /// Name and text of every child the builder added, per section; the awards section is not recorded, since a
    /// badge's level element changes as its lines come.
    std::array<ElementTexts, kPlayersInfosKindCount> added;
};

/// What the stats client makes of these replies when every kind of information is asked for.
BuiltDocument BuildDocument(const FetchReplies &replies);

/// Name and text of every child element of a section.
ElementTexts ChildTexts(const QDomElement &section);
