#include "base/settings.h"

#include "base/autostart.h"
#include "base/secretstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;
namespace Keys = SettingsKeys;

namespace {

QString Path(QLatin1StringView group, QLatin1StringView value) {
    return QString(group) + u"/"_s + value;
}

std::optional<int> ReadInt(const QSettings &settings, const QString &key) {
    const QVariant value = settings.value(key);
    bool ok = false;
    qlonglong number = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        number = value.toLongLong(&ok);
        break;
    case QMetaType::QString:
        number = value.toString().trimmed().toLongLong(&ok);
        break;
    case QMetaType::Bool: // true and false written by hand, as some QSettings back ends read them
        number = value.toBool() ? 1 : 0;
        ok = true;
        break;
    default:
        break;
    }
    // The registry holds 32-bit integers; anything wider was not written by us.
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

std::optional<QString> ReadString(const QSettings &settings, const QString &key) {
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

bool ReadBool(const QSettings &settings, const QString &key, bool fallback) {
    // A file edited by hand may say true or false for 1 and 0.
    if (const std::optional<QString> text = ReadString(settings, key)) {
        const QString word = text->trimmed();
        if (word.compare(u"true"_s, Qt::CaseInsensitive) == 0)
            return true;
        if (word.compare(u"false"_s, Qt::CaseInsensitive) == 0)
            return false;
    }
    const std::optional<int> number = ReadInt(settings, key);
    return number ? *number != 0 : fallback;
}

void WriteBool(QSettings &settings, const QString &key, bool value) {
    settings.setValue(key, value ? 1 : 0);
}

// Why the settings file cannot be written, asked of the file system the way QSettings goes about it.
QString WriteFailureCause(const QString &path) {
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (!QDir().mkpath(folder))
        return u"the folder %1 cannot be created"_s.arg(QDir::toNativeSeparators(folder));
    if (file.exists()) {
        QFile existing(path);
        if (!existing.open(QIODevice::ReadWrite))
            return existing.errorString();
    }
    // The new contents are written beside the file, then moved over it.
    QTemporaryFile beside(folder + u"/.XXXXXX"_s);
    if (!beside.open())
        return u"the folder %1 does not take new files (%2)"_s.arg(QDir::toNativeSeparators(folder),
                                                                   beside.errorString());
    return u"it could not be written"_s;
}

// The plain-text password an earlier version kept. Anything else under that name is not ours to read or remove:
// the protected binary form an older Windows install wrote reaches us as bytes, or from the registry as UTF-16
// text that is not valid or holds control characters.
std::optional<QString> ReadPlainPassword(const QSettings &settings, const QString &key) {
    const std::optional<QString> text = ReadString(settings, key);
    if (!text || !text->isValidUtf16())
        return std::nullopt;
    const bool control =
        std::any_of(text->cbegin(), text->cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (control)
        return std::nullopt;
    return text;
}

// One stored entry of a profile list or the squad: value name and data, both as the user sees them.
struct NamedValue {
    QString name;
    QString data;
};

// The entries of a group in their saved order; names the order does not mention (added by hand, or written
// by a version without it) follow in the order the settings list them.
QList<NamedValue> ReadNamedValues(QSettings &settings, QLatin1StringView group) {
    const QStringList order = ReadString(settings, Path(Keys::kOrderGroup, group))
                                  .value_or(QString())
                                  .split(Keys::kOrderSeparator, Qt::SkipEmptyParts);
    settings.beginGroup(group);
    const QStringList stored = settings.childKeys();
    const QSet<QString> present(stored.cbegin(), stored.cend());
    QSet<QString> taken;
    QStringList ordered;
    for (const QString &name : order) {
        if (present.contains(name) && !taken.contains(name)) {
            ordered.append(name);
            taken.insert(name);
        }
    }
    for (const QString &name : stored) {
        if (!taken.contains(name))
            ordered.append(name);
    }
    QList<NamedValue> values;
    for (const QString &name : ordered) {
        if (const std::optional<QString> data = ReadString(settings, name))
            values.append({DecodeValueName(name), *data});
    }
    settings.endGroup();
    return values;
}

// Replaces a group by the given entries and records their order. A value name is unique within its group: an
// entry whose name came before keeps the earlier place and takes the later data. Returns the stored names in
// their order.
QStringList WriteNamedValues(QSettings &settings, QLatin1StringView group, const QList<NamedValue> &values) {
    QStringList order;
    QHash<QString, QString> data;
    for (const NamedValue &value : values) {
        const QString name = EncodeValueName(value.name);
        if (!data.contains(name))
            order.append(name);
        data.insert(name, value.data);
    }
    settings.remove(group);
    settings.beginGroup(group);
    for (const QString &name : std::as_const(order))
        settings.setValue(name, data.value(name));
    settings.endGroup();
    settings.setValue(Path(Keys::kOrderGroup, group), order.join(Keys::kOrderSeparator));
    return order;
}

// The selected index in the list as stored, where duplicates have collapsed into their first place.
int StoredIndex(const ProfileList &list, const QStringList &storedOrder) {
    if (list.Selected() == ProfileList::kNone)
        return Keys::kNoSelection;
    return int(storedOrder.indexOf(EncodeValueName(list.Text(list.Selected()))));
}

QList<NamedValue> ToNamedValues(const ProfileList &list) {
    QList<NamedValue> values;
    for (const TPIDNick &item : list.Items()) {
        if (list.ItemKey() == ProfileList::Key::Nick)
            values.append({item.Nick, item.PID});
        else
            values.append({item.PID, item.Nick});
    }
    return values;
}

std::optional<double> ReadDouble(const QSettings &settings, const QString &key) {
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    if (bytes.size() != int(sizeof(double)))
        return std::nullopt;
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    double number = 0;
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

void WriteDouble(QSettings &settings, const QString &key, double number) {
    quint64 bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    QByteArray bytes(int(sizeof bits), '\0');
    qToLittleEndian(bits, bytes.data());
    settings.setValue(key, bytes);
}

} // namespace

struct Settings::PasswordPlace {
    QLatin1StringView group;
    QLatin1StringView plainValue;
    QLatin1StringView inKeyringValue;
    QLatin1StringView labelValue;
    QLatin1StringView secretKey;
};

const Settings::PasswordPlace Settings::kFtpPasswordPlace{
    Keys::kFTPGroup, Keys::kFTPPassword, Keys::kFTPPasswordInKeyring, Keys::kFTPKeyringLabel, Keys::kFTPSecret};
const Settings::PasswordPlace Settings::kProxyPasswordPlace{Keys::kProxyGroup, Keys::kProxyPassword,
                                                            Keys::kProxyPasswordInKeyring, Keys::kProxyKeyringLabel,
                                                            Keys::kProxySecret};

namespace {

// What a keyring manager shows for a password: whose, and for which account.
QString KeyringLabel(QStringView what, const QString &username, const QString &server) {
    QString label = u"Sentrel %1 password"_s.arg(what);
    if (!server.isEmpty())
        label += u" for "_s + (username.isEmpty() ? server : username + u'@' + server);
    return label;
}

} // namespace

QString EncodeValueName(const QString &name) {
    if (name.isEmpty())
        return u"%"_s;
    QString stored;
    stored.reserve(name.size());
    for (const QChar c : name) {
        switch (c.unicode()) {
        case u'%':
            stored += u"%25"_s;
            break;
        case u'/':
            stored += u"%2F"_s;
            break;
        case u'\\':
            stored += u"%5C"_s;
            break;
        case u'\0':
            stored += u"%00"_s;
            break;
        default:
            stored += c;
        }
    }
    return stored;
}

QString DecodeValueName(const QString &stored) {
    if (stored == u"%")
        return QString();
    static constexpr std::array<std::pair<char16_t, QStringView>, 4> kEscapes = {{
        {u'%', u"25"},
        {u'/', u"2F"},
        {u'\\', u"5C"},
        {u'\0', u"00"},
    }};
    QString name;
    name.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored.at(i) == u'%' && i + 2 < stored.size()) {
            const QStringView code = QStringView(stored).mid(i + 1, 2);
            const auto escape = std::find_if(kEscapes.cbegin(), kEscapes.cend(), [code](const auto &e) {
                return code.compare(e.second, Qt::CaseInsensitive) == 0;
            });
            if (escape != kEscapes.cend()) {
                name += QChar(escape->first);
                i += 2;
                continue;
            }
        }
        name += stored.at(i);
    }
    return name;
}

Settings::Settings(SecretStore &secrets)
    : m_secrets(secrets)
    , m_executablePath(QCoreApplication::applicationFilePath()) {
    OpenStore([] { return std::make_unique<QSettings>(QString(Keys::kOrganization), QString(Keys::kApplication)); });
    m_options.autoSavePath = DefaultAutoSavePath();
}

Settings::Settings(SecretStore &secrets, const QString &iniFile)
    : m_secrets(secrets)
    , m_executablePath(QCoreApplication::applicationFilePath()) {
    OpenStore([&iniFile] { return std::make_unique<QSettings>(iniFile, QSettings::IniFormat); });
    m_options.autoSavePath = DefaultAutoSavePath();
}

// QSettings forgets a file it cannot parse and writes the defaults over it at the next save: the file is moved
// aside first, so that what it held is not lost.
void Settings::OpenStore(const std::function<std::unique_ptr<QSettings>()> &open) {
    m_settings = open();
    // The file is parsed on first use; its status says nothing before.
    m_settings->childGroups();
    if (m_settings->status() != QSettings::FormatError)
        return;
    const QString file = m_settings->fileName();
    const QString aside = file + u'.' + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s) + u".unreadable"_s;
    m_settings.reset();
    if (QFile::rename(file, aside))
        m_unreadableFileKeptAs = aside;
    else
        qWarning("The settings file %s cannot be read nor moved aside", qPrintable(file));
    m_settings = open();
}

Settings::~Settings() = default;

QString Settings::DefaultAutoSavePath() {
    const QString folder = QCoreApplication::applicationDirPath();
    if (QFileInfo(folder).isWritable())
        return folder + u'/';
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return (documents.isEmpty() ? QDir::homePath() : documents) + u'/';
}

void Settings::LoadSettings() {
    QSettings &s = *m_settings;

    m_nicknames.Clear();
    for (const NamedValue &value : ReadNamedValues(s, Keys::kNicknamesGroup))
        m_nicknames.Append({value.data, value.name});
    m_pids.Clear();
    for (const NamedValue &value : ReadNamedValues(s, Keys::kPIDsGroup))
        m_pids.Append({value.name, value.data});
    m_squad.Clear();
    for (const NamedValue &value : ReadNamedValues(s, Keys::kSquadGroup))
        m_squad.Append({value.name, value.data});

    m_nicknames.Select(ReadInt(s, Keys::kNickname).value_or(Keys::kNoSelection));
    m_pids.Select(ReadInt(s, Keys::kPID).value_or(Keys::kNoSelection));

    m_options.autoStart = ReadBool(s, Keys::kAutoStart, Keys::kDefaultAutoStart);
    m_options.autoLoad = ReadBool(s, Keys::kAutoLoad, Keys::kDefaultAutoLoad);
    m_options.autoRefresh = ReadBool(s, Keys::kAutoRefresh, Keys::kDefaultAutoRefresh);
    m_options.autoSave = ReadBool(s, Keys::kAutoSave, Keys::kDefaultAutoSave);
    m_options.autoSavePath = ReadString(s, Keys::kAutoSavePath).value_or(DefaultAutoSavePath());
    m_options.showHint = ReadBool(s, Keys::kShowHint, Keys::kDefaultShowHint);
    m_options.sound = ReadBool(s, Keys::kSound, Keys::kDefaultSound);
    m_options.rankNotice = ReadBool(s, Keys::kRankNotice, Keys::kDefaultRankNotice);
    m_options.historyRecord = ReadBool(s, Path(Keys::kHistoryGroup, Keys::kHistoryRecord), Keys::kDefaultHistoryRecord);
    m_options.historyNotify = ReadBool(s, Path(Keys::kHistoryGroup, Keys::kHistoryNotify), Keys::kDefaultHistoryNotify);

    const auto ftp = [](QLatin1StringView value) {
        return Path(Keys::kFTPGroup, value);
    };
    m_ftp.active = ReadBool(s, ftp(Keys::kFTPActive), false);
    m_ftp.javaScript = ReadBool(s, ftp(Keys::kFTPJavaScript), false);
    m_ftp.php = ReadBool(s, ftp(Keys::kFTPPHP), false);
    m_ftp.xml = ReadBool(s, ftp(Keys::kFTPXML), false);
    m_ftp.server = ReadString(s, ftp(Keys::kFTPServer)).value_or(QString());
    m_ftp.port = ReadInt(s, ftp(Keys::kFTPPort)).value_or(Keys::kDefaultFTPPort);
    m_ftp.username = ReadString(s, ftp(Keys::kFTPUsername)).value_or(QString());
    m_ftp.password = LoadPassword(kFtpPasswordPlace, m_ftpStored);
    m_ftp.path = ReadString(s, ftp(Keys::kFTPPath)).value_or(QString());
    m_ftp.passive = ReadBool(s, ftp(Keys::kFTPPassive), false);
    const int tls = ReadInt(s, ftp(Keys::kFTPTLS)).value_or(int(FtpTls::Off));
    m_ftp.tls = tls >= int(FtpTls::Off) && tls <= int(FtpTls::Required) ? FtpTls(tls) : FtpTls::Off;
    m_ftp.caFile = ReadString(s, ftp(Keys::kFTPCAFile)).value_or(QString());

    const auto proxy = [](QLatin1StringView value) {
        return Path(Keys::kProxyGroup, value);
    };
    m_proxy.basicAuthentication = ReadBool(s, proxy(Keys::kProxyBasicAuthentication), false);
    m_proxy.server = ReadString(s, proxy(Keys::kProxyServer)).value_or(QString());
    m_proxy.port = ReadInt(s, proxy(Keys::kProxyPort)).value_or(Keys::kDefaultProxyPort);
    m_proxy.username = ReadString(s, proxy(Keys::kProxyUsername)).value_or(QString());
    m_proxy.password = LoadPassword(kProxyPasswordPlace, m_proxyStored);
}

bool Settings::SaveProfilesAndAccounts() {
    QSettings &s = *m_settings;

    const QStringList nicknames = WriteNamedValues(s, Keys::kNicknamesGroup, ToNamedValues(m_nicknames));
    const QStringList pids = WriteNamedValues(s, Keys::kPIDsGroup, ToNamedValues(m_pids));
    s.setValue(Keys::kNickname, StoredIndex(m_nicknames, nicknames));
    s.setValue(Keys::kPID, StoredIndex(m_pids, pids));

    QList<NamedValue> squad;
    for (const TPIDNick &member : m_squad.Members())
        squad.append({member.PID, member.Nick});
    WriteNamedValues(s, Keys::kSquadGroup, squad);

    const auto proxy = [](QLatin1StringView value) {
        return Path(Keys::kProxyGroup, value);
    };
    WriteBool(s, proxy(Keys::kProxyBasicAuthentication), m_proxy.basicAuthentication);
    s.setValue(proxy(Keys::kProxyServer), m_proxy.server);
    s.setValue(proxy(Keys::kProxyPort), m_proxy.port);
    s.setValue(proxy(Keys::kProxyUsername), m_proxy.username);
    SavePassword(kProxyPasswordPlace, m_proxy.password,
                 KeyringLabel(u"proxy", m_proxy.username, m_proxy.server.trimmed()), m_proxyStored);

    const auto ftp = [](QLatin1StringView value) {
        return Path(Keys::kFTPGroup, value);
    };
    WriteBool(s, ftp(Keys::kFTPActive), m_ftp.active);
    WriteBool(s, ftp(Keys::kFTPJavaScript), m_ftp.javaScript);
    WriteBool(s, ftp(Keys::kFTPPHP), m_ftp.php);
    WriteBool(s, ftp(Keys::kFTPXML), m_ftp.xml);
    s.setValue(ftp(Keys::kFTPServer), m_ftp.server);
    s.setValue(ftp(Keys::kFTPPort), m_ftp.port);
    s.setValue(ftp(Keys::kFTPUsername), m_ftp.username);
    SavePassword(kFtpPasswordPlace, m_ftp.password, KeyringLabel(u"FTP", m_ftp.username, m_ftp.server.trimmed()),
                 m_ftpStored);
    s.setValue(ftp(Keys::kFTPPath), m_ftp.path);
    WriteBool(s, ftp(Keys::kFTPPassive), m_ftp.passive);
    s.setValue(ftp(Keys::kFTPTLS), int(m_ftp.tls));
    s.setValue(ftp(Keys::kFTPCAFile), m_ftp.caFile);

    m_writeError.clear();
    return SyncStore();
}

// Writes what is pending; on failure, WriteError gains the file and the cause.
bool Settings::SyncStore() {
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    const QString file = m_settings->fileName();
    const QString line =
        u"The settings file %1 cannot be written: %2."_s.arg(QDir::toNativeSeparators(file), WriteFailureCause(file));
    m_writeError += (m_writeError.isEmpty() ? QString() : u"\n"_s) + line;
    return false;
}

bool Settings::SaveOptions() {
    m_writeError.clear();
    bool entryWritten = true;
    // A run with a settings file of its own would start the program at log-on without that file.
    if (!m_separateProfile) {
        QString cause;
        entryWritten =
            m_options.autoStart ? WriteAutoStartEntry(m_executablePath, &cause) : RemoveAutoStartEntry(&cause);
        if (!entryWritten) {
            m_writeError = (m_options.autoStart ? u"The log-on start entry %1 cannot be written: %2."_s
                                                : u"The log-on start entry %1 cannot be removed: %2."_s)
                               .arg(QDir::toNativeSeparators(AutoStartEntryLocation()), cause);
            // The option says what the session will do.
            m_options.autoStart = HasAutoStartEntry();
        }
    }

    QSettings &s = *m_settings;
    WriteBool(s, Keys::kAutoStart, m_options.autoStart);
    WriteBool(s, Keys::kAutoLoad, m_options.autoLoad);
    WriteBool(s, Keys::kAutoRefresh, m_options.autoRefresh);
    WriteBool(s, Keys::kAutoSave, m_options.autoSave);
    s.setValue(Keys::kAutoSavePath, m_options.autoSavePath);
    WriteBool(s, Keys::kShowHint, m_options.showHint);
    WriteBool(s, Keys::kSound, m_options.sound);
    WriteBool(s, Keys::kRankNotice, m_options.rankNotice);
    WriteBool(s, Path(Keys::kHistoryGroup, Keys::kHistoryRecord), m_options.historyRecord);
    WriteBool(s, Path(Keys::kHistoryGroup, Keys::kHistoryNotify), m_options.historyNotify);
    const bool stored = SyncStore();
    return stored && entryWritten;
}

QString Settings::LoadPassword(const PasswordPlace &place, StoredPassword &stored) {
    stored = StoredPassword();
    stored.inKeyring = ReadBool(*m_settings, Path(place.group, place.inKeyringValue), false);
    stored.label = ReadString(*m_settings, Path(place.group, place.labelValue)).value_or(QString());
    // An earlier version kept the password as plain text in the settings; it moves to the keyring at the next
    // save.
    if (const std::optional<QString> plain = ReadPlainPassword(*m_settings, Path(place.group, place.plainValue))) {
        stored.plainText = true;
        stored.kept = *plain;
        return *plain;
    }
    if (!stored.inKeyring)
        return QString();
    if (const std::optional<QString> secret = m_secrets.Read(QString(place.secretKey), stored.label)) {
        stored.kept = *secret;
        return *secret;
    }
    // Gone from a keyring that answered: the mark goes at the next save. A keyring that cannot be reached still
    // holds it, so the mark stays, and a password typed meanwhile lives for this run.
    if (m_secrets.IsAvailable())
        stored.inKeyring = false;
    return QString();
}

void Settings::SavePassword(const PasswordPlace &place, const QString &password, const QString &label,
                            StoredPassword &stored) {
    // Neither the keyring nor the file: the file's own password stays usable by the next run of it.
    if (m_separateProfile) {
        stored.kept = password;
        return;
    }
    QSettings &s = *m_settings;
    const QString key(place.secretKey);
    const QString plainKey = Path(place.group, place.plainValue);
    // An item named after an account that has changed since takes the new account's name. One stored by an earlier
    // version, without a label of its own, gets one when its password is next written.
    const bool relabel = stored.inKeyring && !stored.label.isEmpty() && stored.label != label && !password.isEmpty();
    if (password != stored.kept || stored.plainText || relabel) {
        // Moving the plain text of an earlier version, or renaming an item, is ours to do, not the user's; should
        // the keyring fail, things stay as they are until a later save, and nobody is bothered. Emptying a plain
        // text needs no keyring at all.
        if (stored.plainText && password.isEmpty()) {
            s.remove(plainKey);
            stored.plainText = false;
        }
        const SecretStore::OnFailure onFailure =
            password == stored.kept ? SecretStore::OnFailure::Quiet : SecretStore::OnFailure::Tell;
        if (password.isEmpty() && !stored.inKeyring) {
            stored.kept.clear();
        } else if (password.isEmpty()) {
            if (m_secrets.Write(key, stored.label, QString(), onFailure)) {
                stored.inKeyring = false;
                stored.kept.clear();
                stored.label.clear();
            }
        } else if (m_secrets.Write(key, label, password, onFailure)) {
            // The item under the former label would keep an old password in the keyring.
            if (stored.inKeyring && stored.label != label)
                m_secrets.Write(key, stored.label, QString(), SecretStore::OnFailure::Quiet);
            stored.inKeyring = true;
            stored.kept = password;
            stored.label = label;
            if (stored.plainText) {
                s.remove(plainKey);
                stored.plainText = false;
            }
        }
    }
    const QString inKeyringKey = Path(place.group, place.inKeyringValue);
    const QString labelKey = Path(place.group, place.labelValue);
    if (stored.inKeyring)
        WriteBool(s, inKeyringKey, true);
    else
        s.remove(inKeyringKey);
    if (stored.inKeyring && !stored.label.isEmpty())
        s.setValue(labelKey, stored.label);
    else
        s.remove(labelKey);
}

HighScores Settings::ReadHighScores() const {
    HighScores scores;
    for (int i = 0; i < Keys::kHighScoreCount; ++i) {
        const QString place = QString::number(i + 1);
        const auto key = [&place](QLatin1StringView prefix) {
            return Path(Keys::kHighScoresGroup, prefix) + place;
        };
        const std::optional<double> score = ReadDouble(*m_settings, key(Keys::kHighScorePrefix));
        const std::optional<QString> name = ReadString(*m_settings, key(Keys::kHighScoreNamePrefix));
        if (score && name) {
            scores[i].score = *score;
            scores[i].name = *name;
        }
        scores[i].rounds = ReadDouble(*m_settings, key(Keys::kHighScoreRoundsPrefix)).value_or(0);
    }
    return scores;
}

bool Settings::WriteHighScores(const HighScores &scores) {
    for (int i = 0; i < Keys::kHighScoreCount; ++i) {
        const QString place = QString::number(i + 1);
        const auto key = [&place](QLatin1StringView prefix) {
            return Path(Keys::kHighScoresGroup, prefix) + place;
        };
        WriteDouble(*m_settings, key(Keys::kHighScorePrefix), scores[i].score);
        WriteDouble(*m_settings, key(Keys::kHighScoreRoundsPrefix), scores[i].rounds);
        m_settings->setValue(key(Keys::kHighScoreNamePrefix), scores[i].name);
    }
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
