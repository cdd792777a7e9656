/*
 * Loads the game's cursor files and offers their pictures in two ways: on request by shape, or
 * through an application-wide event filter that swaps the standard shapes on widgets. Pictures
 * stay QImages in GameCursors and become QCursors only in Cursor() and in the filter's
 * constructor, since pixmaps need a GUI application. A picture that did not load leaves the
 * system's cursor in place on both routes. The pairing of shapes and pictures is written out in
 * ImageFor and again in eventFilter, and the two must agree.
 */
#include "gamedata/gamecursors.h"

#include "gamedata/gameinstall.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QVariant>

namespace {

std::optional<CursorImage> LoadCursor(const QString &installDir, QStringView relativePath) {
    return ReadAniCursorFile(GameFilePath(installDir, relativePath));
}

std::optional<QCursor> ToCursor(const std::optional<CursorImage> &image) {
    if (!image)
        return std::nullopt;
    return QCursor(QPixmap::fromImage(image->image), image->hotspot.x(), image->hotspot.y());
}

} // namespace

GameCursors GameCursors::Load(const QString &installDir) {
    GameCursors cursors;
    if (installDir.isEmpty())
        return cursors;
    cursors.arrow = LoadCursor(installDir, kArrowCursorFile);
    cursors.busy = LoadCursor(installDir, kBusyCursorFile);
    cursors.wait = LoadCursor(installDir, kWaitCursorFile);
    cursors.text = LoadCursor(installDir, kTextCursorFile);
    return cursors;
}

const std::optional<CursorImage> &GameCursors::ImageFor(Qt::CursorShape shape) const {
    // Static because a reference is returned: the default case needs an object that outlives the
    // call.
    static const std::optional<CursorImage> kNone;
    switch (shape) {
    case Qt::ArrowCursor:
        return arrow;
    // The names cross here: WaitCursor takes `busy` and BusyCursor takes `wait`.
    case Qt::WaitCursor:
        return busy;
    case Qt::BusyCursor:
        return wait;
    case Qt::IBeamCursor:
        return text;
    default:
        return kNone;
    }
}

QCursor GameCursors::Cursor(Qt::CursorShape shape) const {
    return ToCursor(ImageFor(shape)).value_or(QCursor(shape));
}

GameCursorFilter::GameCursorFilter(const GameCursors &cursors, QObject *parent)
    : QObject(parent)
    , m_arrow(ToCursor(cursors.arrow))
    , m_busy(ToCursor(cursors.busy))
    , m_wait(ToCursor(cursors.wait))
    , m_text(ToCursor(cursors.text)) {}

bool GameCursorFilter::eventFilter(QObject *watched, QEvent *event) {
    // An application filter sees every event, so the cheap type test comes first. Polish catches
    // cursors a widget already has when first shown, CursorChange those set later.
    if ((event->type() != QEvent::Polish && event->type() != QEvent::CursorChange) || !watched->isWidgetType())
        return false;
    const QVariant current = watched->property("cursor");
    if (!current.canConvert<QCursor>())
        return false;
    const std::optional<QCursor> *replacement = nullptr;
    switch (current.value<QCursor>().shape()) {
    case Qt::ArrowCursor:
        replacement = &m_arrow;
        break;
    case Qt::WaitCursor:
        replacement = &m_busy;
        break;
    case Qt::BusyCursor:
        replacement = &m_wait;
        break;
    case Qt::IBeamCursor:
        replacement = &m_text;
        break;
    default:
        break;
    }
    // Setting the game's picture raises another CursorChange, which finds a bitmap cursor and stops there.
    if (replacement != nullptr && replacement->has_value())
        watched->setProperty("cursor", QVariant::fromValue(**replacement));
    return false;
}

void InstallGameCursors(const GameCursors &cursors, QCoreApplication &app) {
    // A later call replaces the earlier cursors instead of stacking another filter on every event.
    for (GameCursorFilter *earlier : app.findChildren<GameCursorFilter *>(Qt::FindDirectChildrenOnly)) {
        app.removeEventFilter(earlier);
        // Deletion is deferred because this may run while the earlier filter is still handling an
        // event; removing it above already stops further calls.
        earlier->deleteLater();
    }
    if (cursors.IsEmpty())
        return;
    app.installEventFilter(new GameCursorFilter(cursors, &app));
}
