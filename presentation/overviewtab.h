#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class PictureWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTreeWidget;
class SoundCues;
class StatsDocument;
class TextLookup;
class WebPictureLoader;
struct GaugeState;
struct MostPlayedItem;
struct ValueFormats;

/// What the overview reads and uses while it fills; the main window owns all of it.
struct OverviewServices {
    const TextLookup &text;
    const ValueFormats &formats;
    WebPictureLoader &pictures;
    SoundCues *sounds = nullptr;       ///< none: the soldier view stays silent
    std::function<void()> rowInserted; ///< after each list row: one loading-gauge step
};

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
    void FillRankBox(const StatsDocument &document, const OverviewServices &services);
    /// lvBFHQ_1_personalinfo.
    void FillPersonalInfo(const StatsDocument &document, const OverviewServices &services);
    /// Most played kit, vehicle category, weapon category and map.
    void FillMostPlayed(const StatsDocument &document, const OverviewServices &services);
    /// The most played army as the army table found it (-1 for none).
    void FillMostPlayedArmy(int army, const StatsDocument &document, const OverviewServices &services);
    /// The army with the most time, as the army table finds it.
    static int MostPlayedArmyOf(const StatsDocument &document);
    /// ShowSoldier of the most played army, kit and weapon.
    void ShowMostPlayedSoldier(const OverviewServices &services);

    /// The soldier view in the info box: the soldier picture of `code` ("army_kit_variant"), the kit's name and
    /// description and a kit sound, then this page comes to the front. A code holding "-1" blanks the info box.
    void ShowSoldier(const QString &code, const OverviewServices &services);

    /// Every piece of the overview in order; for a window whose other pages have nothing to fill in between.
    void Fill(const StatsDocument &document, const OverviewServices &services);

    /// Puts the four latest-award slots, which the awards page fills, into their box (gbBFHQ_4_latest3awards).
    void SetLatestAwardsSlots(QWidget *slotsWidget);

    // The most-played tags (dynamic property "tag" of the pictures), which the click handlers read.
    int KitTag() const;
    int VehicleCategoryTag() const;
    int WeaponTag() const;
    int MapTag() const;
    int ArmyTag() const;

signals:
    /// A kit sound could not be extracted from the game's archive: the caller shows the message.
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
    void ShowMostPlayedItem(const MostPlayedGroup &group, const MostPlayedItem &item, const OverviewServices &services);
    void BlankInfoBox(const OverviewServices &services);
    void BringToFront();
    static void ApplyGauge(QProgressBar *gauge, const GaugeState &state);
    static int TagOf(const QWidget *widget);

    QLineEdit *m_currentRank = nullptr;
    PictureWidget *m_rankPicture = nullptr;
    QProgressBar *m_rankProgress = nullptr;
    QProgressBar *m_rankProgressFromScratch = nullptr;
    QPlainTextEdit *m_newUnlock = nullptr;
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
};
