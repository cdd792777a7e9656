#pragma once

#include "stats/statsdocument.h"

#include <QStringList>

// Properties every stats document keeps, whether the stats client built it or a file gave it.

/// FlattenStats of the document alone.
QStringList FlattenedLines(const StatsDocument &document);

/// The document's text loads again, gives the same text and the same flattened lines, and a copy is the same
/// document. An inactive document has no text. Returns the reloaded document.
StatsDocument CheckSurvivesReload(const StatsDocument &document);
