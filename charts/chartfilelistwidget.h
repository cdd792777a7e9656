#pragma once

#include <QStringList>
#include <QTreeWidget>

class QDropEvent;

/// The chart file list (lvFilesToChart): a list that takes files dragged from a file manager, which arrive as
/// file URLs, and hands their local paths on in the order the drag carries them.
class ChartFileListWidget final : public QTreeWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartFileListWidget)

public:
    explicit ChartFileListWidget(QWidget *parent = nullptr);

    /// The local files of a drag's data, in order; empty when it carries none.
    static QStringList DroppedFiles(const QMimeData *data);

signals:
    /// Files were dropped at `position`, in the list's viewport coordinates.
    void FilesDropped(const QStringList &paths, const QPoint &position);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
