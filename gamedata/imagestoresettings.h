#pragma once

#include "gamedata/imagestoredefault.h"

#include <QStringView>

// Settings of the image store.

/// Base address of the image store; the store paths are appended to its path.
inline constexpr QStringView kImageStoreHostKey = u"Images/host";
