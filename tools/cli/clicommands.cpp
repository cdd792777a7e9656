/*
 * Runs one command of the command-line tool and turns its outcome into an exit code. RunCli parses
 * the arguments, refuses options that don't fit the command and passes control to one function per
 * command; results go to `out` and messages to `err`. Commands that ask a stats service get their
 * configuration from ServiceConfig and drive a TBF2 client: the player is set first,
 * SetEnabled(true) follows, and only then are the PID, the failed sections and the document read.
 * Commands on saved files read them through ReadDocument, ChartSources or the history import.
 * Helpers that report an error also return its exit code, so callers can return the call itself.
 */
#include "tools/cli/clicommands.h"

#include "base/keychainkeyring.h"
#include "base/memorykeyring.h"
#include "base/secretstore.h"
#include "base/settings.h"
#include "charts/chartquery.h"
#include "charts/chartsources.h"
#include "gamedata/gameinstall.h"
#include "gamedata/localizationcatalogue.h"
#include "history/historycsv.h"
#include "history/historydatabase.h"
#include "history/historyimport.h"
#include "history/historysnapshot.h"
#include "profile/curlftpuploader.h"
#include "profile/ftpuploader.h"
#include "profile/publisher.h"
#include "profile/publishrenderers.h"
#include "profile/statsarchive.h"
#include "squad/squadscoreboard.h"
#include "stats/statsclient.h"
#include "stats/statsdocument.h"
#include "stats/statsservices.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kNotFound = u"Can't get datas for this user"_s;
const QString kUnknownNickname = u"Unknown"_s;

// The names of the known services, joined by ", ", replace %1. The text must hold no other percent
// sign followed by a digit, since arg() would take it for a place marker, and no closing
// parenthesis directly followed by a quote, which would end the raw string.
QString UsageText() {
    QStringList names;
    for (const KnownStatsService &service : KnownStatsServices())
        names.append(service.name);
    return uR"(Usage:
  sentrel-cli fetch [--service NAME | --server URL] (--pid PID | --nick NAME) [--only KINDS]
                    [--record [--history FILE]]
  sentrel-cli search [--service NAME | --server URL] FRAGMENT
  sentrel-cli flatten FILE
  sentrel-cli render (--js | --php) FILE
  sentrel-cli publish [--settings FILE] [--password-file FILE] [--cache DIR] [--service NAME | --server URL]
                      (--pid PID | --nick NAME | FILE)
  sentrel-cli chart --keys KEY,KEY,... [--axis xy|yx] FILE...
  sentrel-cli squad [--service NAME | --server URL] PID...
  sentrel-cli history import [--history FILE] [--service NAME | --server URL] FILE...
  sentrel-cli history list [--history FILE]
  sentrel-cli history export [--history FILE] [--service NAME | --server URL] --pid PID --keys KEY,KEY,...
                             [--since TIME] [--until TIME]
  sentrel-cli --help

fetch    prints the stats document of a player
search   prints the players whose nickname holds FRAGMENT, one PID=nickname a line
flatten  prints the name=value lines of a saved stats document
render   prints the JavaScript or PHP file that publishing makes of a saved stats document, as it is uploaded
publish  fetches a player (or reads a saved stats document) and uploads the files whose switches FTP/JavaScript,
         FTP/PHP and FTP/XML are on to the FTP account of the settings; prints the remote path of each
chart    prints the chart export of saved stats documents and stat keys, as the chart page writes it: UTF-8 with
         a byte-order mark, CR LF line ends, the decimal separator of the user's locale
squad    fetches the players together and prints the squad scoreboard as CSV: the line "name" and each player's
         nickname ("Unknown" for a PID nobody holds), then a line per value name with each player's value as the
         service sent it ("0" for a value a player lacks); fields quoted as the chart export quotes them
history  the history database, where the window keeps every fetch:
         import  adds saved stats files (or the .xml files of folders) as snapshots of the service; a file's time
                 is the one in its automatic-save name NICK_YYYY-MM-DD_HH-MM-SS.xml (local time), else its
                 modification time; a player's snapshot of the same time is kept once; prints "added N, already
                 held M"
         list    prints CSV: service,pid,nickname,snapshots,first,last and a line per player, by service then PID
         export  prints CSV: time and the keys, then a line per snapshot of the player, oldest first, with the
                 values as the service sent them (empty where a snapshot lacks a key)

--service NAME        a known stats service: %1 (the first is the default)
--server URL          the base URL of a stats service, ending in "/", used as written
--only KINDS          what to fetch, comma-separated: infos,awards,unlocks,leaderboard,rank (default: all)
--js, --php           the rendering to print
--settings FILE       the settings (an INI file) to take the FTP account and the stats service from, not yours
--password-file FILE  the FTP password is the first line of FILE, not the one in the keyring
--cache DIR           the folder the files are written to before they are sent, not the image cache
--keys KEYS           the stat keys to chart, comma-separated (scor,kill,deth); at least two, every file holding
                      them, fractions (such as ospm) not mixed with other values
--axis MODE           xy: a row per file (the default); yx: a row per key
--record              also keep the fetch in the history database
--history FILE        the history database to use instead of history.sqlite in your data folder
--since, --until TIME the first and last snapshot times to export, inclusive: 2026-01-01T00:00:00Z (UTC) or a
                      date 2026-01-01 (the whole day)

Without --service or --server, the service chosen in the settings is used. Numbers are read with the decimal
separator of your locale.
Exit codes: 0 done, 1 usage error, unreadable file, incomplete FTP settings or files and keys that make no chart,
2 no player found (squad: none of them; history export: no snapshot of that player), 3 the stats service failed,
for the whole fetch or for a part of it such as the awards (its cause is printed, and nothing else; squad: for any
player), a file could not be written or uploaded, or the history database could not be opened or written. history
import prints the files that are not stats documents, imports the others and ends with status 1.
)"_s.arg(names.join(u", "_s));
}

// A fetch or search that came back empty-handed: the service failing is told apart from a player not there.
int NothingFound(const TBF2 &client, QTextStream &err) {
    const ServiceFailure failure = client.LastFailure();
    // A recorded failure gives the service's message and kCliServiceFailed. Without one the
    // service did answer, and the result is kCliNotFound.
    if (failure.IsFailure()) {
        err << u"sentrel-cli: "_s << ServiceFailedMessage(failure) << u'\n';
        return kCliServiceFailed;
    }
    err << kNotFound << u'\n';
    return kCliNotFound;
}

// A player found, but with sections whose requests failed: such a document would read as a player without them.
int SectionsFailed(const TBF2 &client, QTextStream &err) {
    err << u"sentrel-cli: "_s << SectionsFailedMessage(client.FailedSections()) << u'\n';
    return kCliServiceFailed;
}

// Prints the message, an empty line and the whole usage text. ServiceConfig ignores the returned
// code and reports through an empty optional instead.
int UsageError(QTextStream &err, const QString &message) {
    err << u"sentrel-cli: "_s << message << u"\n\n"_s << UsageText();
    return kCliUsageError;
}

// A word's position in kNames is cast to TPlayersInfosKind, so the list must keep the order of
// that enumeration. Case and surrounding spaces don't matter: " Awards , rank" gives positions 1
// and 4.
std::optional<TPlayersInfos> ParseKinds(const QString &text) {
    static const QStringList kNames{u"infos"_s, u"awards"_s, u"unlocks"_s, u"leaderboard"_s, u"rank"_s};
    TPlayersInfos infos;
    for (const QString &word : text.split(u',')) {
        const qsizetype index = kNames.indexOf(word.trimmed().toLower());
        // One unknown word rejects the whole list. The split keeps empty parts, so "infos," is
        // refused as well: its second word is empty and isn't found.
        if (index < 0)
            return std::nullopt;
        infos.Insert(static_cast<TPlayersInfosKind>(index));
    }
    return infos;
}

// The test is whether the option was given, not whether it has text: an empty --history value is
// passed on and doesn't fall back to the default file.
QString HistoryFile(const QCommandLineParser &parser) {
    return parser.isSet(u"history"_s) ? parser.value(u"history"_s) : DefaultHistoryFile();
}

// History errors share the exit code of a failing stats service, which is how the usage text
// describes status 3.
int HistoryFailed(const QString &message, QTextStream &err) {
    err << u"sentrel-cli: "_s << message << u'\n';
    return kCliServiceFailed;
}

// Keeps the fetched document in the history database.
int RecordFetch(const TBF2 &client, const QString &file, QTextStream &err) {
    QString error;
    // The snapshot carries the time of this call in whole seconds since the epoch, not a time from
    // the document. The service name comes from the client's own configuration, so it names the
    // service that was really asked.
    const std::optional<HistorySnapshot> snapshot = MakeHistorySnapshot(
        HistoryServiceName(client.Config()), QDateTime::currentSecsSinceEpoch(), client.Document().Text(), &error);
    if (!snapshot)
        return HistoryFailed(u"the fetch is not kept in the history: "_s + error, err);
    HistoryDatabase database(file);
    // Record runs only if Open succeeded. Either failure leaves its message in the database
    // object, so one return serves both; a result other than Failed counts as success.
    if (!database.Open() || database.Record(*snapshot) == HistoryWrite::Failed)
        return HistoryFailed(database.Error(), err);
    return kCliSuccess;
}

int Fetch(TBF2 &client, const QCommandLineParser &parser, QTextStream &out, QTextStream &err) {
    if (parser.isSet(u"only"_s)) {
        const std::optional<TPlayersInfos> kinds = ParseKinds(parser.value(u"only"_s));
        if (!kinds)
            return UsageError(err, u"--only takes infos, awards, unlocks, leaderboard or rank"_s);
        // Has to come before SetEnabled(true), as do the PID or nickname, because the results are
        // read straight after that call. Without --only the client keeps its own choice of kinds.
        client.SetPlayerInfos(*kinds);
    }
    if (parser.isSet(u"pid"_s))
        client.SetPID(parser.value(u"pid"_s));
    else
        client.SetNickname(parser.value(u"nick"_s));
    client.SetEnabled(true);
    // An empty PID after the fetch means that no player was found, also when the search was by
    // nickname.
    if (client.PID().isEmpty())
        return NothingFound(client, err);
    // Tested before the first line is printed, so a document with a failed section never reaches
    // `out`, not even in part, and is never recorded either.
    if (!client.FailedSections().isEmpty())
        return SectionsFailed(client, err);
    for (const QString &line : client.XML())
        out << line << u'\n';
    if (parser.isSet(u"record"_s)) {
        // Sends the document on its way before the history is touched. If recording then fails,
        // the document has been printed already and only the exit code and the message on `err`
        // tell of it.
        out.flush();
        return RecordFetch(client, HistoryFile(parser), err);
    }
    return kCliSuccess;
}

int Squad(TBF2 &client, const QStringList &pids, QTextStream &out, QTextStream &err) {
    // As the window's squad: reading the members' promotion notices would clear them before the game shows them.
    client.SetLeftOut({piRank});
    // One call fetches all the members, and the result has an entry for players who weren't found
    // too, marked by their `found` flag.
    const QList<PlayerStats> players = client.FetchMany(pids);
    // A scoreboard with a column the service failed to fill would read as that player's real values.
    if (client.LastFailure().IsFailure())
        return NothingFound(client, err);
    const bool anyFound =
        std::any_of(players.begin(), players.end(), [](const PlayerStats &player) { return player.found; });
    // The service hasn't failed at this point, so NothingFound reports a missing player. One found
    // member is enough to go on.
    if (!anyFound)
        return NothingFound(client, err);
    QStringList nicknames;
    QList<QStringList> flattened;
    for (const PlayerStats &player : players) {
        // Each player adds one entry to both lists in the same pass, so nickname and values at the
        // same index belong together. Skipping a player who wasn't found in just one of them would
        // shift the columns after it.
        nicknames.append(player.found ? player.nickname : kUnknownNickname);
        QStringList lines;
        FlattenStats(player.document, lines);
        flattened.append(lines);
    }
    out << SquadScoreboardCsv(nicknames, BuildSquadScoreboard(flattened));
    return kCliSuccess;
}

int Search(TBF2 &client, const QString &fragment, QTextStream &out, QTextStream &err) {
    const QStringList entries = client.SearchPlayers(fragment);
    // An empty list can mean a failed request or no match; NothingFound tells the two apart.
    if (entries.isEmpty())
        return NothingFound(client, err);
    for (const QString &entry : entries)
        out << entry << u'\n';
    return kCliSuccess;
}

// The saved stats document, or nothing when it cannot be read (the message went to `err`). Read as the window
// reads it, with the same size cap and checks.
std::optional<StatsDocument> ReadDocument(const QString &fileName, QTextStream &err) {
    const ArchiveResult read = ReadArchiveFile(fileName);
    if (!read.ok) {
        // The arg() call with two arguments puts both texts in at once, so a file name that itself
        // contains %2 is left as it is. Two chained calls would replace it.
        err << u"sentrel-cli: can't read %1: %2\n"_s.arg(fileName, read.error);
        return std::nullopt;
    }
    StatsDocument document;
    QString error;
    // A file can be read and still not hold a stats document, so this second step has its own
    // message. Both cases return nothing, and callers turn that into an exit code without printing
    // again.
    if (!document.Load(read.text, &error)) {
        err << u"sentrel-cli: %1 is not a stats document: %2\n"_s.arg(fileName, error);
        return std::nullopt;
    }
    return document;
}

int Flatten(const QString &fileName, QTextStream &out, QTextStream &err) {
    const std::optional<StatsDocument> document = ReadDocument(fileName, err);
    // ReadDocument has printed the reason already; an unreadable file counts as a usage error, not
    // as a failure of the service.
    if (!document)
        return kCliUsageError;
    QStringList lines;
    FlattenStats(*document, lines);
    for (const QString &line : lines)
        out << line << u'\n';
    return kCliSuccess;
}

// Takes the document's text through the same PublicationText that makes the published file, with
// `kind` choosing between JavaScript and PHP.
int Render(PublicationKind kind, const QString &fileName, QTextStream &out, QTextStream &err) {
    const std::optional<StatsDocument> document = ReadDocument(fileName, err);
    if (!document)
        return kCliUsageError;
    // What PublishFile writes: the text and one CR LF, in UTF-8 (the stream's encoding).
    out << PublicationText(kind, document->Text()) << u"\r\n"_s;
    return kCliSuccess;
}

// The stats service of the command line: --service or --server over what the settings choose.
std::optional<StatsServiceConfig> ServiceConfig(const QCommandLineParser &parser, StatsServiceConfig config,
                                                QTextStream &err) {
    // Giving both is refused rather than letting one win silently.
    if (parser.isSet(u"service"_s) && parser.isSet(u"server"_s)) {
        UsageError(err, u"give --service or --server, not both"_s);
        return std::nullopt;
    }
    if (parser.isSet(u"service"_s)) {
        const QString name = parser.value(u"service"_s);
        // The name is looked up first, so StatsServiceConfigFor is only called with a known one.
        if (!FindStatsService(name)) {
            UsageError(err, u"unknown service "_s + name);
            return std::nullopt;
        }
        // The next assignment replaces the whole configuration. The timeout and the number of
        // connections are the user's settings, not the service's, so they are saved here and put
        // back after it.
        const int timeoutMs = config.timeoutMs;
        const int connections = config.connections;
        config = StatsServiceConfigFor(name);
        config.timeoutMs = timeoutMs;
        config.connections = connections;
    } else if (parser.isSet(u"server"_s)) {
        // Only the address changes and the headers go, since they were set up for the service in
        // the settings and would otherwise be sent to this server. The timeout and the connections
        // stay as they were.
        config.baseUrl = parser.value(u"server"_s);
        config.headers.clear();
    }
    return config;
}

// The first line of the file, without its line end.
std::optional<QString> ReadPasswordFile(const QString &fileName, QTextStream &err) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        err << u"sentrel-cli: can't read %1: %2\n"_s.arg(fileName, file.errorString());
        return std::nullopt;
    }
    // An empty file gives an empty password, not an error; only a file that can't be opened
    // returns nothing.
    QByteArray line = file.readLine();
    // readLine() keeps the line end, and the loop takes off LF and CR LF alike: "abc\r\n" loses
    // two characters and becomes "abc". Spaces stay, as they may be part of the password.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

int Publish(const QCommandLineParser &parser, QTextStream &out, QTextStream &err, Keyring *keyring) {
    const QString settingsFile = parser.value(u"settings"_s);
    // The option's presence is tested apart from its value, so an empty --settings ends here too.
    // Below, an empty settingsFile can therefore only mean that the option wasn't given.
    if (parser.isSet(u"settings"_s) && !QFileInfo(settingsFile).isFile())
        return UsageError(err, u"no settings file "_s + settingsFile);
    // With a password file the keyring is never asked, so a cron job does not wait for a locked one.
    std::unique_ptr<Keyring> ownKeyring;
    // There are three cases: an empty keyring in memory for a password file, the caller's keyring
    // if there is one, and otherwise the keychain of the system.
    if (parser.isSet(u"password-file"_s))
        ownKeyring = std::make_unique<MemoryKeyring>();
    else if (!keyring)
        ownKeyring = std::make_unique<KeychainKeyring>(QString(SettingsKeys::kKeyringService));
    // ownKeyring is set whenever `keyring` is null, so the second branch never dereferences a null
    // pointer. Keyring, store and settings are declared in this order so that they are destroyed
    // in reverse, each before the one it was built on.
    SecretStore secrets(ownKeyring ? *ownKeyring : *keyring);
    const std::unique_ptr<Settings> settings = settingsFile.isEmpty()
                                                   ? std::make_unique<Settings>(secrets)
                                                   : std::make_unique<Settings>(secrets, settingsFile);
    settings->LoadSettings();

    // Read after LoadSettings, into a local variable. A password from the file therefore goes into
    // this variable and isn't set on the settings object.
    FtpSettings ftp = settings->Ftp();
    if (parser.isSet(u"password-file"_s)) {
        const std::optional<QString> password = ReadPasswordFile(parser.value(u"password-file"_s), err);
        if (!password)
            return kCliUsageError;
        ftp.password = *password;
    }
    // The account and the switches are checked before any stats request, so incomplete settings
    // fail at once and not after a fetch.
    if (ftp.server.trimmed().isEmpty()) {
        err << u"sentrel-cli: no FTP server is set (FTP/Server)\n"_s;
        return kCliUsageError;
    }
    if (!ftp.javaScript && !ftp.php && !ftp.xml) {
        err << u"sentrel-cli: nothing to publish: FTP/JavaScript, FTP/PHP and FTP/XML are all off\n"_s;
        return kCliUsageError;
    }
    QString folder = parser.isSet(u"cache"_s) ? parser.value(u"cache"_s) : ImageCacheFolder();
    // mkpath() creates missing parent folders and also succeeds if the folder exists. A failure
    // here counts as a failed publication, unlike the settings checks above it.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        err << u"sentrel-cli: no folder to write the files to\n"_s;
        return kCliPublishFailed;
    }

    StatsDocument document;
    const QStringList positional = parser.positionalArguments();
    // The first positional argument is the command itself, so two of them mean that a file was
    // given. RunCli has made sure that exactly one of file, --pid and --nick is there.
    if (positional.size() == 2) {
        std::optional<StatsDocument> read = ReadDocument(positional.at(1), err);
        if (!read)
            return kCliUsageError;
        document = std::move(*read);
    } else {
        // The service is read from the same store as the FTP account, so a --settings file decides
        // both; --service or --server can still override it.
        const std::optional<StatsServiceConfig> config =
            ServiceConfig(parser, ReadStatsServiceConfig(settings->Store()), err);
        if (!config)
            return kCliUsageError;
        TBF2 client(*config);
        if (parser.isSet(u"pid"_s))
            client.SetPID(parser.value(u"pid"_s));
        else
            client.SetNickname(parser.value(u"nick"_s));
        client.SetEnabled(true);
        if (client.PID().isEmpty())
            return NothingFound(client, err);
        // A document with missing sections stops here, before the uploader exists, and so can't
        // overwrite complete files on the server.
        if (!client.FailedSections().isEmpty())
            return SectionsFailed(client, err);
        document = client.Document();
    }

    // The uploader and the publishing services are declared before the publisher that uses them,
    // so they outlive it.
    CurlFtpUploader uploader;
    PublishingServices publishing{uploader, folder};
    Publisher publisher(publishing, ftp);
    // The nickname is taken from the document, which works the same for a saved file and for a
    // fetched player found by PID.
    const PublishResult result = publisher.Publish(GetStatValue(document, piInfos, u"nick"_s), document.Text());
    // Runs before the status is looked at: if the second of three uploads fails, the first is
    // still listed on `out`. The local paths are turned into remote ones by putting their file
    // names under the FTP path.
    for (const QString &path : result.uploaded)
        out << RemoteFilePath(ftp.path, QFileInfo(path).fileName()) << u'\n';
    switch (result.status) {
    case PublishResult::Status::Done:
    // Nothing needed sending, which isn't an error for the caller.
    case PublishResult::Status::Skipped:
        return kCliSuccess;
    case PublishResult::Status::FileError:
        err << u"sentrel-cli: can't write %1: %2\n"_s.arg(QDir::toNativeSeparators(result.path), result.error);
        return kCliPublishFailed;
    // Both leave the switch for the common message below. Without a default case, a compiler can
    // warn when a new status isn't handled.
    case PublishResult::Status::UploadFailed:
    case PublishResult::Status::Cancelled:
        break;
    }
    err << u"sentrel-cli: "_s << UploadFailedMessage(result) << u'\n';
    return kCliPublishFailed;
}

int HistoryImport(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) {
    const std::optional<StatsServiceConfig> config = ServiceConfig(parser, ReadStatsServiceConfig(), err);
    if (!config)
        return kCliUsageError;
    HistoryDatabase database(HistoryFile(parser));
    // The configuration was only needed for the service name; no stats service is contacted by an
    // import.
    if (!database.Open())
        return HistoryFailed(database.Error(), err);
    const HistoryImportResult imported =
        ImportStatsFiles(database, HistoryServiceName(*config), ExpandStatsFilePaths(paths));
    // The skipped files are reported before the test for a failed database, so their reasons are
    // shown even if the import broke off.
    for (const auto &[path, reason] : imported.skipped)
        err << u"sentrel-cli: %1: %2\n"_s.arg(path, reason);
    if (imported.failed)
        return HistoryFailed(imported.error, err);
    out << u"added %1, already held %2\n"_s.arg(imported.added).arg(imported.duplicates);
    // With three files of which one is not a stats document, the other two are imported and
    // counted, and the exit code is still kCliUsageError so that a script notices.
    return imported.skipped.isEmpty() ? kCliSuccess : kCliUsageError;
}

int HistoryList(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) {
    const QString file = HistoryFile(parser);
    // No database yet is an empty history, and reading it creates nothing.
    if (!QFileInfo::exists(file)) {
        // Prints the same CSV as for a database without players, so a reader of the output needs
        // no special case.
        out << HistoryPlayersCsv({});
        return kCliSuccess;
    }
    HistoryDatabase database(file);
    if (!database.Open(true))
        return HistoryFailed(database.Error(), err);
    const QList<HistoryPlayer> players = database.Players();
    // The list alone can't show a failure, since an empty one is also a valid answer. The error
    // text has to be checked after the call and before anything is printed.
    if (!database.Error().isEmpty())
        return HistoryFailed(database.Error(), err);
    out << HistoryPlayersCsv(players);
    return kCliSuccess;
}

int HistoryExport(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) {
    QStringList keys;
    // Empty parts are dropped and spaces trimmed: "scor, ,kill" gives two keys, and "," gives none
    // and is refused below. Unlike in Chart, a repeated key stays in the list.
    for (const QString &key : parser.value(u"keys"_s).split(u',')) {
        if (!key.trimmed().isEmpty())
            keys.append(key.trimmed());
    }
    if (keys.isEmpty())
        return UsageError(err, u"--keys names no key"_s);
    // The widest possible range stands for an option that wasn't given, so leaving out both
    // exports everything.
    qint64 since = std::numeric_limits<qint64>::min();
    qint64 until = std::numeric_limits<qint64>::max();
    // The first pass reads --since, the second --until. ParseHistoryTime is told which end it
    // reads because a bare date covers the whole day: 2026-01-01 for both options has to mean the
    // start of that day for one and its end for the other.
    for (const bool last : {false, true}) {
        const QString option = last ? u"until"_s : u"since"_s;
        if (!parser.isSet(option))
            continue;
        const std::optional<qint64> time = ParseHistoryTime(parser.value(option), last);
        if (!time)
            return UsageError(err,
                              u"--%1 takes a time such as 2026-01-01T00:00:00Z or a date 2026-01-01"_s.arg(option));
        (last ? until : since) = *time;
    }
    const std::optional<StatsServiceConfig> config = ServiceConfig(parser, ReadStatsServiceConfig(), err);
    if (!config)
        return kCliUsageError;
    const QString service = HistoryServiceName(*config);
    const QString pid = parser.value(u"pid"_s);
    const QString file = HistoryFile(parser);
    // Shared by a missing database file and a player the database doesn't know, which look the
    // same to the user. It captures by reference, so it must come after `pid` and `service`.
    const auto none = [&] {
        err << u"sentrel-cli: the history holds no snapshot of %1 on %2\n"_s.arg(pid, service);
        return kCliNotFound;
    };
    if (!QFileInfo::exists(file))
        return none();
    HistoryDatabase database(file);
    if (!database.Open(true))
        return HistoryFailed(database.Error(), err);
    if (!database.Player(service, pid)) {
        // No player can also mean that the query failed, so the error text decides between the two
        // exit codes.
        if (!database.Error().isEmpty())
            return HistoryFailed(database.Error(), err);
        return none();
    }
    // The player is known by now. If the given times leave out all the snapshots, that is no
    // longer reported as not found: the series is printed as it is.
    const HistorySeries series = database.Values(service, pid, keys, since, until);
    if (!database.Error().isEmpty())
        return HistoryFailed(database.Error(), err);
    out << HistorySeriesCsv(series);
    return kCliSuccess;
}

int History(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) {
    const QStringList positional = parser.positionalArguments();
    // value() gives an empty string if there is no second argument, which then falls through to
    // the last message instead of reading past the end of the list.
    const QString command = positional.value(1);
    const bool service = parser.isSet(u"service"_s) || parser.isSet(u"server"_s);
    const bool exporting =
        parser.isSet(u"pid"_s) || parser.isSet(u"keys"_s) || parser.isSet(u"since"_s) || parser.isSet(u"until"_s);
    if (command == u"import") {
        // Counts "history", "import" and at least one path.
        if (positional.size() < 3 || exporting)
            return UsageError(err, u"history import takes perhaps --history and --service or --server, and files"_s);
        return HistoryImport(parser, positional.mid(2), out, err);
    }
    if (command == u"list") {
        if (positional.size() != 2 || exporting || service)
            return UsageError(err, u"history list takes perhaps --history"_s);
        return HistoryList(parser, out, err);
    }
    if (command == u"export") {
        // The PID must have text, while --keys only has to be present: HistoryExport finds out
        // whether it names a key.
        if (positional.size() != 2 || parser.value(u"pid"_s).isEmpty() || !parser.isSet(u"keys"_s))
            return UsageError(err, u"history export takes --pid and --keys"_s);
        return HistoryExport(parser, out, err);
    }
    return UsageError(err, u"history takes import, list or export"_s);
}

// The texts the chart page names the keys with: the game's, else the built-in English ones.
LocalizationCatalogue ChartCatalogue() {
    // Opened directly instead of through Settings, so making a chart needs no secret store and no
    // keyring.
    const QSettings settings(u"Tamsel"_s, u"sentrel"_s);
    const GameInstall game = GameInstallLocator(GameInstallEnvironment::FromSystem(settings)).Locate();
    return LoadLocalizationCatalogue(game.installDir, game.language).catalogue;
}

int Chart(const QStringList &fileNames, const QString &keyList, const QString &axis, QTextStream &out,
          QTextStream &err) {
    ChartAxisMode mode = ChartAxisMode::XY;
    // The axis is compared without regard to case. An empty value, which is also what a missing
    // option gives, keeps XY.
    if (axis.compare(u"yx"_s, Qt::CaseInsensitive) == 0)
        mode = ChartAxisMode::YX;
    else if (!axis.isEmpty() && axis.compare(u"xy"_s, Qt::CaseInsensitive) != 0)
        return UsageError(err, u"--axis takes xy or yx"_s);

    // As a query file's keys: a key given twice counts once.
    QStringList keys;
    for (const QString &key : ParseQueryText(keyList)) {
        // Of "scor", "SCOR" and "kill" the first and the last stay: the comparison ignores case,
        // and the spelling given first is kept.
        const bool listed = std::any_of(keys.begin(), keys.end(), [&key](const QString &other) {
            return other.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (!listed)
            keys.append(key);
    }

    for (const QString &fileName : fileNames) {
        // All names are checked before a single file is loaded, so a mistyped one gets a plain
        // message. A folder is refused here too.
        if (!QFileInfo(fileName).isFile()) {
            err << u"sentrel-cli: can't read %1: no such file\n"_s.arg(fileName);
            return kCliUsageError;
        }
    }
    ChartSources sources;
    const ChartAddResult added = sources.Add(fileNames);
    // One bad file ends the command, so a chart is never made from just some of the files asked
    // for.
    if (added.Stopped()) {
        err << u"sentrel-cli: %1 is not a stats document: %2\n"_s.arg(added.failedPath, added.error);
        return kCliUsageError;
    }
    // Each key must be in each file; the first gap found is reported with both names. as_const
    // keeps the loop from detaching the list.
    for (const QString &key : std::as_const(keys)) {
        for (int row = 0; row < sources.Count(); ++row) {
            if (!sources.File(row).HasKey(key)) {
                err << u"sentrel-cli: no chart: %1 has no value %2\n"_s.arg(sources.File(row).path, key);
                return kCliUsageError;
            }
        }
    }
    // The window's empty chart says the same.
    if (const QString reason = NoChartReason(keys, sources.Count()); !reason.isEmpty()) {
        err << u"sentrel-cli: "_s << reason << u'\n';
        return kCliUsageError;
    }
    // The byte-order mark is written as a character and gets its bytes from the stream's encoding.
    // The game's texts are looked up only here, once all checks have passed.
    out << QChar(0xFEFF) << ChartExportText(sources, keys, mode, ChartCatalogue());
    return kCliSuccess;
}

} // namespace

// The first argument must be the program's name, because the parser skips it. `keyring` may be
// null and is used by publish alone.
int RunCli(const QStringList &arguments, QTextStream &out, QTextStream &err, Keyring *keyring) {
    QCommandLineParser parser;
    // Options with a third text take a value, the others are switches. Help is declared as an
    // ordinary option, so the parser neither prints nor exits by itself.
    parser.addOptions({
        {{u"h"_s, u"help"_s}, u"Show the usage."_s},
        {u"service"_s, u"Known stats service."_s, u"NAME"_s},
        {u"server"_s, u"Base URL of a stats service."_s, u"URL"_s},
        {u"pid"_s, u"Player's PID."_s, u"PID"_s},
        {u"nick"_s, u"Player's nickname."_s, u"NAME"_s},
        {u"only"_s, u"Kinds of information to fetch."_s, u"KINDS"_s},
        {u"js"_s, u"Render the JavaScript file."_s},
        {u"php"_s, u"Render the PHP file."_s},
        {u"settings"_s, u"Settings file."_s, u"FILE"_s},
        {u"password-file"_s, u"File whose first line is the FTP password."_s, u"FILE"_s},
        {u"cache"_s, u"Folder the files are written to."_s, u"DIR"_s},
        {u"keys"_s, u"Stat keys to chart."_s, u"KEYS"_s},
        {u"axis"_s, u"Chart axis mode."_s, u"MODE"_s},
        {u"record"_s, u"Keep the fetch in the history."_s},
        {u"history"_s, u"History database file."_s, u"FILE"_s},
        {u"since"_s, u"First snapshot time to export."_s, u"TIME"_s},
        {u"until"_s, u"Last snapshot time to export."_s, u"TIME"_s},
    });
    // parse() returns false on an error, where process() would print it and end the program; the
    // caller gets an exit code instead.
    if (!parser.parse(arguments))
        return UsageError(err, parser.errorText());
    // Comes before all other checks, so --help works with any command or with none.
    if (parser.isSet(u"help"_s)) {
        out << UsageText();
        return kCliSuccess;
    }

    const QStringList positional = parser.positionalArguments();
    // With no arguments this is an empty string, which passes through the tests below and ends as
    // "no command given".
    const QString command = positional.value(0);
    const bool identity = parser.isSet(u"pid"_s) || parser.isSet(u"nick"_s);
    const bool service = parser.isSet(u"service"_s) || parser.isSet(u"server"_s);
    const bool rendering = parser.isSet(u"js"_s) || parser.isSet(u"php"_s);
    const bool publishing = parser.isSet(u"settings"_s) || parser.isSet(u"password-file"_s) || parser.isSet(u"cache"_s);
    const bool chartOptions = parser.isSet(u"keys"_s) || parser.isSet(u"axis"_s);
    // chart and history are handled before the general checks, since those refuse --keys, --axis,
    // --since and --until for all the commands that follow.
    if (command == u"chart") {
        if (positional.size() < 2 || !parser.isSet(u"keys"_s) || identity || service || parser.isSet(u"only"_s) ||
            rendering || publishing)
            return UsageError(err, u"chart takes --keys, perhaps --axis, and one or more files"_s);
        return Chart(positional.mid(1), parser.value(u"keys"_s), parser.value(u"axis"_s), out, err);
    }
    if (command == u"history") {
        // --service and --server are let through here because two of the three history commands
        // take them; History checks the rest for each.
        if (parser.isSet(u"nick"_s) || parser.isSet(u"only"_s) || parser.isSet(u"axis"_s) ||
            parser.isSet(u"record"_s) || rendering || publishing)
            return UsageError(err, u"history takes no --nick, --only, --axis, --record or publishing options"_s);
        return History(parser, out, err);
    }
    if (chartOptions)
        return UsageError(err, u"--keys and --axis belong to chart"_s);
    if (parser.isSet(u"since"_s) || parser.isSet(u"until"_s))
        return UsageError(err, u"--since and --until belong to history export"_s);
    if (parser.isSet(u"record"_s) && command != u"fetch")
        return UsageError(err, u"--record belongs to fetch"_s);
    // The check above has tied --record to fetch, so testing for --record is enough here.
    if (parser.isSet(u"history"_s) && !parser.isSet(u"record"_s))
        return UsageError(err, u"--history belongs to history and to fetch --record"_s);
    // A history snapshot is the whole document, or the missing kinds would read as values gone.
    if (parser.isSet(u"record"_s) && parser.isSet(u"only"_s))
        return UsageError(err, u"fetch --record keeps whole documents: it takes no --only"_s);
    if (command == u"flatten") {
        if (positional.size() != 2 || identity || service || parser.isSet(u"only"_s) || rendering || publishing)
            return UsageError(err, u"flatten takes one file and no options"_s);
        return Flatten(positional.at(1), out, err);
    }
    if (command == u"render") {
        // The two tests are equal when both options or neither are given, so exactly one of them
        // gets through.
        if (positional.size() != 2 || parser.isSet(u"js"_s) == parser.isSet(u"php"_s) || identity || service ||
            parser.isSet(u"only"_s) || publishing)
            return UsageError(err, u"render takes --js or --php and one file"_s);
        return Render(parser.isSet(u"js"_s) ? PublicationKind::JavaScript : PublicationKind::PHP, positional.at(1), out,
                      err);
    }
    if (command == u"publish") {
        // Counts the ways a player was named: --pid 5 gives 1, --pid 5 with a file gives 2, and
        // nothing gives 0. More than two arguments need their own test, because two files and
        // --pid would also add up to 1.
        const int sources =
            (parser.isSet(u"pid"_s) ? 1 : 0) + (parser.isSet(u"nick"_s) ? 1 : 0) + (positional.size() == 2 ? 1 : 0);
        if (positional.size() > 2 || sources != 1 || rendering || parser.isSet(u"only"_s))
            return UsageError(err, u"publish takes --pid, --nick or one file"_s);
        if (positional.size() == 2 && service)
            return UsageError(err, u"a file is published without asking a stats service"_s);
        // Just one of the two options is set at this point, so the inner choice picks the one that
        // was given.
        if (identity && parser.value(parser.isSet(u"pid"_s) ? u"pid"_s : u"nick"_s).isEmpty())
            return UsageError(err, u"the PID or nickname is empty"_s);
        return Publish(parser, out, err, keyring);
    }
    // Only fetch, search, squad and unknown commands get this far, and none of them takes these
    // options.
    if (rendering || publishing)
        return UsageError(err, command + u" takes no --js, --php, --settings, --password-file or --cache"_s);
    // Unknown commands end here, before the settings are read or a client is made. The last part
    // of the function relies on it: what is neither squad nor search must be fetch.
    if (command != u"fetch" && command != u"search" && command != u"squad")
        return UsageError(err, command.isEmpty() ? u"no command given"_s : u"unknown command "_s + command);

    // Reads the user's own settings; publish has returned already and reads its service from the
    // store it opened.
    const std::optional<StatsServiceConfig> config = ServiceConfig(parser, ReadStatsServiceConfig(), err);
    if (!config)
        return kCliUsageError;
    TBF2 client(*config);

    if (command == u"squad") {
        const QStringList pids = positional.mid(1);
        // A script that passes an unset variable in quotes yields an empty argument, which is
        // refused here instead of being sent as a PID.
        const bool emptyPid = std::any_of(pids.begin(), pids.end(), [](const QString &pid) { return pid.isEmpty(); });
        if (pids.isEmpty() || emptyPid || identity || parser.isSet(u"only"_s))
            return UsageError(err, u"squad takes one or more PIDs"_s);
        return Squad(client, pids, out, err);
    }
    if (command == u"search") {
        if (positional.size() != 2 || positional.at(1).isEmpty() || identity || parser.isSet(u"only"_s))
            return UsageError(err, u"search takes one nickname fragment"_s);
        return Search(client, positional.at(1), out, err);
    }
    if (positional.size() != 1)
        return UsageError(err, u"fetch takes no other arguments"_s);
    // Equal means both or neither; a fetch needs exactly one of them.
    if (parser.isSet(u"pid"_s) == parser.isSet(u"nick"_s))
        return UsageError(err, u"give --pid or --nick"_s);
    if (parser.value(parser.isSet(u"pid"_s) ? u"pid"_s : u"nick"_s).isEmpty())
        return UsageError(err, u"the PID or nickname is empty"_s);
    return Fetch(client, parser, out, err);
}
