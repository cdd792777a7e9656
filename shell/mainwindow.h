#pragma once

#include <QMainWindow>
#include <QPointer>

class AwardsTab;
class ChartTab;
class LoadingPanel;
class OverviewTab;
class ProfileBoxWidget;
class QTabWidget;
class QTimer;
class SplashWindow;
class SquadTab;
class StatsTab;
class XmlTab;

// The main window (frmMain): assembles the pages of pcMain, the profile box, the loading panel and the status
// bar; the services and the fills are wired to the pieces it exposes.
class MainWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    /// Pages of pcMain in their order.
    enum Page { kInfosPage, kStatisticsPage, kAwardsPage, kXmlPage, kChartPage, kSquadPage };
    static constexpr int kSplashMilliseconds = 2000;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QTabWidget *Pages() const { return m_pages; }
    ProfileBoxWidget *ProfileBox() const { return m_profileBox; }
    LoadingPanel *Loading() const { return m_loading; }
    OverviewTab *Overview() const { return m_overview; }
    StatsTab *Statistics() const { return m_statistics; }
    AwardsTab *Awards() const { return m_awards; }
    XmlTab *Xml() const { return m_xml; }
    ChartTab *Chart() const { return m_chart; }
    SquadTab *Squad() const { return m_squad; }

    /// Frees the splash window; run once by tmrSplash.
    void CloseSplash();

private:
    QWidget *BuildHeader();
    void pcMainChange(int index);

    QPointer<SplashWindow> m_splash;
    QTimer *m_splashTimer = nullptr;
    QTabWidget *m_pages = nullptr;
    ProfileBoxWidget *m_profileBox = nullptr;
    LoadingPanel *m_loading = nullptr;
    OverviewTab *m_overview = nullptr;
    StatsTab *m_statistics = nullptr;
    AwardsTab *m_awards = nullptr;
    XmlTab *m_xml = nullptr;
    ChartTab *m_chart = nullptr;
    SquadTab *m_squad = nullptr;
};
