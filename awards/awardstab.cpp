#include "awards/awardstab.h"

#include "awards/awardboardwidget.h"
#include "awards/awarddetailpanel.h"
#include "awards/awardprogress.h"
#include "awards/latestawards.h"
#include "awards/latestawardspanel.h"
#include "awards/overviewawardswidget.h"
#include "awards/unlockboardwidget.h"
#include "awards/unlocks.h"
#include "gamedata/soundcues.h"
#include "widgets/pagecontrolwidget.h"
#include "widgets/paintingpause.h"
#include "widgets/picturewidget.h"
#include "widgets/screenfit.h"

#include <QGridLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AwardsTab::AwardsTab(const AwardsServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services) {
    setObjectName(u"tsAwards"_s);

    m_boards = new AwardBoardWidget(this);
    m_detail = new AwardDetailPanel(services.pictures, this);
    m_latest = new LatestAwardsPanel(this);
    m_unlocks = new UnlockBoardWidget(this);

    // The boards take the height; the selected award and the unlocks share the column beside them.
    auto *side = new QVBoxLayout;
    side->setSpacing(8);
    side->addWidget(m_detail, 1);
    side->addWidget(m_unlocks);

    auto *layout = new QGridLayout(ScrollingPageContent(this));
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_boards, 0, 0);
    layout->addLayout(side, 0, 1);
    layout->addWidget(m_latest, 1, 0, 1, 2);
    // The side column is wide enough for a requirement's label and figure side by side.
    layout->setColumnStretch(0, 6);
    layout->setColumnStretch(1, 5);
    layout->setRowStretch(0, 1);

    connect(m_boards, &AwardBoardWidget::PictureClicked, this, &AwardsTab::ShowAward);
    connect(m_boards, &QTabWidget::currentChanged, this, &AwardsTab::BoardPageChanged);
    connect(m_latest, &LatestAwardsPanel::EntryClicked, this, &AwardsTab::ShowAward);
    connect(m_unlocks, &UnlockBoardWidget::UnlockClicked, this, &AwardsTab::ShowUnlock);
    connect(m_unlocks, &UnlockBoardWidget::ThumbnailRequested, this, &AwardsTab::ThumbnailRequested);
    connect(m_detail, &AwardDetailPanel::RibbonGameRequested, this, &AwardsTab::RibbonGameRequested);
}

void AwardsTab::BuildCriteria() {
    m_criteria = AwardCriteria::Build(m_services.text);
}

void AwardsTab::SetOverviewSlots(OverviewAwardsWidget *slotsWidget) {
    if (m_slots)
        disconnect(m_slots, nullptr, this, nullptr);
    m_slots = slotsWidget;
    if (m_slots)
        connect(m_slots, &OverviewAwardsWidget::AwardClicked, this, &AwardsTab::ShowAward);
}

void AwardsTab::FillLatestAwards() {
    const LatestAwards latest = ComputeLatestAwards(m_services.document, m_services.text);
    {
        const PaintingPause paint(m_latest);
        m_latest->Fill(latest, m_services.pictures);
    }
    // What the previous player armed does not carry over to this one.
    m_detail->DisarmRibbonGame();
    // The fill picks the newest award itself, without the sound of a click: the soldier view's kit sound that
    // follows in the same fill would cut it off at once.
    if (latest.selected)
        SelectAward(latest.awards.at(*latest.selected).pictureName, false);
    else
        m_detail->Clear();
    if (m_slots) {
        for (int i = 0; i < kLatestAwardSlots; ++i)
            m_slots->SetSlot(i, latest.slotAwards[static_cast<std::size_t>(i)], m_latest->EntryPicture(i),
                             m_services.pictures);
    }
}

// Each picture a fill loads lets the window repaint the loading gauge: a board is painted once, when it is full.
void AwardsTab::FillUnlockBoard() {
    const PaintingPause paint(m_unlocks);
    m_unlocks->Fill(ComputeUnlockBoard(m_services.document, m_services.text), m_services.pictures);
}

void AwardsTab::FillBadgeBoard() {
    const PaintingPause paint(m_boards);
    m_boards->Fill(AwardKind::Badge, m_services.document, m_services.text, m_services.pictures);
}

void AwardsTab::FillMedalBoard() {
    const PaintingPause paint(m_boards);
    m_boards->Fill(AwardKind::Medal, m_services.document, m_services.text, m_services.pictures);
}

void AwardsTab::FillRibbonBoard() {
    const PaintingPause paint(m_boards);
    m_boards->Fill(AwardKind::Ribbon, m_services.document, m_services.text, m_services.pictures);
}

void AwardsTab::ShowAward(const QString &controlName) {
    SelectAward(controlName, true);
}

void AwardsTab::SelectAward(const QString &controlName, bool withSound) {
    const AwardDetailSources sources{m_services.document, m_criteria, m_services.text, m_services.formats};
    const std::optional<AwardDetail> detail = AwardDetailOf(controlName, sources);
    if (!detail)
        return;
    m_detail->ShowAward(*detail);
    if (withSound)
        Play(detail->sound);
    // The program brings the page to the front: no page click cuts the award's sound.
    if (detail->showAwardsTab)
        BringPageToFront(this);
}

void AwardsTab::ShowUnlock(const QString &controlName) {
    const std::optional<UnlockDetail> detail = UnlockDetailOf(controlName, m_services.text);
    if (!detail)
        return;
    m_detail->ShowUnlock(*detail);
    Play(detail->sound);
}

void AwardsTab::Play(const TSound &sound) {
    if (const SoundError error = m_services.sounds.PlaySoundCue(sound))
        emit SoundFailed(*error);
}

void AwardsTab::BoardPageChanged() {
    if (IsProgramPageChange(m_boards))
        return;
    if (const SoundError error = m_services.sounds.PlayEvent(SoundEvent::PageChange))
        emit SoundFailed(*error);
}
