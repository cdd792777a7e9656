#include "shell/mainwindow.h"
#include "shell/versioninfo.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Sentrel"_s);
    QApplication::setOrganizationName(u"Tamsel"_s);
    QApplication::setApplicationVersion(QStringLiteral(SENTREL_VERSION));

    // The style sheet is drawn over Fusion, which looks the same on every platform.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QFile style(u":/shell/sentrel.qss"_s);
    if (style.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));

    MainWindow window;
    window.show();
    return QApplication::exec();
}
