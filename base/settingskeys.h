#pragma once

#include <QLatin1StringView>

// Key and value names of the per-user settings, with their defaults. The same names serve the registry on
// Windows and the INI file elsewhere.
namespace SettingsKeys {

inline constexpr QLatin1StringView kOrganization{"Tamsel"};
inline constexpr QLatin1StringView kApplication{"sentrel"};

// Values of the program's main key.
inline constexpr QLatin1StringView kNickname{"Nickname"}; // index of the selected nickname, -1 for none
inline constexpr QLatin1StringView kPID{"PID"};           // index of the selected PID, -1 for none
inline constexpr QLatin1StringView kAutoStart{"AutoStart"};
inline constexpr QLatin1StringView kAutoLoad{"AutoLoad"};
inline constexpr QLatin1StringView kAutoRefresh{"AutoRefresh"};
inline constexpr QLatin1StringView kAutoSave{"AutoSave"};
inline constexpr QLatin1StringView kAutoSavePath{"AutoSavePath"};
inline constexpr QLatin1StringView kShowHint{"ShowHint"};
inline constexpr QLatin1StringView kSound{"Sound"};
// 0 leaves the promotion notice unread: reading it clears it on some services before the game could show it.
inline constexpr QLatin1StringView kRankNotice{"RankNotice"};

inline constexpr int kNoSelection = -1;
inline constexpr bool kDefaultAutoStart = false;
inline constexpr bool kDefaultAutoLoad = false;
inline constexpr bool kDefaultAutoRefresh = false;
inline constexpr bool kDefaultAutoSave = false;
inline constexpr bool kDefaultShowHint = true;
inline constexpr bool kDefaultSound = true;
inline constexpr bool kDefaultRankNotice = true;

// The history database: every fetch kept, and a desktop notification when the hourly refresh finds a promotion or
// a new award.
inline constexpr QLatin1StringView kHistoryGroup{"History"};
inline constexpr QLatin1StringView kHistoryRecord{"Record"};
inline constexpr QLatin1StringView kHistoryNotify{"Notify"};
inline constexpr bool kDefaultHistoryRecord = true;
inline constexpr bool kDefaultHistoryNotify = true;

// Profile lists and squad roster: one value per entry, named after the nickname or PID.
inline constexpr QLatin1StringView kNicknamesGroup{"Nicknames"}; // nickname = PID
inline constexpr QLatin1StringView kPIDsGroup{"PIDs"};           // PID = nickname
inline constexpr QLatin1StringView kSquadGroup{"Squad"};         // PID = nickname

// The order of the entries of each of the three groups above, kept beside them because the INI file lists
// values sorted by name. Each value is named after its group and holds the stored value names joined by "/".
inline constexpr QLatin1StringView kOrderGroup{"Order"};
inline constexpr char16_t kOrderSeparator = u'/';

// FTP publishing account.
inline constexpr QLatin1StringView kFTPGroup{"FTP"};
inline constexpr QLatin1StringView kFTPActive{"Active"};
inline constexpr QLatin1StringView kFTPJavaScript{"JavaScript"};
inline constexpr QLatin1StringView kFTPPHP{"PHP"};
inline constexpr QLatin1StringView kFTPXML{"XML"};
inline constexpr QLatin1StringView kFTPServer{"Server"};
inline constexpr QLatin1StringView kFTPPort{"Port"};
inline constexpr QLatin1StringView kFTPUsername{"Username"};
inline constexpr QLatin1StringView kFTPPassword{"Password"}; // only ever read: an earlier version's plain text
inline constexpr QLatin1StringView kFTPPasswordInKeyring{"InKeyring"}; // 1 while the keyring holds the password
inline constexpr QLatin1StringView kFTPKeyringLabel{"KeyringLabel"};   // the label of the keyring's item
inline constexpr QLatin1StringView kFTPPath{"Path"};
inline constexpr QLatin1StringView kFTPPassive{"Passive"};
inline constexpr QLatin1StringView kFTPTLS{"TLS"};       // 0 plain FTP, 1 TLS when the server offers it, 2 TLS only
inline constexpr QLatin1StringView kFTPCAFile{"CAFile"}; // an authority trusted besides the system's
inline constexpr int kDefaultFTPPort = 21;

// Proxy of the HTTP clients.
inline constexpr QLatin1StringView kProxyGroup{"Proxy"};
inline constexpr QLatin1StringView kProxyBasicAuthentication{"Basic Authentication"};
inline constexpr QLatin1StringView kProxyServer{"Server"};
inline constexpr QLatin1StringView kProxyPort{"Port"};
inline constexpr QLatin1StringView kProxyUsername{"Username"};
inline constexpr QLatin1StringView kProxyPassword{"Password"}; // only ever read: an earlier version's plain text
inline constexpr QLatin1StringView kProxyPasswordInKeyring{"InKeyring"}; // 1 while the keyring holds the password
inline constexpr QLatin1StringView kProxyKeyringLabel{"KeyringLabel"};   // the label of the keyring's item
inline constexpr int kDefaultProxyPort = 0;

// The stats service's keys ("Server/service", "Server/host", "Server/timeout", "Server/connections") are in
// stats/statsservices.h.

// The check for a newer version: the address the file version is appended to. Empty switches the check off; when
// absent, the address the build names.
inline constexpr QLatin1StringView kUpdateCheckUrl{"Update/url"};

// High scores of the ribbon game: "p1".."p3" scores and "r1".."r3" round counts as 8-byte doubles,
// "n1".."n3" names, gold first.
inline constexpr QLatin1StringView kHighScoresGroup{"ee"};
inline constexpr QLatin1StringView kHighScorePrefix{"p"};
inline constexpr QLatin1StringView kHighScoreRoundsPrefix{"r"};
inline constexpr QLatin1StringView kHighScoreNamePrefix{"n"};
inline constexpr int kHighScoreCount = 3;
inline constexpr QLatin1StringView kDefaultHighScoreName{"Nobody"};

// Passwords in the desktop keyring. The keyring is asked only for a password whose group says it holds one
// ("InKeyring"): asking costs an unlock prompt on a locked keyring. A "Password" value that is not plain text (the
// protected binary form an older Windows install wrote) is never read, moved or removed.
inline constexpr QLatin1StringView kKeyringService{"sentrel"};
inline constexpr QLatin1StringView kFTPSecret{"FTP"};
inline constexpr QLatin1StringView kProxySecret{"Proxy"};

// Log-on start entry.
inline constexpr QLatin1StringView kRunKey{R"(HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run)"};
inline constexpr QLatin1StringView kRunValue{"Sentrel"};
inline constexpr QLatin1StringView kAutostartFile{"sentrel.desktop"};

} // namespace SettingsKeys
