/*
 * Runs the command line tool on standard output and standard error, and hands back RunCli's result
 * as the exit code.
 */
#include "tools/cli/clicommands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"sentrel-cli"_s);
    QCoreApplication::setOrganizationName(u"Tamsel"_s);

    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunCli(QCoreApplication::arguments(), out, err);
}
