#pragma once

#include <QString>
#include <QStringList>

/// A season of play that ends with the stats document `latest`: `count` documents, oldest first, the last being
/// `latest` itself. Going back from it, each step takes `sessions` sessions of play off the player's figures (each
/// takes score, kills, deaths, time, a round won or lost, and the time, kills and deaths of one map, army, kit,
/// weapon and vehicle), and
/// the rank follows the score, so the season holds promotions. The same document and count always give the same
/// season. Empty when `latest` is not a stats document.
QStringList SampleSeason(const QString &latest, int count, int sessions = 1);
