/*
 * Turns the command line into a StartOptions value and does nothing else with it: no printing and
 * no exit, which are left to the caller. Parsing and the usage text both build the same Parser, so
 * an option added there is accepted and documented together. ParseStartOptions stops at the first
 * problem and reports only that one.
 */
#include "shell/startoptions.h"

#include <QCommandLineParser>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The options are members so that they can serve as keys for isSet() and value(), without
// repeating their names.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption settings{u"settings"_s, u"Keep the settings in FILE; passwords are kept for the run only."_s,
                                u"FILE"_s};
    QCommandLineOption server{u"server"_s, u"Base URL of the stats service for this run."_s, u"URL"_s};
    QCommandLineOption imageStore{u"image-store"_s, u"Address of the image store for this run."_s, u"URL"_s};
    QCommandLineOption cache{u"cache"_s, u"Image cache folder for this run."_s, u"DIR"_s};
    QCommandLineOption history{u"history"_s, u"Keep the history of fetches in FILE."_s, u"FILE"_s};
    QCommandLineOption help{QStringList{u"h"_s, u"help"_s}, u"Show this help."_s};

    Parser() {
        parser.setApplicationDescription(u"Shows the statistics of a Battlefield 2 player."_s);
        parser.addOptions({settings, server, imageStore, cache, history, help});
    }
};

// The scheme is compared in lower case, to which QUrl converts it. A bare host name without a
// scheme fails.
bool IsHttpUrl(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

} // namespace

std::optional<StartOptions> ParseStartOptions(const QStringList &arguments, QString *error) {
    Parser p;
    // `error` may be null; the text is then dropped.
    const auto fail = [error](const QString &text) -> std::optional<StartOptions> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // parse() returns false on an unknown option, where process() would end the program.
    if (!p.parser.parse(arguments))
        return fail(p.parser.errorText());
    if (!p.parser.positionalArguments().isEmpty())
        return fail(u"Unexpected argument: %1"_s.arg(p.parser.positionalArguments().constFirst()));

    StartOptions options;
    // Help doesn't cut the checks short: --help with a bad --server still ends in an error.
    options.help = p.parser.isSet(p.help);
    options.services.settingsFile = p.parser.value(p.settings);
    // Follows the presence of the option, not its value.
    options.services.separateProfile = p.parser.isSet(p.settings);
    options.services.serverUrl = p.parser.value(p.server);
    options.services.imageStoreUrl = p.parser.value(p.imageStore);
    options.services.cacheFolder = p.parser.value(p.cache);
    options.services.historyFile = p.parser.value(p.history);
    // An option not given reads as empty and passes.
    for (const QString &url : {options.services.serverUrl, options.services.imageStoreUrl}) {
        if (!url.isEmpty() && !IsHttpUrl(url))
            return fail(u"Not an http address: %1"_s.arg(url));
    }
    return options;
}

QString StartOptionsHelp() {
    Parser p;
    return p.parser.helpText();
}
