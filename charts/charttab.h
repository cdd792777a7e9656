#pragma once

#include "charts/chartquery.h"
#include "charts/chartsources.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class ChartFileListWidget;
class HistoryChartWidget;
class QButtonGroup;
class QFileDialog;
class QMenu;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class SoundCues;
class TextLookup;

/// What the chart page reads and uses; the main window owns all of it.
struct ChartServices {
    /// Names the stat keys and the menu entries.
    const TextLookup &text;
    /// Plays the axis click; none keeps the page silent.
    SoundCues *sounds = nullptr;
    /// The folder the dialogs open at first (AutoSavePath).
    std::function<QString()> dialogFolder;
    /// True once the window is closing: the value lists are no longer rebuilt then.
    std::function<bool()> closing;
};

/// The file dialogs of the page.
enum class ChartDialog { AddFolder, AddFiles, LoadQuery, SaveQuery, Export, SavePicture };

// The history chart page (tsChart): the stats files to chart, the nine value lists of stat keys, the chart query,
// and the chart with its picture and export.
class ChartTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartTab)

public:
    /// Chooses files or a folder for a dialog of the page: given where it opens, the chosen paths (none when
    /// cancelled).
    using DialogChooser = std::function<QStringList(ChartDialog dialog, const QString &folder)>;

    explicit ChartTab(ChartServices services, QWidget *parent = nullptr);
    ~ChartTab() override;

    const ChartSources &Sources() const { return m_sources; }
    HistoryChartWidget *Chart() const { return m_chart; }
    QStringList QueryKeys() const;
    ChartAxisMode AxisMode() const;

    // Chart files. Each command ends with the status count and the common refresh.

    /// Appends a row for the stats file unless no file is there or it is listed already; true when it was
    /// added. A file that is not well-formed XML is reported. No refresh: the commands refresh once at the end.
    bool AddChartFile(const QString &path);
    /// AddChartFile for each path in order, the files read on every core at once; returns how many were added.
    int AddChartFiles(const QStringList &paths);
    /// Every "*.xml" file of the folder (not of its subfolders), by name; a root folder adds nothing.
    int AddFolder(const QString &folder);
    void RemoveAllFiles();
    /// Deletes the selected rows of the file list or the query, from the last to the first.
    void DeleteSelectedItems(QTreeWidget *list);
    /// Moves the selected row of the file list or the query one place, keeping it selected; then the chart.
    void MoveListItemUp(QTreeWidget *list);
    void MoveListItemDown(QTreeWidget *list);
    void UpdateChartFileButtons();
    /// Rebuilds the nine value lists from the keys every file has, then drops the query keys no longer available.
    void RefreshChartValueLists();
    bool ChartKeyAvailable(const QString &key) const { return m_sources.ChartKeyAvailable(key); }

    // Chart query.

    /// Appends the key when every file has it and it is not listed yet; true when it was added.
    bool AddQueryKey(const QString &key, const QString &description);
    void UpdateChartQueryButtons();
    /// Redraws the chart from the files and the query; done before it returns.
    void RefreshChart();
    /// Loads a query file's keys after those listed; false (with the error shown) when it cannot be read.
    bool LoadQueryFile(const QString &path);
    bool SaveQueryFile(const QString &path);
    /// Writes the export table, when the files and keys make a chart; false when nothing was written.
    bool ExportTo(const QString &path);
    bool SaveChartPicture(const QString &path);

    /// Replaces the file dialogs, for callers that choose another way.
    void SetDialogChooser(DialogChooser chooser) { m_chooser = std::move(chooser); }
    /// Sets a file dialog up as the page's dialog of that kind: mode, filters, default suffix, overwrite question.
    static void ConfigureDialog(QFileDialog &dialog, ChartDialog kind);

signals:
    /// The status bar's text after adding files ("# = " and the count).
    void StatusText(const QString &text);
    /// mXMLFileLoad: the window loads this snapshot as its current stats document.
    void LoadFileRequested(const QString &path);
    /// A sound could not be extracted from the game's archive: the caller shows the message.
    void SoundFailed(const QString &message);

private:
    QWidget *BuildFilesBox();
    QWidget *BuildValueLists();
    QWidget *BuildQueryBox();
    QWidget *BuildChartBox();
    void Connect();

    QStringList Choose(ChartDialog dialog);
    void FinishAdding(int added);
    void CommonRefresh();
    void ShowFileError(const QString &path, const QString &error);

    int AddFiles(const QStringList &paths);
    void MoveListItem(QTreeWidget *list, int step);
    void RemoveAllQueryKeys();
    void AddSelectedValues(QTableWidget *list, const QList<int> &rows);
    QTableWidget *ActiveValueList() const;

    void FilesMenuAboutToShow();
    void QueryMenuAboutToShow();
    void AxisClicked();

    ChartServices m_services;
    ChartSources m_sources;
    DialogChooser m_chooser;
    QString m_folder; // where the dialogs opened last

    ChartFileListWidget *m_files = nullptr;
    QTabWidget *m_valuePages = nullptr;
    QList<QTableWidget *> m_valueLists;
    QTreeWidget *m_query = nullptr;
    QButtonGroup *m_axis = nullptr;
    HistoryChartWidget *m_chart = nullptr;
    QMenu *m_filesMenu = nullptr;
    QMenu *m_queryMenu = nullptr;

    QToolButton *m_addDir = nullptr;
    QToolButton *m_addFiles = nullptr;
    QToolButton *m_removeAllFiles = nullptr;
    QToolButton *m_fileUp = nullptr;
    QToolButton *m_fileDown = nullptr;
    QToolButton *m_addValues = nullptr;
    QToolButton *m_valueUp = nullptr;
    QToolButton *m_valueDown = nullptr;
    QToolButton *m_removeValues = nullptr;
    QToolButton *m_queryLoad = nullptr;
    QToolButton *m_querySave = nullptr;
    QToolButton *m_chartSave = nullptr;
    QToolButton *m_export = nullptr;
};
