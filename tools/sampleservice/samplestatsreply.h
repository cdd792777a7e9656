#pragma once

#include "tools/sampleservice/sampleplayer.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

/// Reply of the sample stats service to one request: the HTTP status and the UTF-8 body.
struct SampleStatsReply {
    int status = 200;
    QByteArray body;
};

/// When the sample data were taken; replies give it as their "asof" value.
inline constexpr qint64 kSampleSnapshotTime = 1246320000;

/// Answers one request of the stats protocol from the given players, the way the game's service does: an "O"
/// line, header ("H") and data ("D") lines with tab-separated fields, and a closing "$" line; an "E" line with
/// code 107 when no player has the PID or nickname asked for, with code 104 when the request lacks what it needs.
/// Keys a player lacks are left out; a value the player's file gives as empty is sent empty. Players marked so
/// are answered as other services answer them (`unknownPidCode`, `bareAwards`, `offlineMessage`). The URL is the part
/// after the service's base URL ("ASP/getawardsinfo.aspx?pid=45183207"), with or without a leading "/"; paths outside
/// the service are 404.
SampleStatsReply AnswerStatsRequest(const QList<SamplePlayer> &players, const QUrl &url);
