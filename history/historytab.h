#pragma once

#include "history/historydatabase.h"
#include "history/historyimport.h"

#include <QFutureWatcher>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class FetchWorkflow;
class MessageDialogs;
class OverviewTab;
class QButtonGroup;
class QLabel;
class QListWidget;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class SquadTab;
class TimeChartWidget;
struct HistoryRecorded;
struct Services;

/// What the history page works with; the main window owns all of it.
struct HistoryTabServices {
    Services &services;
    MessageDialogs &messages;
    /// Its fetches are recorded, and a snapshot is reopened through it.
    FetchWorkflow &fetch;
    /// Each member of a generation is recorded.
    SquadTab &squad;
    /// Tells what changed since the previous snapshot.
    OverviewTab &overview;
};

// The history page (tsHistory): the players the history database holds, their keys picked from the chart page's
// nine value lists and charted over a real time axis, the CSV export, saved stats files imported by a button or
// dropped, and a snapshot reopened in the window. It also hands every fetch of the window to the recorder and tells
// the overview what changed.
class HistoryTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryTab)

public:
    /// Chooses the files to import (`save` false) or the export file (`save` true); none when cancelled.
    using DialogChooser = std::function<QStringList(bool save)>;
    /// The range buttons.
    enum class Range { LastMonth, LastYear, All };

    explicit HistoryTab(HistoryTabServices services, QWidget *parent = nullptr);
    ~HistoryTab() override;

    QTreeWidget *Players() const { return m_players; }
    TimeChartWidget *Chart() const { return m_chart; }

    /// Reads the players again, keeping the one selected.
    void RefreshPlayers();
    /// Ticks the keys in the value lists (and unticks the others); the chart follows.
    void SetChosenKeys(const QStringList &keys);
    QStringList ChosenKeys() const;
    void ShowRange(Range range);
    /// Imports files and folders on a thread of their own; ImportFinished tells when it is done.
    void ImportFiles(const QStringList &paths);
    /// Writes the chosen keys of the selected player over the range shown, as `history export` prints them.
    bool ExportTo(const QString &path);
    /// Shows the selected player's snapshot nearest to `time` (milliseconds since 1970) in the window.
    void ReopenSnapshot(qint64 time);
    /// Set while the hourly refresh runs: the promotions and new awards it finds are announced.
    void SetHourlyRefresh(bool running) { m_hourly += running ? 1 : -1; }
    void SetDialogChooser(DialogChooser chooser) { m_chooser = std::move(chooser); }

    /// Flags of the documents handed to the recorder.
    static constexpr int kShownFlag = 1;
    static constexpr int kHourlyFlag = 2;

signals:
    /// A promotion or new award found by the hourly refresh, for the desktop.
    void NotificationRequested(const QString &title, const QString &text);
    void ImportFinished(int added);
    /// The chart was redrawn.
    void Charted();

protected:
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QWidget *BuildPlayersBox();
    QWidget *BuildValueLists();
    QWidget *BuildChartBox();
    void Keep(const QString &text, int flags);
    void Recorded(const HistoryRecorded &recorded);
    void ImportDone();
    void Redraw();
    bool OpenReader();
    QString SelectedService() const;
    QString SelectedPid() const;
    QString ServiceName() const;

    HistoryTabServices m_services;
    std::unique_ptr<HistoryDatabase> m_reader;
    DialogChooser m_chooser;
    QFutureWatcher<HistoryImportResult> *m_import = nullptr;
    int m_hourly = 0; // a tick may come while the refresh it started still runs
    bool m_playersStale = true;
    Range m_range = Range::All;
    qint64 m_pointerTime = -1;

    QSplitter *m_splitter = nullptr;
    bool m_splitterSized = false;
    QTreeWidget *m_players = nullptr;
    QTabWidget *m_valuePages = nullptr;
    QList<QListWidget *> m_valueLists;
    TimeChartWidget *m_chart = nullptr;
    QButtonGroup *m_ranges = nullptr;
    QLabel *m_pointer = nullptr;
    QToolButton *m_importButton = nullptr;
    QToolButton *m_exportButton = nullptr;
    QToolButton *m_reopenButton = nullptr;
};
