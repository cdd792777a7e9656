#pragma once

#include "presentation/detailviews.h"
#include "presentation/presentationservices.h"
#include "presentation/tablerows.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

class PieChartWidget;
class QGroupBox;
class QHBoxLayout;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class StatsDocument;

// The second page, "BFHQ_2" (tsStatistics): the five two-column lists (player statistics with its pie chart, top
// opponent, top victim, teamwork, combat) beside the army, map, weapon, kit, vehicle and expansion tables, each
// with a values page and a pie chart page. Rows open detail views on the first page, the opponent and victim rows
// fetch that player, hovered rows show their caption and thumbnail: the page asks for these through its signals.
class StatsTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatsTab)

public:
    explicit StatsTab(QWidget *parent = nullptr);

    /// The sounds of the page's clicks and the number formats its sorting reads; the main window binds its own.
    void Bind(const PresentationServices &services);

    // The fill is split so that ShowStats can put the overview's pieces between: lists, (most played), army table,
    // (most played army, soldier), the other tables. Every piece rebuilds all it shows.

    /// Player statistics with its chart, opponent, victim, teamwork and combat.
    void FillLists(const StatsDocument &document, const PresentationServices &services);
    /// The army table and its chart. Returns the most played army, which the army page keeps as its tag.
    int FillArmyTable(const StatsDocument &document, const PresentationServices &services);
    /// The map, weapon, kit, vehicle and expansion tables with their charts.
    void FillTables(const StatsDocument &document, const PresentationServices &services);

    /// The most played army as the last army fill found it; -1 before the first.
    int MostPlayedArmy() const;

    QTreeWidget *Table(StatsTableId table) const;
    PieChartWidget *Chart(StatsTableId table) const;

signals:
    /// A table row, a teamwork row: the detail view on the first page.
    void DetailRequested(const DetailRequest &request);
    /// The single row of the opponent or victim list was clicked: fetch that player. `pid` is empty when the
    /// service gave none.
    void OtherPlayerRequested(const QString &nick, const QString &pid);
    /// The pointer is over a row of a statistics list: its caption for the status bar, and the thumbnail resource
    /// to show beside the pointer (empty for none), clear of the row (`globalRow`).
    void RowHovered(const QString &caption, const QString &thumbnail, const QPoint &globalPosition,
                    const QRect &globalRow);
    /// A mouse button went down or up in a list: the thumbnail goes.
    void ThumbnailDismissed();
    /// A sound could not be extracted from the game's archive.
    void SoundFailed(const QString &message);
    /// A picture of a list did not decode: the status bar text.
    void StatusText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TableControls {
        QTabWidget *pages = nullptr;
        QTreeWidget *list = nullptr;
        PieChartWidget *chart = nullptr;
    };

    QGroupBox *BuildPlayerStatsBox(const QList<QImage> &icons);
    QTabWidget *BuildTablePages(const QString &name, const QList<StatsTableId> &tables);
    void ConnectList(QTreeWidget *list);
    void FillTable(StatsTableId table, const StatsDocument &document, const PresentationServices &services);
    void SwitchPlayerStats();
    void PlaySound(SoundEvent event);
    void ApplyColumnWidths(StatsTableId table);
    void HoverList(QTreeWidget *list, const QPoint &position);
    void ClickList(QTreeWidget *list, QTreeWidgetItem *item);
    std::optional<StatsTableId> TableOf(const QObject *list) const;

    QList<QIcon> m_icons;
    QHBoxLayout *m_lists = nullptr; // the player statistics, teamwork and combat boxes
    QTreeWidget *m_playerStats = nullptr;
    PieChartWidget *m_playerStatsChart = nullptr;
    QGroupBox *m_playerStatsBox = nullptr;
    QTreeWidget *m_opponent = nullptr;
    QTreeWidget *m_victim = nullptr;
    QTreeWidget *m_teamwork = nullptr;
    QTreeWidget *m_combat = nullptr;
    QWidget *m_armyPage = nullptr; // tsBFHQ_2_armystats, whose tag is the most played army
    QList<TableControls> m_tables; // by StatsTableId
    std::optional<PresentationServices> m_services;
};
