#pragma once

#include "presentation/detailviews.h"
#include "presentation/presentationservices.h"

#include <QString>
#include <QWidget>

#include <optional>

class PictureWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTreeWidget;
class StatsDocument;
struct GaugeState;
struct MostPlayedItem;

// The first page, "BFHQ_1" (tsInfos): rank, personal information, the detail view, the most played items and the
// four latest awards.
class OverviewTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverviewTab)

public:
    explicit OverviewTab(QWidget *parent = nullptr);

    // The fill is split so that ShowStats can put the other pages' fills between the pieces: rank box, personal
    // information, (latest awards, statistics lists), most played, (army table), most played army, soldier.
    // Every piece rewrites all it shows, so nothing of the player shown before survives.

    /// Rank name and picture, both progress gauges with their hints, the new-unlock notice.
    void FillRankBox(const StatsDocument &document, const PresentationServices &services);
    /// What changed since the player's previous snapshot, one change a line; the rank box fill empties it.
    void ShowChanges(const QString &text);
    /// lvBFHQ_1_personalinfo.
    void FillPersonalInfo(const StatsDocument &document, const PresentationServices &services);
    /// Most played kit, vehicle category, weapon category and map.
    void FillMostPlayed(const StatsDocument &document, const PresentationServices &services);
    /// The most played army as the army table found it (-1 for none).
    void FillMostPlayedArmy(int army, const StatsDocument &document, const PresentationServices &services);
    /// ShowSoldier of the most played army, kit and weapon.
    void ShowMostPlayedSoldier(const PresentationServices &services);

    /// The soldier view in the info box: the soldier picture of `code` ("army_kit_variant"), the kit's name and
    /// description and a kit sound, then this page comes to the front. A code holding "-1" blanks the info box.
    void ShowSoldier(const QString &code, const PresentationServices &services);

    /// The map view: the map's picture, name and loading-screen description, and the map sound. -1 blanks it.
    void ShowMapDetail(int mapId, const PresentationServices &services);
    /// The weapon view: a soldier of the most played army carrying the weapon category, and a shot of it.
    void ShowWeaponDetail(int category, const PresentationServices &services);
    /// The vehicle view: one of the category's vehicles and its engine.
    void ShowVehicleDetail(int category, const PresentationServices &services);
    /// The expansion gadget view: a soldier of the most played army with the gadget, its name and description.
    void ShowGadgetDetail(int gadget, const PresentationServices &services);

    /// What the clicks of the page (the most-played pictures) and OpenDetail use; the main window binds its own.
    void Bind(const PresentationServices &services);
    /// Opens the detail view a click asks for (a table row, a teamwork row, a most-played picture), with the bound
    /// services; nothing before Bind.
    void OpenDetail(const DetailRequest &request);

    /// Every piece of the overview in order, the most played army as the army table finds it; for a window whose
    /// other pages have nothing to fill in between.
    void Fill(const StatsDocument &document, const PresentationServices &services);

    /// Puts the four latest-award slots, which the awards page fills, into their box (gbBFHQ_4_latest3awards).
    void SetLatestAwardsSlots(QWidget *slotsWidget);

    // The most-played tags (dynamic property "tag" of the pictures), which the click handlers read.
    int KitTag() const;
    int VehicleCategoryTag() const;
    int WeaponTag() const;
    int MapTag() const;
    int ArmyTag() const;
    MostPlayedTags Tags() const;

signals:
    /// A detail sound could not be extracted from the game's archive: the caller shows the message.
    void SoundFailed(const QString &message);

private:
    struct MostPlayedGroup {
        PictureWidget *picture = nullptr;
        QLabel *name = nullptr;
        QLabel *time = nullptr;
    };

    QWidget *BuildRankBox();
    QWidget *BuildInfoBox();
    void BuildMostPlayedBox(QWidget *box);
    MostPlayedGroup AddMostPlayedGroup(QWidget *box, const QString &suffix);
    void ShowMostPlayedItem(const MostPlayedGroup &group, const MostPlayedItem &item,
                            const PresentationServices &services);
    void BlankInfoBox(const PresentationServices &services);
    void ShowDetailView(const DetailView &view, const PresentationServices &services);
    void BringToFront();
    static void ApplyGauge(QProgressBar *gauge, const GaugeState &state);
    static int TagOf(const QWidget *widget);

    QLineEdit *m_currentRank = nullptr;
    PictureWidget *m_rankPicture = nullptr;
    QProgressBar *m_rankProgress = nullptr;
    QProgressBar *m_rankProgressFromScratch = nullptr;
    QPlainTextEdit *m_newUnlock = nullptr;
    QLabel *m_pointsLeft = nullptr;
    QLabel *m_changes = nullptr;
    QTreeWidget *m_personalInfo = nullptr;
    PictureWidget *m_infosPicture = nullptr;
    QPlainTextEdit *m_infosLabel = nullptr;
    QPlainTextEdit *m_infosDesc = nullptr;
    MostPlayedGroup m_kit;
    MostPlayedGroup m_vehicleCategory;
    MostPlayedGroup m_weapon;
    MostPlayedGroup m_map;
    MostPlayedGroup m_army;
    QGroupBox *m_latestAwards = nullptr;
    std::optional<PresentationServices> m_services;
};
