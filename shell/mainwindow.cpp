#include "shell/mainwindow.h"

using namespace Qt::StringLiterals;

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent) {
    setObjectName(u"frmMain"_s);
    setWindowTitle(u"Sentrel"_s);
    resize(800, 600);
}
