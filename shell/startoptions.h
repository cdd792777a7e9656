#pragma once

#include "shell/servicehost.h"

#include <QStringList>

#include <optional>

/// What the command line asks of a run:
///   --settings FILE    keep the settings in FILE (passwords for the run only)
///   --server URL       stats service base URL
///   --image-store URL  image store address
///   --cache DIR        image cache folder
///   --history FILE     history database
struct StartOptions {
    ServiceOptions services;
    bool help = false;
};

/// The options of `arguments` (the program name first); nullopt with `error` set when they cannot be read.
std::optional<StartOptions> ParseStartOptions(const QStringList &arguments, QString *error);

/// The usage text printed for --help.
QString StartOptionsHelp();
