#pragma once

#include "gamedata/anicursor.h"

#include <QCursor>
#include <QObject>

#include <optional>

class QCoreApplication;

/// The game's four cursors, each present only when its file was there and readable.
struct GameCursors {
    std::optional<CursorImage> arrow; ///< stands for the arrow and the default cursor
    std::optional<CursorImage> busy;  ///< stands for the hourglass (Qt::WaitCursor)
    std::optional<CursorImage> wait;  ///< stands for the arrow with hourglass (Qt::BusyCursor)
    std::optional<CursorImage> text;  ///< stands for the text-insertion cursor (Qt::IBeamCursor)

    /// Reads the cursor files of the game installed in `installDir`; nothing with an empty folder.
    static GameCursors Load(const QString &installDir);

    bool IsEmpty() const { return !arrow && !busy && !wait && !text; }

    /// The game's picture standing for `shape`, if it has one.
    const std::optional<CursorImage> &ImageFor(Qt::CursorShape shape) const;

    /// The game's cursor for `shape`, else the system's; needs a GUI application.
    QCursor Cursor(Qt::CursorShape shape) const;
};

/// Gives every widget the game's cursor in place of the arrow, hourglass, arrow-with-hourglass and text cursors.
/// Qt cannot replace the system's cursor shapes, so the filter watches widgets being polished and their cursor
/// changes, and swaps a standard shape for the game's picture through the widgets' "cursor" property.
class GameCursorFilter final : public QObject {
    Q_OBJECT
public:
    GameCursorFilter(const GameCursors &cursors, QObject *parent);
    Q_DISABLE_COPY_MOVE(GameCursorFilter)

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<QCursor> m_arrow, m_busy, m_wait, m_text;
};

/// Installs the game's cursors application-wide as far as Qt allows it (see GameCursorFilter), replacing those of an
/// earlier call; with no cursor loaded the system's cursors come back. The filter belongs to `app`.
void InstallGameCursors(const GameCursors &cursors, QCoreApplication &app);
