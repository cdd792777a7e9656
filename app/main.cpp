#include "shell/mainwindow.h"
#include "shell/versioninfo.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Sentrel"_s);
    QApplication::setOrganizationName(u"Tamsel"_s);
    QApplication::setApplicationVersion(QStringLiteral(SENTREL_VERSION));

    MainWindow window;
    window.show();
    return QApplication::exec();
}
