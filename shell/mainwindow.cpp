#include "shell/mainwindow.h"

#include "awards/awardstab.h"
#include "charts/charttab.h"
#include "presentation/overviewtab.h"
#include "presentation/statstab.h"
#include "profile/profileboxwidget.h"
#include "profile/xmltab.h"
#include "shell/loadingpanel.h"
#include "shell/namedwidget.h"
#include "shell/splashwindow.h"
#include "shell/versioninfo.h"
#include "squad/squadtab.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr QSize kWindowSize(1092, 872);
constexpr QSize kMinimumSize(800, 600);
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent) {
    setObjectName(u"frmMain"_s);
    setWindowTitle(QString::fromUtf8(SENTREL_PRODUCT_NAME) + u' ' + QString::fromUtf8(SENTREL_PRODUCT_VERSION));

    m_splash = new SplashWindow(QString::fromUtf8(SENTREL_FILE_VERSION), this);
    m_splash->show();

    auto *central = NamedWidget<QWidget>(this, u"pnlMain"_s);
    m_pages = NamedWidget<QTabWidget>(central, u"pcMain"_s);
    m_pages->setDocumentMode(true);
    m_overview = new OverviewTab(m_pages);
    m_statistics = new StatsTab(m_pages);
    m_awards = new AwardsTab(m_pages);
    m_xml = new XmlTab([this] { return m_profileBox->NickText(); }, m_pages);
    m_xml->setObjectName(u"tsXML"_s);
    m_chart = new ChartTab(m_pages);
    m_squad = new SquadTab(m_pages);
    m_pages->addTab(m_overview, u"BFHQ_1"_s);
    m_pages->addTab(m_statistics, u"BFHQ_2"_s);
    m_pages->addTab(m_awards, u"BFHQ_4"_s);
    m_pages->addTab(m_xml, u"XML"_s);
    m_pages->addTab(m_chart, u"Charts"_s);
    m_pages->addTab(m_squad, u"HUD_TEXT_MENU_SPAWN_SQUAD_SQUAD"_s);

    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildHeader());
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);

    m_loading = new LoadingPanel(central);

    auto *status = NamedWidget<QStatusBar>(this, u"sbMain"_s);
    setStatusBar(status);

    connect(m_pages, &QTabWidget::currentChanged, this, &MainWindow::pcMainChange);
    m_pages->setCurrentIndex(kInfosPage);
    pcMainChange(kInfosPage);

    setMinimumSize(kMinimumSize);
    resize(kWindowSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(kWindowSize.width() / 2, kWindowSize.height() / 2));

    m_loading->raise();

    m_splashTimer = new QTimer(this);
    m_splashTimer->setObjectName(u"tmrSplash"_s);
    m_splashTimer->setSingleShot(true);
    m_splashTimer->setInterval(kSplashMilliseconds);
    connect(m_splashTimer, &QTimer::timeout, this, &MainWindow::CloseSplash);
    m_splashTimer->start();
}

MainWindow::~MainWindow() = default;

QWidget *MainWindow::BuildHeader() {
    auto *header = NamedWidget<QWidget>(this, u"pnlHeader"_s);
    auto *brand = NamedWidget<QLabel>(header, u"lblProductName"_s);
    brand->setText(QString::fromUtf8(SENTREL_PRODUCT_NAME).toUpper());

    m_profileBox = new ProfileBoxWidget(header);
    // Hidden on the later pages without the header changing height.
    QSizePolicy policy = m_profileBox->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_profileBox->setSizePolicy(policy);

    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(12, 6, 8, 6);
    layout->addWidget(brand);
    layout->addStretch(1);
    layout->addWidget(m_profileBox);
    return header;
}

void MainWindow::pcMainChange(int index) {
    m_profileBox->setVisible(index >= kInfosPage && index <= kAwardsPage);
}

void MainWindow::CloseSplash() {
    m_splashTimer->stop();
    if (m_splash) {
        m_splash->close();
        m_splash->deleteLater();
    }
}
