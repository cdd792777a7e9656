#pragma once

#include "base/busygate.h"
#include "squad/squadgenerator.h"

#include <QCursor>
#include <QWidget>

#include <functional>

class Notices;
class Progress;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
struct Services;

/// The entry fields of the roster.
enum class SquadEdit { Pid, Nickname };

/// What the squad page reads and uses; the main window owns all of it.
struct SquadServices {
    Services &services;
    Progress &progress;
    Notices &notices;
    /// The cursor the search dialog is translated with (the game's arrow once installed).
    std::function<QCursor()> arrowCursor;
};

// The squad page, "HUD_TEXT_MENU_SPAWN_SQUAD_SQUAD" (tsSquad): the roster (lvSquadMembers, kept in the settings'
// squad roster) beside the scoreboard (lvSquadMembersScores), one column per member.
class SquadTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SquadTab)

public:
    explicit SquadTab(SquadServices services, QWidget *parent = nullptr);

    QTreeWidget *Roster() const { return m_roster; }
    QTreeWidget *Scoreboard() const { return m_scoreboard; }

    /// The roster list from the settings' squad roster, once the settings are loaded.
    void ShowRoster();

    /// The field a new member is looked up by.
    SquadEdit ActiveSquadEdit() const { return m_activeEdit; }
    /// Set while the program itself writes the entry fields.
    bool SquadEditsLocked() const { return m_editsLocked; }

    /// bbtnSquadAddPlayer: looks the member up by the active field and appends it when both fields then hold text.
    void AddPlayer();
    /// bbtnSquadSearchMember: the player search dialog; its choice goes into the entry fields.
    void SearchMember();
    void UpdateSquadButtons();

    /// Fetches every member together and rebuilds the scoreboard, publishing each member when FTP publishing is on.
    /// Refused while the busy gate refuses; holds it meanwhile. Emits SquadGenerated when done.
    void GenerateSquad();

    /// Role of the scoreboard's first column holding the row's flattened name.
    static constexpr int kRowNameRole = Qt::UserRole + 1;
    /// Role of a member cell holding the text drawn (empty when a picture is drawn instead).
    static constexpr int kShownTextRole = Qt::UserRole + 2;
    /// Role of a member cell holding its picture (QPixmap), if any.
    static constexpr int kPictureRole = Qt::UserRole + 3;

signals:
    void SquadGenerated();
    /// A generation fetched its members: the text of each member's document, in roster order.
    void MembersFetched(const QStringList &texts);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildRosterBox();
    QWidget *BuildScoreboardBox();
    void Connect();

    void EditChanged(SquadEdit edit);
    void WriteFields(const QString &pid, const QString &nick);
    void AppendMember(const TPIDNick &member);
    void MoveMember(int step);
    void RemoveMembers();
    void RemoveAllMembers();
    void SaveRoster();
    void ClearScoreboard();
    void FillScoreboard(const SquadScoreboard &board);
    void FitScoreboardColumns();
    void ColumnSorted();

    SquadServices m_services;
    SquadGenerator *m_generator = nullptr;
    SquadEdit m_activeEdit = SquadEdit::Pid;
    bool m_editsLocked = false;

    QLineEdit *m_pid = nullptr;
    QLineEdit *m_nick = nullptr;
    QToolButton *m_search = nullptr;
    QToolButton *m_add = nullptr;
    QTreeWidget *m_roster = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    QToolButton *m_remove = nullptr;
    QToolButton *m_removeAll = nullptr;
    QToolButton *m_generate = nullptr;
    QTreeWidget *m_scoreboard = nullptr;
    QLabel *m_emptyHint = nullptr;
};
