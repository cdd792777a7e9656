#include "shell/mainwindow.h"
#include "shell/servicehost.h"
#include "shell/shellicons.h"
#include "shell/startoptions.h"
#include "shell/versioninfo.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Sentrel"_s);
    QApplication::setOrganizationName(u"Tamsel"_s);
    QApplication::setApplicationVersion(QStringLiteral(SENTREL_VERSION));
    // The installed desktop entry's name, so that the desktop finds the program's icon and entry for its windows.
    QGuiApplication::setDesktopFileName(u"net.tamsel.Sentrel"_s);
    QApplication::setWindowIcon(AppIcon());

    QString error;
    const std::optional<StartOptions> options = ParseStartOptions(QApplication::arguments(), &error);
    if (!options || options->help) {
        QTextStream(options ? stdout : stderr) << (options ? QString() : error + u"\n\n"_s) << StartOptionsHelp();
        return options ? 0 : 2;
    }

    // The style sheet is drawn over Fusion, which looks the same on every platform.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QFile style(u":/shell/sentrel.qss"_s);
    if (style.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));

    ServiceHost services(options->services);
    MainWindow window(services.Get());
    window.show();
    return QApplication::exec();
}
