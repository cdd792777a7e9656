/*
 * Lets the user browse recorded snapshots of players, chart chosen values over time, export them
 * as CSV, import saved files and reopen a snapshot. Fetched documents go through Keep to the
 * recorder, whose Recorded signal comes back here to mark the player list stale and to compare the
 * new snapshot with the previous one. Reading goes through one lazily opened m_reader, while an
 * import opens its own database on a worker thread. The selected row and the ticked keys are the
 * state behind Redraw, which fills the chart and then applies m_range again. The player list is
 * first read when the page is shown.
 */
#include "history/historytab.h"

#include "base/services.h"
#include "base/settings.h"
#include "charts/chartquery.h"
#include "charts/chartsources.h"
#include "gamedata/localizationcatalogue.h"
#include "history/historycsv.h"
#include "history/historyrecorder.h"
#include "history/snapshotchanges.h"
#include "history/timechartwidget.h"
#include "presentation/overviewtab.h"
#include "presentation/statfieldcatalogue.h"
#include "profile/fetchworkflow.h"
#include "squad/squadtab.h"
#include "stats/statsclient.h"
#include "stats/statsdocument.h"
#include "widgets/messagedialog.h"
#include "widgets/namedwidget.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The service and pid roles belong to the player rows and the key role to the value lists, so two
// of them can share a number without clashing.
constexpr int kServiceRole = Qt::UserRole;
constexpr int kPidRole = Qt::UserRole + 1;
constexpr int kKeyRole = Qt::UserRole;
// It is 64-bit on purpose: 365 days are 31,536,000,000 ms, which a 32-bit product could not hold.
constexpr qint64 kDayMs = 86400000;

// The order must match the header labels set in BuildPlayersBox.
enum PlayerColumn { kNickColumn, kServiceColumn, kSnapshotsColumn, kFirstColumn, kLastColumn };

// Takes UTC seconds and gives them in the local time zone, in the short format of the default
// locale.
QString LocalTime(qint64 time) {
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(time), QLocale::ShortFormat);
}

} // namespace

// The chart box is built last, yet both other boxes connect to Redraw, which needs the chart. This
// works because nothing is selected and no connected list changes its ticks before the constructor
// is done; the players are not read until showEvent.
HistoryTab::HistoryTab(HistoryTabServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_import(new QFutureWatcher<HistoryImportResult>(this)) {
    setObjectName(u"tsHistory"_s);
    setAcceptDrops(true);

    auto *top = new QSplitter(Qt::Horizontal, this);
    top->addWidget(BuildPlayersBox());
    top->addWidget(BuildValueLists());
    top->setStretchFactor(0, 3);
    top->setStretchFactor(1, 2);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(top);
    m_splitter->addWidget(BuildChartBox());
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_splitter);

    Services &shared = m_services.services;
    connect(&m_services.fetch, &FetchWorkflow::FetchFinished, this, [this](bool found) {
        // A snapshot some of whose sections failed would read as a player without them.
        if (found && m_services.fetch.IsSnapshotWhole())
            Keep(m_services.services.current.Text(), kShownFlag | (m_hourly > 0 ? kHourlyFlag : 0));
    });
    // Members get no shown flag, since the window's current document is not theirs. Recorded
    // therefore goes on to compare them only during an hourly refresh.
    connect(&m_services.squad, &SquadTab::MembersFetched, this, [this](const QStringList &texts) {
        for (const QString &text : texts)
            Keep(text, m_hourly > 0 ? kHourlyFlag : 0);
    });
    // Recording answers through these two signals, so Keep has no result to check. The flags given
    // to Keep come back inside the recorded data.
    connect(&shared.history, &HistoryRecorder::Recorded, this, &HistoryTab::Recorded);
    connect(&shared.history, &HistoryRecorder::Failed, this,
            [this](const QString &message) { m_services.messages.Warn(window(), message); });
    connect(m_import, &QFutureWatcher<HistoryImportResult>::finished, this, &HistoryTab::ImportDone);
}

HistoryTab::~HistoryTab() {
    // Blocks until a running import has ended, so its thread does not outlive the page. Returns at
    // once when no import was started.
    m_import->waitForFinished();
}

QWidget *HistoryTab::BuildPlayersBox() {
    QGroupBox *box = NamedGroupBox(this, u"gbHistoryPlayers"_s, u"HEADER_players"_s);
    m_players = NamedWidget<QTreeWidget>(box, u"lvHistoryPlayers"_s);
    m_players->setRootIsDecorated(false);
    m_players->setSelectionMode(QAbstractItemView::SingleSelection);
    m_players->setHeaderLabels({u"Nickname"_s, u"Service"_s, u"Snapshots"_s, u"First"_s, u"Last"_s});
    m_players->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // RefreshPlayers blocks this signal while it refills the tree and calls Redraw itself.
    connect(m_players, &QTreeWidget::itemSelectionChanged, this, &HistoryTab::Redraw);

    m_importButton = NamedWidget<QToolButton>(box, u"bbtnHistoryImport"_s);
    m_importButton->setText(u"Import…"_s);
    m_importButton->setToolTip(u"Import saved stats files (or drop files and folders on the page)"_s);
    // A chooser set through SetDialogChooser takes the place of the file dialog. An empty list
    // means cancelled and nothing is imported.
    connect(m_importButton, &QToolButton::clicked, this, [this] {
        const QStringList files =
            m_chooser ? m_chooser(false)
                      : QFileDialog::getOpenFileNames(this, QString(), QString(), u"*.xml (*.xml);;*.* (*)"_s);
        if (!files.isEmpty())
            ImportFiles(files);
    });
    m_exportButton = NamedWidget<QToolButton>(box, u"bbtnHistoryExport"_s);
    m_exportButton->setText(u"Export CSV…"_s);
    m_exportButton->setToolTip(u"The charted values of the player as CSV"_s);
    connect(m_exportButton, &QToolButton::clicked, this, [this] {
        const QStringList chosen =
            m_chooser ? m_chooser(true)
                      : QStringList{QFileDialog::getSaveFileName(this, QString(), QString(), u"*.csv (*.csv)"_s)};
        // A cancelled dialog gives one empty string and a cancelled chooser may give an empty
        // list; value(0) is empty for both, so neither is reported as a failed export.
        if (!chosen.value(0).isEmpty() && !ExportTo(chosen.value(0)))
            m_services.messages.ShowError(window(), QDir::toNativeSeparators(chosen.value(0)));
    });
    m_reopenButton = NamedWidget<QToolButton>(box, u"bbtnHistoryReopen"_s);
    m_reopenButton->setText(u"Show snapshot"_s);
    m_reopenButton->setToolTip(u"Show the snapshot under the pointer in the window (or double-click the chart)"_s);
    // The pointer's time is -1 until the chart has reported a point, and ReopenSnapshot ignores
    // negative times.
    connect(m_reopenButton, &QToolButton::clicked, this, [this] { ReopenSnapshot(m_pointerTime); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_importButton);
    buttons->addWidget(m_exportButton);
    buttons->addWidget(m_reopenButton);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(m_players, 1);
    layout->addLayout(buttons);
    return box;
}

QWidget *HistoryTab::BuildValueLists() {
    m_valuePages = NamedWidget<QTabWidget>(this, u"pcHistoryValues"_s);
    for (const ChartValueList &values : ChartValueLists()) {
        // A list joins m_valueLists after its rows are filled, so the emptiness test below holds
        // for the first list alone. A "scor" in a later list starts unticked.
        auto *list = NamedWidget<QListWidget>(m_valuePages, u"lvHistory_"_s + values.name);
        for (const QString &key : values.keys) {
            auto *item = new QListWidgetItem(list);
            item->setData(kKeyRole, key);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            // The score to begin with, so a player's curve shows at once.
            item->setCheckState(key == u"scor" && m_valueLists.isEmpty() ? Qt::Checked : Qt::Unchecked);
            // The raw key is a placeholder text; showEvent puts the display name in its place once
            // the catalogue can supply it.
            item->setText(key);
            item->setToolTip(key);
        }
        // Connected after the rows are filled, because setting their ticks and texts would
        // otherwise call Redraw while m_chart is still null.
        connect(list, &QListWidget::itemChanged, this, [this] { Redraw(); });
        m_valueLists.append(list);
        m_valuePages->addTab(list, values.titleKey);
    }
    return m_valuePages;
}

QWidget *HistoryTab::BuildChartBox() {
    QGroupBox *box = NamedGroupBox(this, u"gbHistoryChart"_s, QString());
    m_chart = new TimeChartWidget(box);
    m_ranges = new QButtonGroup(box);
    auto *ranges = new QHBoxLayout;
    const QList<std::pair<Range, std::pair<QString, QString>>> buttons{
        {Range::LastMonth, {u"bbtnHistoryMonth"_s, u"30 days"_s}},
        {Range::LastYear, {u"bbtnHistoryYear"_s, u"1 year"_s}},
        {Range::All, {u"bbtnHistoryAll"_s, u"All"_s}},
    };
    for (const auto &[range, button] : buttons) {
        auto *widget = NamedWidget<QPushButton>(box, button.first);
        widget->setText(button.second);
        widget->setCheckable(true);
        widget->setChecked(range == Range::All);
        // The button's id is the Range value itself: the click handler casts it back, and
        // ShowRange uses it to find the button to check.
        m_ranges->addButton(widget, int(range));
        ranges->addWidget(widget);
    }
    // idClicked comes from a user's click and not from setChecked, so ShowRange can check the
    // button without calling itself again.
    connect(m_ranges, &QButtonGroup::idClicked, this, [this](int id) { ShowRange(Range(id)); });
    m_pointer = NamedWidget<QLabel>(box, u"lblHistoryPointer"_s);
    ranges->addSpacing(12);
    ranges->addWidget(m_pointer, 1);
    connect(m_chart, &TimeChartWidget::PointerText, m_pointer, &QLabel::setText);
    // The time is kept when the pointer leaves the chart, which is what lets the button below the
    // player list reopen that snapshot.
    connect(m_chart, &TimeChartWidget::PointerText, this,
            [this] { m_pointerTime = m_chart->NearestTime(m_chart->mapFromGlobal(QCursor::pos())); });
    connect(m_chart, &TimeChartWidget::SnapshotRequested, this, &HistoryTab::ReopenSnapshot);

    auto *layout = new QVBoxLayout(box);
    layout->addLayout(ranges);
    layout->addWidget(m_chart, 1);
    return box;
}

// The name follows the stats client's present configuration, so records and imports made after a
// change of service are filed under the new one.
QString HistoryTab::ServiceName() const {
    return HistoryServiceName(m_services.services.stats.Config());
}

// Every fetch of the window comes through here: the one place that says whether a document belongs in the history.
// A fetch that failed never gets here; a document whose kinds came back in part should be refused here too, once
// the stats client tells so.
void HistoryTab::Keep(const QString &text, int flags) {
    Services &services = m_services.services;
    // The document is stamped with the present time in whole seconds. The user's recording option
    // is passed along and not tested here.
    services.history.Record(ServiceName(), text, QDateTime::currentSecsSinceEpoch(),
                            services.settings.Options().historyRecord, flags);
}

// Runs after a document was recorded: updates the player list, then finds the pair of documents to
// compare, tells the overview if the player is the one shown, and announces promotions and awards
// found by an hourly refresh. It stops early when there is no previous snapshot or nobody to tell.
void HistoryTab::Recorded(const HistoryRecorded &recorded) {
    // A hidden page just keeps the mark, and showEvent does the reading later.
    m_playersStale = true;
    if (isVisible())
        RefreshPlayers();
    if (recorded.previousText.isEmpty())
        return;
    StatsDocument before;
    StatsDocument after;
    if (!before.Load(recorded.previousText))
        return;
    const Services &services = m_services.services;
    // The flag alone is not enough: the window may have moved on to another player by the time the
    // record comes back, so the pid is compared as well.
    const bool shown =
        (recorded.flags & kShownFlag) && GetStatValue(services.current, piInfos, u"pid"_s) == recorded.pid;
    if (shown) {
        after = services.current;
    } else if (!(recorded.flags & kHourlyFlag)) {
        // Neither shown nor from the hourly refresh, so no one would see the comparison.
        return;
    } else {
        // A squad member: the snapshot just recorded is the one after.
        if (!OpenReader())
            return;
        // The signal carries the previous text but not the new one here, so the new one is read
        // back by its service, pid and time.
        if (!after.Load(m_reader->SnapshotText(recorded.service, recorded.pid, recorded.time)))
            return;
    }
    const SnapshotChanges changes = CompareSnapshots(before, after);
    const QStringList lines = SnapshotChangesText(changes, services.catalogue);
    if (shown) {
        m_services.overview.ShowChanges(lines.isEmpty() ? u"Nothing changed since the previous snapshot."_s
                                                        : u"Since the previous snapshot:\n"_s + lines.join(u'\n'));
    }
    if ((recorded.flags & kHourlyFlag) && services.settings.Options().historyNotify &&
        (changes.Promoted() || !changes.awards.isEmpty())) {
        QStringList news;
        // News lines are picked by their opening words, so this depends on SnapshotChangesText
        // beginning promotions and awards exactly this way. Changes of points, kills or unlocks
        // stay out of the notification.
        for (const QString &line : lines) {
            if (line.startsWith(u"Promoted"_s) || line.startsWith(u"New award"_s))
                news.append(line);
        }
        emit NotificationRequested(GetStatValue(after, piInfos, u"nick"_s), news.join(u'\n'));
    }
}

// Opens the reader on first need and keeps it for later calls. A reader that is not open is
// replaced by a new one, so an earlier failure is tried again. Callers must test the result before
// they touch m_reader.
bool HistoryTab::OpenReader() {
    if (m_reader && m_reader->IsOpen())
        return true;
    m_reader = std::make_unique<HistoryDatabase>(m_services.services.history.Path());
    return m_reader->Open(true);
}

void HistoryTab::RefreshPlayers() {
    m_playersStale = false;
    // The selection is read before the tree is cleared, since clearing deletes the rows that hold
    // it.
    const QString service = SelectedService();
    const QString pid = SelectedPid();
    const QList<HistoryPlayer> players = OpenReader() ? m_reader->Players() : QList<HistoryPlayer>();
    // Without the blocker both the clearing and the new selection would run Redraw; it is called
    // once at the end instead.
    const QSignalBlocker blocker(m_players);
    m_players->clear();
    QTreeWidgetItem *selected = nullptr;
    for (const HistoryPlayer &player : players) {
        auto *item = new QTreeWidgetItem(m_players);
        item->setText(kNickColumn, player.nickname);
        item->setText(kServiceColumn, player.service);
        item->setText(kSnapshotsColumn, QString::number(player.snapshots));
        item->setTextAlignment(kSnapshotsColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(kFirstColumn, LocalTime(player.first));
        item->setText(kLastColumn, LocalTime(player.last));
        item->setData(kNickColumn, kServiceRole, player.service);
        item->setData(kNickColumn, kPidRole, player.pid);
        item->setToolTip(kNickColumn, player.pid);
        // Selects the row of the earlier player, or the first row when none was selected. If the
        // earlier player is no longer in the database, nothing is selected and the chart comes out
        // empty.
        if ((player.service == service && player.pid == pid) || (!selected && service.isEmpty()))
            selected = item;
    }
    if (selected)
        selected->setSelected(true);
    Redraw();
}

// An empty result means that no player is selected; Redraw and ExportTo rely on that.
QString HistoryTab::SelectedService() const {
    const QList<QTreeWidgetItem *> items = m_players->selectedItems();
    return items.isEmpty() ? QString() : items.constFirst()->data(kNickColumn, kServiceRole).toString();
}

QString HistoryTab::SelectedPid() const {
    const QList<QTreeWidgetItem *> items = m_players->selectedItems();
    return items.isEmpty() ? QString() : items.constFirst()->data(kNickColumn, kPidRole).toString();
}

// A key ticked in more than one list is returned once, at its first place. This order becomes the
// column order of the values read and the order of the lines in the chart.
QStringList HistoryTab::ChosenKeys() const {
    QStringList keys;
    for (const QListWidget *list : m_valueLists) {
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem *item = list->item(row);
            const QString key = item->data(kKeyRole).toString();
            if (item->checkState() == Qt::Checked && !keys.contains(key))
                keys.append(key);
        }
    }
    return keys;
}

void HistoryTab::SetChosenKeys(const QStringList &keys) {
    for (QListWidget *list : std::as_const(m_valueLists)) {
        // Each changed tick would otherwise redraw the chart, so the lists are silenced and Redraw
        // runs once after all of them. Keys that no list holds are ignored.
        const QSignalBlocker blocker(list);
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            item->setCheckState(keys.contains(item->data(kKeyRole).toString()) ? Qt::Checked : Qt::Unchecked);
        }
    }
    Redraw();
}

// Reads the chosen keys of the selected player and gives the chart one line for each key. With no
// player, no key or no database the chart is emptied.
void HistoryTab::Redraw() {
    const QString service = SelectedService();
    const QString pid = SelectedPid();
    const QStringList keys = ChosenKeys();
    QList<TimeSeriesData> lines;
    if (!service.isEmpty() && !keys.isEmpty() && OpenReader()) {
        const HistorySeries series = m_reader->Values(service, pid, keys);
        const TextLookup &text = m_services.services.catalogue;
        for (int column = 0; column < keys.size(); ++column) {
            TimeSeriesData line;
            const QString name = StatDisplayName(keys.at(column), text);
            line.title = name.isEmpty() ? keys.at(column) : name;
            line.points.reserve(series.times.size());
            for (qsizetype row = 0; row < series.times.size(); ++row) {
                // Columns stand in the order of the keys asked for, so the same index serves both.
                const QString &value = series.rows.at(row).at(column);
                bool ok = false;
                const double number = value.toDouble(&ok);
                // Empty or non-numeric values give no point, and the line then joins the points on
                // either side. Stored seconds become the milliseconds the time axis uses:
                // 1,700,000,000 becomes 1,700,000,000,000.
                if (ok)
                    line.points.append(QPointF(double(series.times.at(row)) * 1000.0, number));
            }
            lines.append(line);
        }
    }
    m_chart->SetSeries(lines);
    // SetSeries ends by showing everything, so the chosen range has to be set again after it.
    ShowRange(m_range);
    m_exportButton->setEnabled(!lines.isEmpty());
    m_reopenButton->setEnabled(!service.isEmpty());
    emit Charted();
}

void HistoryTab::ShowRange(Range range) {
    m_range = range;
    if (QAbstractButton *button = m_ranges->button(int(range)))
        button->setChecked(true);
    if (range == Range::All) {
        m_chart->ShowAll();
        return;
    }
    const std::optional<HistoryPlayer> player =
        OpenReader() ? m_reader->Player(SelectedService(), SelectedPid()) : std::nullopt;
    // The range ends at the player's last snapshot and not at the present, so someone last
    // recorded a year ago still has a filled 30-day view. Without a player it ends now.
    const qint64 last = player ? player->last * 1000 : QDateTime::currentMSecsSinceEpoch();
    m_chart->ShowRange(last - (range == Range::LastMonth ? 30 : 365) * kDayMs, last);
}

// Returns false both when there is nothing to export and when writing fails.
bool HistoryTab::ExportTo(const QString &path) {
    if (!OpenReader() || SelectedService().isEmpty() || ChosenKeys().isEmpty())
        return false;
    qint64 since = std::numeric_limits<qint64>::min();
    qint64 until = std::numeric_limits<qint64>::max();
    // The bounds come from the axis and not from the button, so zooming or panning within a month
    // or year changes what is exported. With All the bounds stay open.
    if (m_range != Range::All) {
        since = m_chart->TimeAxis()->min().toSecsSinceEpoch();
        until = m_chart->TimeAxis()->max().toSecsSinceEpoch();
    }
    const HistorySeries series = m_reader->Values(SelectedService(), SelectedPid(), ChosenKeys(), since, until);
    // QSaveFile replaces the target at commit, so a failed write leaves an existing file as it
    // was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(HistorySeriesCsv(series).toUtf8()) >= 0 && file.commit();
}

void HistoryTab::ReopenSnapshot(qint64 time) {
    if (time < 0 || !OpenReader())
        return;
    // Chart points were made as seconds times 1000, so the division gives back the exact second
    // the snapshot is stored under.
    const QString text = m_reader->SnapshotText(SelectedService(), SelectedPid(), time / 1000);
    if (!text.isEmpty())
        m_services.fetch.LoadStatsText(text);
}

void HistoryTab::ImportFiles(const QStringList &paths) {
    // The button is disabled during an import, but files can still be dropped on the page; such a
    // second request is ignored.
    if (m_import->isRunning())
        return;
    m_importButton->setEnabled(false);
    // Path and service are read here and captured by value, so the worker never touches the page
    // or its services.
    const QString path = m_services.services.history.Path();
    const QString service = ServiceName();
    m_import->setFuture(QtConcurrent::run([path, service, paths] {
        // The worker opens a database object of its own and leaves m_reader to the window's
        // thread.
        HistoryDatabase database(path);
        if (!database.Open()) {
            HistoryImportResult failed;
            failed.failed = true;
            failed.error = database.Error();
            return failed;
        }
        // A database that opens but cannot be written would take no snapshot, so it is reported as
        // a failed import with its reason.
        if (database.IsReadOnly()) {
            HistoryImportResult failed;
            failed.failed = true;
            failed.error = database.ReadOnlyReason();
            return failed;
        }
        // Folders are expanded on the worker too, so a large tree does not hold up the window.
        return ImportStatsFiles(database, service, ExpandStatsFilePaths(paths));
    }));
}

void HistoryTab::ImportDone() {
    m_importButton->setEnabled(true);
    const HistoryImportResult result = m_import->result();
    // Runs after a failed import as well. Unlike Recorded, it reads the players even if the page
    // is hidden.
    RefreshPlayers();
    QStringList problems;
    if (result.failed)
        problems.append(result.error);
    for (const auto &[file, reason] : result.skipped)
        problems.append(QDir::toNativeSeparators(file) + u": "_s + reason);
    // The warning is cut to ten lines, as a folder can hold many files that are skipped.
    if (!problems.isEmpty())
        m_services.messages.Warn(window(), problems.mid(0, 10).join(u'\n'));
    emit ImportFinished(result.added);
}

void HistoryTab::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The lists' wishes would leave the chart the smaller part: it gets three fifths when the page first shows.
    if (!std::exchange(m_splitterSized, true)) {
        // The chart takes the rounding remainder: a height of 501 is split into 200 and 301.
        const int height = m_splitter->height();
        m_splitter->setSizes({height * 2 / 5, height - height * 2 / 5});
    }
    // The keys by the names the page reads them with; the catalogue is loaded after the page is built.
    const TextLookup &text = m_services.services.catalogue;
    for (QListWidget *list : std::as_const(m_valueLists)) {
        // A new text also counts as a changed item, and would redraw the chart for each row.
        const QSignalBlocker blocker(list);
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            const QString key = item->data(kKeyRole).toString();
            const QString name = StatDisplayName(key, text);
            item->setText(name.isEmpty() ? key : name);
        }
    }
    // True at the first showing, so this is where the players are first read and the chart first
    // filled.
    if (m_playersStale)
        RefreshPlayers();
}

void HistoryTab::dragEnterEvent(QDragEnterEvent *event) {
    // Qt delivers a drop only if the drag was accepted here. Whether the URLs are local files is
    // tested in dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void HistoryTab::dropEvent(QDropEvent *event) {
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        // Web links and other URLs without a local path are left out; a drop of nothing else is
        // not accepted.
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    ImportFiles(paths);
}
