// Loads and saves settings, with passwords typed or not, through the real keyring of whatever D-Bus session the
// environment names, and reports how it went without printing any secret.
#include "base/keychainkeyring.h"
#include "base/settings.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        QTextStream(stderr) << "usage: keyringchild INI SERVICE FTP-PASSWORD PROXY-PASSWORD\n";
        return 2;
    }
    KeychainKeyring keyring(args.at(2));
    SecretStore secrets(keyring);
    int told = 0;
    QObject::connect(&secrets, &SecretStore::Unavailable, &app, [&told] { ++told; });

    Settings settings(secrets, args.at(1));
    settings.LoadSettings();
    // An empty password leaves the loaded one as it is, as a run where nothing was typed.
    FtpSettings ftp = settings.Ftp();
    if (!args.at(3).isEmpty())
        ftp.password = args.at(3);
    settings.SetFtp(ftp);
    ProxySettings proxy = settings.Proxy();
    if (!args.at(4).isEmpty())
        proxy.password = args.at(4);
    settings.SetProxy(proxy);
    const bool saved = settings.SaveProfilesAndAccounts();
    const bool kept = settings.Ftp().password == ftp.password && settings.Proxy().password == proxy.password;

    QTextStream(stdout) << "saved=" << int(saved) << " available=" << int(secrets.IsAvailable()) << " told=" << told
                        << " kept=" << int(kept) << '\n';
    return 0;
}
