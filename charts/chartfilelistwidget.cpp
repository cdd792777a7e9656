/*
 * Filters drags down to local files and passes a drop on as a signal. The drag handlers and the
 * drop handler ask DroppedFiles the same question, so a drag that was refused on entry is refused
 * on the drop too. No handler adds rows: that is left to whoever receives FilesDropped.
 */
#include "charts/chartfilelistwidget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

ChartFileListWidget::ChartFileListWidget(QWidget *parent)
    : QTreeWidget(parent) {
    // Rows are arranged with the move buttons; only files from outside are dropped here.
    setDragDropMode(QAbstractItemView::DropOnly);
    setAcceptDrops(true);
}

QStringList ChartFileListWidget::DroppedFiles(const QMimeData *data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        // Other URLs are skipped one by one, so a drag of two files and a web link yields two
        // paths.
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

void ChartFileListWidget::dragEnterEvent(QDragEnterEvent *event) {
    if (DroppedFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void ChartFileListWidget::dragMoveEvent(QDragMoveEvent *event) {
    if (DroppedFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void ChartFileListWidget::dropEvent(QDropEvent *event) {
    const QStringList paths = DroppedFiles(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit FilesDropped(paths, event->position().toPoint());
}
