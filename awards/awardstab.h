#pragma once

#include "awards/awardcriteria.h"

#include <QPointer>
#include <QWidget>

class AwardBoardWidget;
class AwardDetailPanel;
class LatestAwardsPanel;
class OverviewAwardsWidget;
class SoundCues;
class StatsDocument;
class TextLookup;
class UnlockBoardWidget;
class WebPictureLoader;
struct TSound;
struct ValueFormats;

/// What the awards page reads and uses; the main window owns all of it.
struct AwardsServices {
    const TextLookup &text;
    const ValueFormats &formats;
    WebPictureLoader &pictures;
    SoundCues &sounds;
    /// The document the window shows.
    const StatsDocument &document;
};

// The awards page, "BFHQ_4" (tsAwards): the badge, medal and ribbon boards of each game, the selected award, the
// latest awards strip and the two unlock boards. A click on any award or unlock shows it in the selected award.
class AwardsTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AwardsTab)

public:
    explicit AwardsTab(const AwardsServices &services, QWidget *parent = nullptr);

    /// Builds every award's criteria in the catalogue's language: once at start-up, after the catalogue is loaded
    /// and the window translated.
    void BuildCriteria();

    /// The overview's four slots, which every fill of the latest awards fills too, and whose clicks show here.
    void SetOverviewSlots(OverviewAwardsWidget *slotsWidget);

    // The fills of ShowStats; each rewrites all it shows from the document.

    /// The strip and the overview's slots, newest first; the newest is then selected, or the panel cleared.
    void FillLatestAwards();
    void FillUnlockBoard();
    /// The badges of all three pages with their counted captions.
    void FillBadgeBoard();
    void FillMedalBoard();
    void FillRibbonBoard();

    /// The award whose picture or label carries this name, as a click on it shows it (imgBadgesClick,
    /// imgMedalsClick, imgRibbonsClick): with its sound, and a slot of the overview brings this page to the front.
    void ShowAward(const QString &controlName);
    /// The unlock whose picture carries this name (imgUnlocksClick).
    void ShowUnlock(const QString &controlName);

signals:
    /// The hidden gesture on the selected award: the ribbon game is to open.
    void RibbonGameRequested();
    /// A sound could not be extracted from the game's archive: the caller shows the message.
    void SoundFailed(const QString &message);
    /// The pointer rests on an unlock: the thumbnail of its kit, beside the pointer.
    void ThumbnailRequested(const QString &thumbnail, const QPoint &globalPosition);

private:
    void SelectAward(const QString &controlName, bool withSound);
    void Play(const TSound &sound);
    void BoardPageChanged();

    AwardsServices m_services;
    AwardCriteria m_criteria;
    AwardBoardWidget *m_boards = nullptr;
    AwardDetailPanel *m_detail = nullptr;
    LatestAwardsPanel *m_latest = nullptr;
    UnlockBoardWidget *m_unlocks = nullptr;
    QPointer<OverviewAwardsWidget> m_slots;
};
