/*
 * Runs the squad page: a roster edited on the left, and a scoreboard on the right that compares
 * the members fetched for it. Each change to the roster's rows is written back to the settings,
 * and generation reads the members from there rather than from the list. Looking up a player and
 * generating both hold the shared busy gate, whose changes enable or disable the buttons. Two
 * flags tie the PID and nickname fields together: one says which field a lookup starts from, the
 * other stops the fields from clearing each other.
 */
#include "squad/squadtab.h"

#include "base/httpclient.h"
#include "base/replywait.h"
#include "base/services.h"
#include "base/settings.h"
#include "base/toolicons.h"
#include "gamedata/localizationcatalogue.h"
#include "gamedata/localizeform.h"
#include "presentation/tablesortwidget.h"
#include "presentation/twocolumndelegate.h"
#include "presentation/valueformats.h"
#include "profile/notices.h"
#include "squad/squadcells.h"
#include "squad/squadscoreboarddelegate.h"
#include "stats/playersearchdialog.h"
#include "stats/statsclient.h"
#include "widgets/listrows.h"
#include "widgets/namedwidget.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kEmptyScoreboardText =
    u"Add players by PID or nickname beside, then generate the scoreboard to compare them here."_s;

constexpr int kLabelColumnWidth = 230;
constexpr int kWidestLabelColumn = 260;
constexpr int kRosterBoxWidth = 300;
constexpr int kMemberColumnWidth = 110;
constexpr int kHeaderMargin = 26; // the section's padding and the sort arrow
constexpr int kRosterPidWidth = 80;
const QString kUnknownNickname = u"Unknown"_s;

QToolButton *MakeToolButton(QWidget *parent, const QString &name, const QString &hint, ToolGlyph glyph) {
    return NamedToolButton(parent, name, hint, ToolIcon(glyph));
}

} // namespace

SquadTab::SquadTab(SquadServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_generator(new SquadGenerator(m_services.progress, m_services.notices, this)) {
    setObjectName(u"tsSquad"_s);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    // The scoreboard takes whatever width the window has: ten members rarely fit.
    layout->addWidget(BuildRosterBox(), 0);
    layout->addWidget(BuildScoreboardBox(), 1);

    // The order matters: Connect and the two calls after it use the widgets that both boxes have
    // just created.
    Connect();
    ClearScoreboard();
    UpdateSquadButtons();
}

QWidget *SquadTab::BuildRosterBox() {
    QGroupBox *box = NamedGroupBox(this, u"gbSquadMembers"_s, u"HEADER_players"_s);
    box->setFixedWidth(kRosterBoxWidth);
    auto *pidLabel = NamedWidget<QLabel>(box, u"lblSquadPID"_s);
    pidLabel->setText(u"PID :"_s);
    auto *nickLabel = NamedWidget<QLabel>(box, u"lblSquadNickname"_s);
    nickLabel->setText(u"BFHQ_3_profilename"_s);
    m_pid = NamedWidget<QLineEdit>(box, u"edSquadPID"_s);
    m_nick = NamedWidget<QLineEdit>(box, u"edSquadNickname"_s);
    // "PID :" is shown as written; an edit field's label would be capitalised by the translation.
    m_pid->setAccessibleName(u"PID"_s);
    nickLabel->setBuddy(m_nick);
    // Both fields report to eventFilter, which notes the one last used.
    m_pid->installEventFilter(this);
    m_nick->installEventFilter(this);

    m_search = MakeToolButton(box, u"bbtnSquadSearchMember"_s, u"Search for a player"_s, ToolGlyph::Search);
    m_add = MakeToolButton(box, u"bbtnSquadAddPlayer"_s, u"Add the player to the squad"_s, ToolGlyph::Add);

    m_roster = NamedWidget<QTreeWidget>(box, u"lvSquadMembers"_s);
    m_roster->setColumnCount(2);
    m_roster->setHeaderLabels({u"PID"_s, u"BFHQ_3_profilename"_s});
    m_roster->setRootIsDecorated(false);
    m_roster->setIndentation(0);
    m_roster->setUniformRowHeights(true);
    // Several rows can be removed at once, but moving up or down acts on the first selected row
    // only.
    m_roster->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_roster->header()->setStretchLastSection(true);
    m_roster->header()->resizeSection(0, kRosterPidWidth);

    m_up = MakeToolButton(box, u"bbtnSquadMemberUp"_s, u"Move the player up"_s, ToolGlyph::Up);
    m_down = MakeToolButton(box, u"bbtnSquadMemberDown"_s, u"Move the player down"_s, ToolGlyph::Down);
    m_remove = MakeToolButton(box, u"bbtnSquadMembersRemove"_s, u"Remove the selected players"_s, ToolGlyph::Remove);
    m_removeAll = MakeToolButton(box, u"bbtnSquadMembersRemoveAll"_s, u"Remove every player"_s, ToolGlyph::Clear);
    m_generate = MakeToolButton(box, u"bbtnSquadMembersGenerate"_s, u"Fetch the squad and fill the scoreboard"_s,
                                ToolGlyph::Fetch);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(4);
    fields->addWidget(pidLabel, 0, 0);
    fields->addWidget(m_pid, 0, 1);
    fields->addWidget(m_search, 0, 2);
    fields->addWidget(nickLabel, 1, 0);
    fields->addWidget(m_nick, 1, 1);
    fields->addWidget(m_add, 1, 2);
    fields->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (QToolButton *button : {m_up, m_down, m_remove, m_removeAll})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_generate);

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(fields);
    layout->addWidget(m_roster, 1);
    layout->addLayout(buttons);
    return box;
}

QWidget *SquadTab::BuildScoreboardBox() {
    QGroupBox *box = NamedGroupBox(this, u"gbSquadMembersScores"_s, u"HEADER_scoreboard"_s);
    m_scoreboard = NamedWidget<QTreeWidget>(box, u"lvSquadMembersScores"_s);
    m_scoreboard->setRootIsDecorated(false);
    m_scoreboard->setIndentation(0);
    m_scoreboard->setUniformRowHeights(true);
    m_scoreboard->setItemsExpandable(false);
    m_scoreboard->setSelectionMode(QAbstractItemView::NoSelection);
    m_scoreboard->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_scoreboard->setTextElideMode(Qt::ElideRight);
    m_scoreboard->header()->setStretchLastSection(false);
    m_scoreboard->header()->setSectionResizeMode(QHeaderView::Interactive);
    // A view does not take ownership of its delegate, so the scoreboard is made its parent and
    // deletes it.
    m_scoreboard->setItemDelegate(new SquadScoreboardDelegate(kShownTextRole, kPictureRole, m_scoreboard));

    // What to do, while there is nothing to compare yet.
    m_emptyHint = NamedWidget<QLabel>(box, u"lblSquadEmpty"_s);
    m_emptyHint->setText(kEmptyScoreboardText);
    m_emptyHint->setWordWrap(true);

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_emptyHint);
    layout->addWidget(m_scoreboard, 1);
    return box;
}

void SquadTab::Connect() {
    connect(&m_services.services.busy, &BusyGate::BusyChanged, this, &SquadTab::UpdateSquadButtons);
    connect(m_pid, &QLineEdit::textChanged, this, [this] { EditChanged(SquadEdit::Pid); });
    connect(m_nick, &QLineEdit::textChanged, this, [this] { EditChanged(SquadEdit::Nickname); });
    for (QLineEdit *field : {m_pid, m_nick}) {
        // Return in a field arrives whatever state the button is in, so the button's enabled state
        // is asked first; it already covers a busy gate and two empty fields.
        connect(field, &QLineEdit::returnPressed, this, [this] {
            if (m_add->isEnabled())
                AddPlayer();
        });
    }
    connect(m_search, &QToolButton::clicked, this, &SquadTab::SearchMember);
    connect(m_add, &QToolButton::clicked, this, &SquadTab::AddPlayer);
    connect(m_up, &QToolButton::clicked, this, [this] { MoveMember(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { MoveMember(1); });
    connect(m_remove, &QToolButton::clicked, this, &SquadTab::RemoveMembers);
    connect(m_removeAll, &QToolButton::clicked, this, &SquadTab::RemoveAllMembers);
    connect(m_generate, &QToolButton::clicked, this, &SquadTab::GenerateSquad);
    connect(m_roster, &QTreeWidget::itemSelectionChanged, this, &SquadTab::UpdateSquadButtons);

    const ValueFormats &formats = m_services.services.formats;
    InstallTableSort(m_roster, {ColumnKind::Number, ColumnKind::Text}, formats, [this](int) {
        // The roster is kept in the order the user sees.
        SaveRoster();
        UpdateSquadButtons();
        ColumnSorted();
    });
    // A member's column holds the service's raw values: numbers, seconds and dates sort by value, not as text.
    InstallTableSort(
        m_scoreboard, {ColumnKind::Text}, formats, [this](int) { ColumnSorted(); }, ColumnKind::Value);
}

void SquadTab::ColumnSorted() {
    m_services.notices.ShowSoundError(m_services.services.sounds.PlayEvent(SoundEvent::ColumnSort));
}

// Remembers which field the user last typed in or left, because AddPlayer looks up by that one.
// The event is only observed: the base class's answer lets it go on to the field.
bool SquadTab::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == m_pid || watched == m_nick) &&
        (event->type() == QEvent::FocusOut || event->type() == QEvent::KeyPress))
        m_activeEdit = watched == m_pid ? SquadEdit::Pid : SquadEdit::Nickname;
    return QWidget::eventFilter(watched, event);
}

// Runs for changes made by the user and by code. Clearing the other field emits its textChanged at
// once and comes back in here; with the lock set, that nested call clears nothing. Without the
// lock it would wipe the text being typed.
void SquadTab::EditChanged(SquadEdit edit) {
    if (m_editsLocked) {
        m_activeEdit = SquadEdit::Pid;
    } else {
        // Typing in one field makes the other one's text stale.
        m_editsLocked = true;
        (edit == SquadEdit::Pid ? m_nick : m_pid)->clear();
        m_editsLocked = false;
        // Has to follow the clearing: when a nickname is typed over a filled PID, the nested call
        // has just set the active field to Pid, and this line puts Nickname back.
        m_activeEdit = edit;
    }
    UpdateSquadButtons();
}

// Fills both fields together. The lock keeps the second setText from clearing what the first one
// wrote. A text that really changes also makes the PID the active field, through EditChanged.
void SquadTab::WriteFields(const QString &pid, const QString &nick) {
    m_editsLocked = true;
    m_pid->setText(pid);
    m_nick->setText(nick);
    m_editsLocked = false;
}

// Copies the settings into the list, the opposite direction to SaveRoster, so nothing is saved
// here.
void SquadTab::ShowRoster() {
    m_roster->clear();
    for (const TPIDNick &member : m_services.services.settings.Squad().Members())
        new QTreeWidgetItem(m_roster, {member.PID, member.Nick});
    UpdateSquadButtons();
}

// Rewrites the stored roster from the visible rows, top to bottom. Any code that adds, removes or
// reorders rows has to call this afterwards, or the next generation works with the old members.
void SquadTab::SaveRoster() {
    SquadRoster &roster = m_services.services.settings.Squad();
    roster.Clear();
    for (int row = 0; row < m_roster->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = m_roster->topLevelItem(row);
        roster.Append({item->text(0), item->text(1)});
    }
}

void SquadTab::UpdateSquadButtons() {
    const int count = m_roster->topLevelItemCount();
    // A negative row means that nothing is selected, which disables moving and removing. With a
    // single member selected, row is 0 and count is 1, so both arrows stay disabled.
    const int row = FirstSelectedRow(m_roster);
    // What asks the service waits while anything else does.
    const bool idle = !m_services.services.busy.IsBusy();
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row < count - 1);
    m_remove->setEnabled(row >= 0);
    m_removeAll->setEnabled(count > 0);
    m_generate->setEnabled(idle && count > 0);
    m_search->setEnabled(idle);
    m_add->setEnabled(idle && (!m_pid->text().isEmpty() || !m_nick->text().isEmpty()));
}

void SquadTab::AddPlayer() {
    // The gate is held until this method returns, whichever way it leaves. If something else
    // already holds it, the click is dropped.
    const std::optional<BusyGate::Scope> busy = m_services.services.busy.TryEnter();
    if (!busy)
        return;
    Services &services = m_services.services;
    TBF2 client(services.stats.Config());
    client.SetProxy(ProxyFromSettings(services.settings.Proxy()));

    // Only looked up, never fetched: the lookup by nickname gives the nickname as the service writes it too.
    QString pid = m_pid->text().trimmed();
    QString nick = kUnknownNickname;
    bool found = false;
    // The two branches fill opposite gaps: a nickname is used to find the PID, a PID to find the
    // nickname. Text is trimmed first, so a field of blanks counts as empty and asks the service
    // nothing.
    if (m_activeEdit == SquadEdit::Nickname) {
        nick = m_nick->text().trimmed();
        found = !nick.isEmpty() && client.LookupPID(nick, pid);
        // The variable began as the text of the PID field, and that must not be paired with a
        // nickname nobody was found for.
        if (!found)
            pid.clear();
    } else if (!pid.isEmpty()) {
        found = client.LookupNickname(pid, nick);
    }
    // A service that failed says nothing about the player: the fields stay as typed, and nobody is added.
    if (!found && client.LastFailure().IsFailure()) {
        m_services.notices.Warn(ServiceFailedMessage(client.LastFailure()));
        return;
    }
    // A PID the service does not know is still added: "123" becomes the member "123" with the
    // nickname "Unknown". A nickname without a match leaves the PID empty, so the check below adds
    // nobody.
    WriteFields(pid, found ? nick : kUnknownNickname);
    if (!m_pid->text().isEmpty() && !m_nick->text().isEmpty())
        AppendMember({m_pid->text(), m_nick->text()});
}

void SquadTab::AppendMember(const TPIDNick &member) {
    new QTreeWidgetItem(m_roster, {member.PID, member.Nick});
    SaveRoster();
    UpdateSquadButtons();
}

void SquadTab::SearchMember() {
    if (!m_services.services.busy.CanEnter())
        return;
    TfrmSearchNicknames dialog(m_services.services.stats.Config(), this);
    LocalizeForm(&dialog, m_services.services.catalogue,
                 m_services.arrowCursor ? m_services.arrowCursor() : QCursor(Qt::ArrowCursor));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::optional<PlayerSearchChoice> chosen = dialog.ChosenPlayer();
    if (!chosen)
        return;
    WriteFields(chosen->pid, chosen->nick);
    // Set explicitly, since setText emits nothing when the text is unchanged, and the active field
    // could then still be Nickname. The next AddPlayer thus looks the chosen player up by PID.
    m_activeEdit = SquadEdit::Pid;
    UpdateSquadButtons();
}

void SquadTab::MoveMember(int step) {
    const int row = FirstSelectedRow(m_roster);
    // A move that is refused leaves before saving, so the stored roster is rewritten only after a
    // real change.
    if (!MoveRow(m_roster, row, row + step))
        return;
    SaveRoster();
    UpdateSquadButtons();
    m_roster->setFocus();
}

void SquadTab::RemoveMembers() {
    DeleteRows(m_roster, SelectedRows(m_roster));
    SaveRoster();
    UpdateSquadButtons();
}

void SquadTab::RemoveAllMembers() {
    m_roster->clear();
    SaveRoster();
    UpdateSquadButtons();
}

// Returns the table to its caption column and shows the hint. It runs at start, for an empty
// roster, and just before a new result is filled in; a failed fetch does not come here.
void SquadTab::ClearScoreboard() {
    m_scoreboard->clear();
    m_emptyHint->show();
    // The rows come back in their fill order: no column is sorted any more.
    m_scoreboard->header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Drops the columns of the previous squad's members; GenerateSquad adds as many as the new
    // squad has.
    m_scoreboard->setColumnCount(1);
    QTreeWidgetItem *header = m_scoreboard->headerItem();
    header->setText(0, m_services.services.catalogue.LocalizedTextCapitalized(u"BFHQ_2"_s));
    header->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    m_scoreboard->header()->resizeSection(0, kLabelColumnWidth);
}

void SquadTab::GenerateSquad() {
    std::optional<BusyGate::Scope> busy = m_services.services.busy.TryEnter();
    if (!busy)
        return;
    // The gate is released before the signal, so that whoever receives it can enter the gate. This
    // guard is created first and therefore runs last: the loading panel comes down, then the gate
    // opens, then the signal goes out. It is emitted on every path from here on, including an
    // empty roster and a failed fetch.
    const auto done = qScopeGuard([this, &busy] {
        busy.reset();
        emit SquadGenerated();
    });

    // The roster as it is now: the user may rearrange it while the members are fetched.
    const QList<TPIDNick> members = m_services.services.settings.Squad().Members();
    if (members.isEmpty()) {
        ClearScoreboard();
        return;
    }

    Services &services = m_services.services;
    const SquadFetch fetched =
        m_generator->Fetch(members, services.stats.Config(), ProxyFromSettings(services.settings.Proxy()));
    // Covers the remaining way out: the panel stays up while the table is filled and the members
    // are published, and comes down when the method ends.
    auto finish = qScopeGuard([this] { m_generator->Finish(); });
    // A service that failed says nothing about the players: the scoreboard keeps what it showed, and the user is
    // told why, as after a failed fetch (unless the window is closing).
    if (fetched.failure.IsFailure()) {
        // Finishing by hand takes the panel down before the warning appears. Left to the guard, it
        // would stay up until the warning had returned. Dismissing the guard prevents a second
        // call.
        finish.dismiss();
        m_generator->Finish();
        if (!NetworkWaitsCancelled())
            m_services.notices.Warn(ServiceFailedMessage(fetched.failure));
        return;
    }
    emit MembersFetched(fetched.texts);

    ClearScoreboard();
    // The columns must exist before they are sized. Column 0 holds the captions, so member 0 is in
    // column 1, here and in FillScoreboard.
    m_scoreboard->setColumnCount(1 + int(members.size()));
    QTreeWidgetItem *header = m_scoreboard->headerItem();
    for (int member = 0; member < members.size(); ++member) {
        header->setText(member + 1, members.at(member).Nick);
        header->setTextAlignment(member + 1, Qt::AlignRight | Qt::AlignVCenter);
        m_scoreboard->header()->resizeSection(member + 1, kMemberColumnWidth);
    }
    // Filled before publishing, so the user's table is complete even when an upload fails.
    FillScoreboard(fetched.board);
    const FtpSettings &ftp = services.settings.Ftp();
    if (ftp.active)
        m_generator->Publish(fetched, services.publishing, ftp);
}

// Goes over the rows twice, because whether a caption is shared is known only once all of them
// have been counted. The items are built outside the widget and added together at the end.
void SquadTab::FillScoreboard(const SquadScoreboard &board) {
    const Services &services = m_services.services;
    const SquadCellContext context{services.catalogue, services.formats, QLocale::system()};
    // Several values share a caption ("Top victim" for its name, rank, kills and PID): those rows also show their
    // own name.
    QList<SquadRowView> views;
    QHash<QString, int> captions;
    views.reserve(board.rows.size());
    for (const SquadScoreRow &row : board.rows) {
        views.append(SquadRow(row.name, services.catalogue));
        ++captions[views.constLast().label];
    }
    QList<QTreeWidgetItem *> items;
    items.reserve(board.rows.size());
    for (qsizetype r = 0; r < board.rows.size(); ++r) {
        const SquadScoreRow &row = board.rows.at(r);
        // A copy, so that the suffix added below does not alter the counted labels. If two rows
        // are both captioned "Top victim", the count is 2 and each gets its own name in brackets.
        SquadRowView view = views.at(r);
        if (captions.value(view.label) > 1)
            view.label += u" ("_s + row.name + u')';
        auto *item = new QTreeWidgetItem;
        item->setText(0, view.label);
        item->setToolTip(0, view.label); // a long one is cut
        item->setData(0, kRowNameRole, row.name);
        // Collects the caption and then what each member's cell says, so that the accessible text
        // of the first column covers the whole row.
        QStringList painted{view.label};
        for (int member = 0; member < board.members; ++member) {
            const int column = member + 1;
            // Relies on every row having one value per member, which BuildSquadScoreboard ensures
            // by creating rows at full width.
            const QString &value = row.values.at(member);
            const SquadCellView cell = SquadCell(row.name, view.kind, value, context);
            // The display text keeps the raw value, which is what sorting needs, while the
            // delegate paints the formatted text from its own role. Putting the formatted text
            // here would change the sort order.
            item->setText(column, value);
            item->setData(column, kShownTextRole, cell.text);
            if (!cell.picture.isNull())
                item->setData(column, kPictureRole, QPixmap::fromImage(cell.picture));
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
            // A picture reads as the value it stands for.
            const QString heard = cell.picture.isNull() ? cell.text : value;
            SetAccessibleTexts(item, column, {heard});
            painted << heard;
        }
        SetAccessibleTexts(item, 0, painted);
        items.append(item);
    }
    // Repainting is held back until the rows are in and the columns have their widths, so the
    // intermediate states are not drawn.
    m_scoreboard->setUpdatesEnabled(false);
    m_scoreboard->addTopLevelItems(items);
    m_emptyHint->setVisible(items.isEmpty());
    FitScoreboardColumns();
    m_scoreboard->setUpdatesEnabled(true);
}

// The columns grow to what they show (a date and time, a long nickname), never below their starting widths.
void SquadTab::FitScoreboardColumns() {
    const QFontMetrics cells(m_scoreboard->font());
    QFont bold = m_scoreboard->header()->font();
    bold.setBold(true);
    const QFontMetrics captions(bold);
    QTreeWidgetItem *header = m_scoreboard->headerItem();
    for (int column = 0; column < m_scoreboard->columnCount(); ++column) {
        // Member columns are measured by the text the delegate paints, not by the raw value in the
        // display text, which may be longer or shorter.
        const int role = column == 0 ? int(Qt::DisplayRole) : kShownTextRole;
        int widest = captions.horizontalAdvance(header->text(column)) + kHeaderMargin;
        for (int row = 0; row < m_scoreboard->topLevelItemCount(); ++row) {
            const QString text = m_scoreboard->topLevelItem(row)->data(column, role).toString();
            // Adds 12 pixels, more than the delegate takes off: 9 for a caption (3 left, 6 right)
            // and 6 for a member's text. A text that sets the width is therefore not elided.
            widest = std::max(widest, cells.horizontalAdvance(text) + 2 * SquadScoreboardDelegate::kCaptionRightMargin);
        }
        // The caption column stays between 230 and 260, so a need of 300 gives 260 and the tooltip
        // shows the rest. Member columns have no upper limit: a need of 90 gives 110, and one of
        // 150 gives 150.
        const int width = column == 0 ? std::clamp(widest, kLabelColumnWidth, kWidestLabelColumn)
                                      : std::max(widest, kMemberColumnWidth);
        m_scoreboard->header()->resizeSection(column, width);
    }
}
