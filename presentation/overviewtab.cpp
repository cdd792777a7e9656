/*
 * Builds the overview page of a player's statistics and fills it from a StatsDocument: rank box,
 * personal information, five most-played groups, and an info box showing one detail at a time.
 * Fill writes the boxes in turn and ends with the most-played soldier. The pictures of the
 * most-played groups carry a tag each, and these tags are the state that fills and clicks share:
 * Fill stores them, and the detail views read them back. A click goes through OpenDetail, which
 * resolves the request against the tags and leads to ShowDetailView. Clicks need Bind first, while
 * Fill uses the services it is given.
 */
#include "presentation/overviewtab.h"

#include "gamedata/resourcepictures.h"
#include "gamedata/soundcues.h"
#include "gamedata/textlookup.h"
#include "presentation/overview.h"
#include "presentation/tablerows.h"
#include "presentation/twocolumndelegate.h"
#include "stats/statsdocument.h"
#include "widgets/fittedtext.h"
#include "widgets/namedwidget.h"
#include "widgets/pagecontrolwidget.h"
#include "widgets/picturewidget.h"
#include "widgets/screenfit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTextLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int kOverviewLeastHeight = 470;

constexpr int kInfos = 0;
constexpr int kRankSection = 4;
// Dynamic property holding a most-played picture's tag. ShowMostPlayedItem writes it and TagOf
// reads it, so the tags have no members of their own that could get out of step with the pictures.
const char *const kTagProperty = "tag";
constexpr int kRankPictureSide = 64;
constexpr QSize kPictureAspect(4, 3); // the store's kit, vehicle, weapon, map and soldier pictures

// Gives the row functions one way to read the document: by value and by the list of its keys. Each
// fill builds a fresh one, so nothing of an earlier document stays behind.
StatRowBuilder Builder(const StatsDocument &document, const PresentationServices &services) {
    return StatRowBuilder(services.text, services.formats, DocumentStatValues(document), DocumentStatKeys(document));
}

// Text that can be selected and copied but not edited. Click focus keeps it out of the Tab order,
// and wrapping at the widget's width makes a horizontal scroll bar needless.
QPlainTextEdit *ReadOnlyMemo(QWidget *parent, const QString &name) {
    auto *memo = NamedWidget<QPlainTextEdit>(parent, name);
    memo->setReadOnly(true);
    memo->setUndoRedoEnabled(false);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFocusPolicy(Qt::ClickFocus);
    return memo;
}

// Height of a memo for a number of text lines, with 12 pixels added around them: at a line spacing
// of 16, two lines give 44. The widget's font is read at the call, so a later font change does not
// alter heights already set.
int LineHeight(const QWidget *widget, int lines) {
    return widget->fontMetrics().lineSpacing() * lines + 12;
}

// Equal stretch still hands the last pixels of an uneven width to some of the groups: the most-played pictures are
// held to the width every group gets, so all five keep one size.
class EqualPictureWidths final : public QObject {
public:
    // The box becomes the parent and deletes this object, so the creator keeps no pointer. The
    // list must not be empty, as its size is a divisor, and the box must already have its layout,
    // which the filter reads.
    EqualPictureWidths(QWidget *box, QList<PictureWidget *> pictures)
        : QObject(box)
        , m_pictures(std::move(pictures)) {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        // A resize changes the width to share out; a layout request tells that something inside
        // the box changed its size needs.
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
            const auto *box = static_cast<QWidget *>(watched);
            const QLayout *layout = box->layout();
            const QMargins margins = layout->contentsMargins();
            const int count = int(m_pictures.size());
            // Integer division drops the uneven pixels: a box 600 wide inside, with margins of 8,
            // spacing of 10 and five pictures, gives (600 - 16 - 40) / 5 = 108, and the 4 pixels
            // left over go to no picture.
            const int width =
                (box->contentsRect().width() - margins.left() - margins.right() - layout->spacing() * (count - 1)) /
                count;
            // The maximum never goes below the picture's own minimum. Setting an unchanged maximum
            // has no effect in Qt, so the layout request that a change causes does not repeat
            // itself endlessly.
            for (PictureWidget *picture : m_pictures)
                picture->setMaximumWidth(qMax(picture->minimumWidth(), width));
        }
        // The event is only observed: the box and its layout must still handle it.
        return false;
    }

private:
    QList<PictureWidget *> m_pictures;
};

// The name under a most-played picture: at most two lines, the rest elided, and no width of its own, so that no
// name (a long localized map name, a word that cannot wrap) makes its group, and so its picture, larger than the
// others. text() keeps the whole name for screen readers.
class MostPlayedCaption final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MostPlayedCaption)

public:
    static constexpr int kLines = 2;

    explicit MostPlayedCaption(QWidget *parent)
        : QLabel(parent) {
        // Wrapped as it is painted, so its size hints and height for a width tell its lines.
        setWordWrap(true);
        // Ignored makes the layout disregard the width hint of the name; the height is fixed
        // because two lines are reserved even for a short name, which keeps the groups equally
        // tall.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(fontMetrics().lineSpacing() * kLines + 2);
    }

    // Any width will do: what does not fit is elided.
    QSize minimumSizeHint() const override { return {0, height()}; }

protected:
    // Replaces QLabel's own painting. The name is first broken into at most kLines pieces, then
    // each piece is elided to the width and drawn centred, one line spacing below the other.
    void paintEvent(QPaintEvent *) override {
        const QRect bounds = contentsRect();
        const QString name = text();
        if (name.isEmpty() || bounds.width() <= 0)
            return;
        QTextLayout layout(name, font());
        QTextOption option;
        // A word wider than the caption is broken inside, so it can go on in the second line
        // instead of being elided in the first.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (int i = 0; i < kLines; ++i) {
            // An invalid line means the name is used up, so a short name leaves the loop after one
            // line.
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The width has to be set before the line's length is read, since it decides where the
            // line breaks.
            line.setLineWidth(bounds.width());
            const bool last = i == kLines - 1;
            // The last line takes all the remaining text, not just what fits, so that the eliding
            // sees there is more. With room for one word a line, "Alpha Beta Gamma" gives "Alpha "
            // and "Beta Gamma", and the second is then shortened.
            lines << (last ? name.mid(line.textStart()) : name.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();

        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QFontMetrics metrics(font());
        int top = bounds.top();
        for (const QString &line : std::as_const(lines)) {
            // Trimming removes the space left at a wrap, which would otherwise push the centred
            // text to one side.
            const QString shown = FittedText(metrics, line.trimmed(), bounds.width());
            painter.drawText(QRect(bounds.left(), top, bounds.width(), metrics.lineSpacing()),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, shown);
            top += metrics.lineSpacing();
        }
    }
};

// Wrapped lines that ask for all the height they need at the width they have: a page too short for them scrolls
// instead of cutting the last lines off.
class WholeTextLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WholeTextLabel)

public:
    explicit WholeTextLabel(QWidget *parent)
        : QLabel(parent) {
        setWordWrap(true);
    }

    // The height is that of the lines at the present width, asked for as a minimum: the layouts between here and the
    // scrolling page pass minimums on whole, and heights for widths only in part.
    bool hasHeightForWidth() const override { return false; }
    // The larger of QLabel's own minimum and the height the wrapped text needs. The width used is
    // never below the minimum width, so a label not yet laid out, or squeezed very narrow, does
    // not ask for the height of an even narrower column.
    QSize minimumSizeHint() const override {
        const QSize least = QLabel::minimumSizeHint();
        return {least.width(), std::max(least.height(), heightForWidth(std::max(width(), least.width())))};
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        QLabel::resizeEvent(event);
        // Only a new width can change the wrapping. Asking for a new layout on height changes too
        // would answer the layout's own reply to the last request with yet another one.
        if (event->size().width() != event->oldSize().width())
            updateGeometry();
    }
};

// The percentage shown is the position within the range, not value over maximum: a range of 2500
// to 5000 at 3750 reads 50%.
QProgressBar *RankGauge(QWidget *parent, const QString &name) {
    auto *gauge = NamedWidget<QProgressBar>(parent, name);
    gauge->setFormat(u"%p%"_s);
    gauge->setTextVisible(true);
    gauge->setAlignment(Qt::AlignCenter);
    return gauge;
}

} // namespace

OverviewTab::OverviewTab(QWidget *parent)
    : QWidget(parent) {
    setObjectName(u"tsInfos"_s);

    QWidget *rank = BuildRankBox();
    QGroupBox *personal = NamedGroupBox(this, u"gbBFHQ_1_personalinfo"_s, u"BFHQ_1_personalinfo"_s);
    QWidget *infos = BuildInfoBox();
    QGroupBox *mostPlayed = NamedGroupBox(this, u"gbBFHQ_2_mostplayed"_s, u"BFHQ_2_mostplayed"_s);
    QGroupBox *latest = NamedGroupBox(this, u"gbBFHQ_4_latest3awards"_s, u"BFHQ_4_latestawards"_s);
    // Kept without a layout for now; SetLatestAwardsSlots gives it one along with its content.
    m_latestAwards = latest;

    m_personalInfo = CreateTwoColumnList(personal, u"lvBFHQ_1_personalinfo"_s, LoadImageList(ImageList::Icons));
    auto *personalLayout = new QVBoxLayout(personal);
    personalLayout->setContentsMargins(6, 6, 6, 6);
    personalLayout->addWidget(m_personalInfo);

    BuildMostPlayedBox(mostPlayed);

    // The overview reads well down to the page of the smallest window; below, it scrolls.
    auto *layout = new QGridLayout(ScrollingPageContent(this, kOverviewLeastHeight));
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(rank, 0, 0);
    layout->addWidget(personal, 0, 1);
    // The info box stands in the third column beside both upper rows; the most-played box takes
    // the two columns left of it, and the awards run below across all three.
    layout->addWidget(infos, 0, 2, 2, 1);
    layout->addWidget(mostPlayed, 1, 0, 1, 2);
    layout->addWidget(latest, 2, 0, 1, 3);
    // Columns share the width 3:4:4 and rows the height 5:4:2, as far as the minimum sizes of the
    // boxes allow.
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 4);
    layout->setColumnStretch(2, 4);
    layout->setRowStretch(0, 5);
    layout->setRowStretch(1, 4);
    layout->setRowStretch(2, 2);
}

QWidget *OverviewTab::BuildRankBox() {
    QGroupBox *box = NamedGroupBox(this, u"gbGrade"_s, u"BFHQ_1_rank"_s);

    m_currentRank = NamedWidget<QLineEdit>(box, u"edCurrentRank"_s);
    m_currentRank->setReadOnly(true);
    m_currentRank->setAlignment(Qt::AlignCenter);
    m_currentRank->setFocusPolicy(Qt::ClickFocus);

    m_rankPicture = NamedWidget<PictureWidget>(box, u"imgCurrentRank"_s);
    m_rankPicture->setMinimumSize(kRankPictureSide, kRankPictureSide);
    // At most 96 pixels high. The picture is the one item of this box with a stretch, so without
    // the limit it would take up all the spare height.
    m_rankPicture->setMaximumHeight(kRankPictureSide * 3 / 2);

    m_rankProgress = RankGauge(box, u"gRankProgress"_s);
    m_rankProgressFromScratch = RankGauge(box, u"gRankProgressFromScratch"_s);

    m_newUnlock = ReadOnlyMemo(box, u"mHUD_HUD_NEW_UNLOCK"_s);
    m_newUnlock->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // There is no scroll bar and the height is fixed, so only two lines of the unlock notice are
    // visible at once.
    m_newUnlock->setFixedHeight(LineHeight(m_newUnlock, 2));

    m_pointsLeft = NamedWidget<QLabel>(box, u"lblRankPointsLeft"_s);
    m_pointsLeft->setAlignment(Qt::AlignCenter);
    m_changes = NamedWidget<WholeTextLabel>(box, u"lblHistoryChanges"_s);
    m_changes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden while there is nothing to tell, so it takes no room in the box; ShowChanges brings it
    // out.
    m_changes->hide();

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(m_currentRank);
    layout->addWidget(m_rankPicture, 1);
    layout->addWidget(m_rankProgress);
    layout->addWidget(m_rankProgressFromScratch);
    layout->addWidget(m_pointsLeft);
    layout->addWidget(m_newUnlock);
    layout->addWidget(m_changes);
    return box;
}

QWidget *OverviewTab::BuildInfoBox() {
    QGroupBox *box = NamedGroupBox(this, u"gbInfos"_s, QString());

    m_infosPicture = NamedWidget<PictureWidget>(box, u"imgInfos"_s);
    // The same 4:3 as kPictureAspect, so the smallest picture fills its area.
    m_infosPicture->setMinimumSize(160, 120);
    m_infosPicture->SetAspectRatio(kPictureAspect);

    m_infosLabel = ReadOnlyMemo(box, u"mInfosLabel"_s);
    m_infosLabel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_infosLabel->setFixedHeight(LineHeight(m_infosLabel, 1));

    m_infosDesc = ReadOnlyMemo(box, u"mInfosDesc"_s);
    m_infosDesc->setMinimumHeight(LineHeight(m_infosDesc, 3));

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(m_infosPicture);
    layout->addWidget(m_infosLabel);
    // The description gets the spare height, and its vertical scroll bar remains available for
    // longer texts, unlike in the one-line name above it.
    layout->addWidget(m_infosDesc, 1);
    return box;
}

// The order matters: AddMostPlayedGroup puts each group into the box's layout, so that must exist
// first, and the width filter needs all five pictures.
void OverviewTab::BuildMostPlayedBox(QWidget *box) {
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);
    m_kit = AddMostPlayedGroup(box, u"Kit"_s);
    m_vehicleCategory = AddMostPlayedGroup(box, u"Vcal"_s);
    m_weapon = AddMostPlayedGroup(box, u"Wep"_s);
    m_map = AddMostPlayedGroup(box, u"Map"_s);
    m_army = AddMostPlayedGroup(box, u"Army"_s);
    new EqualPictureWidths(box,
                           {m_kit.picture, m_vehicleCategory.picture, m_weapon.picture, m_map.picture, m_army.picture});

    // Kit, weapon and army open the same soldier, since its code is made of all three tags. The
    // request carries no tag; OpenDetail reads the tags at the time of the click, so these
    // connections stay right after every refill.
    for (const MostPlayedGroup *soldier : {&m_kit, &m_weapon, &m_army}) {
        connect(soldier->picture, &PictureWidget::Clicked, this, [this] {
            OpenDetail({DetailSource::MostPlayedSoldier, {}});
        });
    }
    connect(m_vehicleCategory.picture, &PictureWidget::Clicked, this, [this] {
        OpenDetail({DetailSource::MostPlayedVehicle, {}});
    });
    connect(m_map.picture, &PictureWidget::Clicked, this, [this] { OpenDetail({DetailSource::MostPlayedMap, {}}); });
}

// The suffix makes the object names: "Kit" gives pnlMostPlayedKit, imgMostPlayedKit,
// lblMostPlayedKit and lblMostPlayedKitTime. The widgets belong to the group panel; the returned
// struct only points to them.
OverviewTab::MostPlayedGroup OverviewTab::AddMostPlayedGroup(QWidget *box, const QString &suffix) {
    auto *group = NamedWidget<QWidget>(box, u"pnlMostPlayed"_s + suffix);
    MostPlayedGroup controls;
    controls.picture = NamedWidget<PictureWidget>(group, u"imgMostPlayed"_s + suffix);
    // 4 * 16 = 64 pixels, the width below which EqualPictureWidths does not go.
    controls.picture->setMinimumWidth(kPictureAspect.width() * 16);
    controls.picture->SetAspectRatio(kPictureAspect);
    // -1 stands for nothing to open until the first fill sets a real tag.
    controls.picture->setProperty(kTagProperty, -1);
    controls.name = NamedWidget<MostPlayedCaption>(group, u"lblMostPlayed"_s + suffix);
    controls.time = NamedWidget<QLabel>(group, u"lblMostPlayed"_s + suffix + u"Time"_s);
    controls.time->setAlignment(Qt::AlignCenter);
    // As with the caption, a long time text must not widen its group.
    controls.time->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addStretch(1);
    layout->addWidget(controls.picture);
    layout->addWidget(controls.name);
    layout->addWidget(controls.time);
    layout->addStretch(1);
    // Relies on the box having a QBoxLayout, as BuildMostPlayedBox sets. The equal stretch gives
    // the five groups the same share of the width.
    static_cast<QBoxLayout *>(box->layout())->addWidget(group, 1);
    return controls;
}

// To be called once: a widget that already has a layout does not accept a second one. The awards
// box becomes the parent of the slots widget and so its owner.
void OverviewTab::SetLatestAwardsSlots(QWidget *slotsWidget) {
    auto *layout = new QVBoxLayout(m_latestAwards);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(slotsWidget);
}

void OverviewTab::FillRankBox(const StatsDocument &document, const PresentationServices &services) {
    // A fetch that left the promotion notice unread has no rank section: the rank comes from the player's
    // information, and no notice is shown, since none was read.
    const bool noticeRead = !document.Section(piRank).isNull();
    // The rank and the notice come from the rank section, or the rank alone from the infos
    // section; the score is read from the infos section in both cases.
    const QString rankText = GetStatValue(document, noticeRead ? kRankSection : kInfos, u"rank"_s);
    const QString chngText = noticeRead ? GetStatValue(document, kRankSection, u"chng"_s) : u"0"_s;
    const RankBox box = ComputeRankBox(rankText, GetStatValue(document, kInfos, u"scor"_s), chngText, services.text);
    m_currentRank->setText(box.currentRankName);
    // Shows a name too long for the field from its beginning.
    m_currentRank->setCursorPosition(0);
    ApplyGauge(m_rankProgress, box.progress);
    ApplyGauge(m_rankProgressFromScratch, box.fromScratch);
    services.pictures.LoadWebPng(box.pictureKey, m_rankPicture);
    m_rankPicture->setToolTip(box.currentRankName);
    m_newUnlock->setPlainText(box.newUnlockText);
    m_pointsLeft->setText(PointsToNextRankText(rankText, GetStatValue(document, kInfos, u"scor"_s), services.text));
    // Clears the changes told for the document shown before, so a caller with new ones must call
    // ShowChanges after the fill.
    ShowChanges(QString());
}

void OverviewTab::ShowChanges(const QString &text) {
    m_changes->setText(text);
    m_changes->setVisible(!text.isEmpty());
}

void OverviewTab::ApplyGauge(QProgressBar *gauge, const GaugeState &state) {
    // Range first: a value outside the old range would otherwise be refused.
    gauge->setRange(state.minimum, state.maximum);
    gauge->setValue(state.value);
    gauge->setEnabled(state.enabled);
    gauge->setToolTip(state.hint);
}

// The width is measured after filling because it depends on the rows just inserted.
void OverviewTab::FillPersonalInfo(const StatsDocument &document, const PresentationServices &services) {
    FillTwoColumnList(m_personalInfo, PersonalInfoRows(Builder(document, services)), services.rowInserted);
    // Its rows whole at the least: the pictures beside give way first in a narrow window.
    m_personalInfo->setMinimumWidth(TwoColumnListWidth(m_personalInfo));
}

void OverviewTab::FillMostPlayed(const StatsDocument &document, const PresentationServices &services) {
    const StatRowBuilder builder = Builder(document, services);
    ShowMostPlayedItem(m_kit, MostPlayedKit(builder), services);
    ShowMostPlayedItem(m_vehicleCategory, MostPlayedVehicleCategory(builder), services);
    ShowMostPlayedItem(m_weapon, MostPlayedWeaponCategory(builder), services);
    ShowMostPlayedItem(m_map, MostPlayedMap(builder), services);
}

// Separate from FillMostPlayed because the army is not read through the builder: the caller passes
// its index, and one outside 0 to 9 blanks the group and its tag.
void OverviewTab::FillMostPlayedArmy(int army, const StatsDocument &document, const PresentationServices &services) {
    ShowMostPlayedItem(m_army, MostPlayedArmy(army, Builder(document, services)), services);
}

// Uses the tags now on the pictures, so both most-played fills must have run before. If any tag is
// missing, the code holds "-1", and the info box is blanked.
void OverviewTab::ShowMostPlayedSoldier(const PresentationServices &services) {
    ShowSoldier(SoldierCode(ArmyTag(), KitTag(), WeaponTag()), services);
}

void OverviewTab::Fill(const StatsDocument &document, const PresentationServices &services) {
    // An inactive document leaves the page as it was, with the earlier values and tags.
    if (!document.IsActive())
        return;
    FillRankBox(document, services);
    FillPersonalInfo(document, services);
    FillMostPlayed(document, services);
    FillMostPlayedArmy(MostPlayedArmyIndex([&document](int section, const QString &key) {
                           return GetStatValue(document, section, key);
                       }),
                       document, services);
    // Has to come last: it needs the kit, weapon and army tags, and ShowSoldier sets the cursors
    // of the kit and weapon pictures over those ShowMostPlayedItem gave them.
    ShowMostPlayedSoldier(services);
}

void OverviewTab::ShowMostPlayedItem(const MostPlayedGroup &group, const MostPlayedItem &item,
                                     const PresentationServices &services) {
    // Stored even when it is -1, so the tag of an earlier player cannot be opened by a later
    // click.
    group.picture->setProperty(kTagProperty, item.tag);
    if (item.pictureKey.isEmpty())
        services.pictures.ShowBlank(group.picture);
    else
        services.pictures.LoadWebJpeg(item.pictureKey, group.picture);
    group.picture->setToolTip(item.name);
    group.picture->setCursor(item.handCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
    group.name->setText(item.name);
    group.time->setText(item.timeText);
}

void OverviewTab::ShowSoldier(const QString &code, const PresentationServices &services) {
    const DetailView view = SoldierDetail(code, services.text, services.random);
    ShowDetailView(view, services);
    // The most-played soldier pictures open a soldier only while there is one to open.
    const Qt::CursorShape shape = view.blank ? Qt::ArrowCursor : Qt::PointingHandCursor;
    m_kit.picture->setCursor(shape);
    m_weapon.picture->setCursor(shape);
}

void OverviewTab::ShowMapDetail(int mapId, const PresentationServices &services) {
    ShowDetailView(MapDetail(mapId, services.text), services);
}

// The category comes from the clicked row, but the soldier carrying the weapon wears the
// most-played army's uniform, so the result depends on the last fill. ShowGadgetDetail works the
// same way.
void OverviewTab::ShowWeaponDetail(int category, const PresentationServices &services) {
    ShowDetailView(WeaponDetail(category, ArmyTag(), services.text, services.random), services);
}

void OverviewTab::ShowVehicleDetail(int category, const PresentationServices &services) {
    ShowDetailView(VehicleDetail(category, services.text, services.random), services);
}

void OverviewTab::ShowGadgetDetail(int gadget, const PresentationServices &services) {
    ShowDetailView(GadgetDetail(gadget, ArmyTag(), services.text, services.random), services);
}

// The end of each detail path. A view that is not blank fills the info box, brings the page
// forward and plays its sound; a blank one only empties the box, without changing the page in
// front.
void OverviewTab::ShowDetailView(const DetailView &view, const PresentationServices &services) {
    if (view.blank) {
        BlankInfoBox(services);
        return;
    }
    services.pictures.LoadWebJpeg(view.pictureKey, m_infosPicture);
    m_infosLabel->setPlainText(view.name);
    m_infosDesc->setPlainText(view.description);
    BringToFront();
    // Sounds are optional: without a player for them the view is still shown, only silently.
    if (!services.sounds)
        return;
    SoundError error;
    switch (view.sound.kind) {
    case DetailSound::Kind::RandomOfGroup:
        error = services.sounds->PlayRandomFromGroup(view.sound.group);
        break;
    case DetailSound::Kind::GroupEntry:
        error = services.sounds->PlayGroupEntry(view.sound.group, view.sound.entry);
        break;
    case DetailSound::Kind::Event:
        error = services.sounds->PlayEvent(view.sound.event);
        break;
    case DetailSound::Kind::None:
        break;
    }
    // Reported once the picture and texts are in place, so a sound that fails does not undo the
    // view. The error stays empty for a view without a sound.
    if (error)
        emit SoundFailed(*error);
}

// Replaces what an earlier call stored by building it anew, so the type needs no assignment. The
// argument must not be the stored object itself, because reset destroys that before emplace reads
// the argument.
void OverviewTab::Bind(const PresentationServices &services) {
    m_services.reset();
    m_services.emplace(services);
}

// Does nothing before Bind. For a row whose text is not a number, the index passed on is -1.
void OverviewTab::OpenDetail(const DetailRequest &request) {
    if (!m_services)
        return;
    const DetailTarget target = ResolveDetail(request, Tags());
    switch (target.view) {
    case DetailTarget::View::Soldier:
        ShowSoldier(target.soldierCode, *m_services);
        break;
    case DetailTarget::View::Map:
        ShowMapDetail(target.index, *m_services);
        break;
    case DetailTarget::View::Weapon:
        ShowWeaponDetail(target.index, *m_services);
        break;
    case DetailTarget::View::Vehicle:
        ShowVehicleDetail(target.index, *m_services);
        break;
    case DetailTarget::View::Gadget:
        ShowGadgetDetail(target.index, *m_services);
        break;
    }
}

void OverviewTab::BlankInfoBox(const PresentationServices &services) {
    services.pictures.ShowBlank(m_infosPicture);
    m_infosLabel->clear();
    m_infosDesc->clear();
}

void OverviewTab::BringToFront() {
    BringPageToFront(this);
}

// A widget without the property gives an invalid variant, whose conversion fails, so it reads as
// -1 just like a stored "nothing".
int OverviewTab::TagOf(const QWidget *widget) {
    bool ok = false;
    const int tag = widget->property(kTagProperty).toInt(&ok);
    return ok ? tag : -1;
}

int OverviewTab::KitTag() const {
    return TagOf(m_kit.picture);
}

int OverviewTab::VehicleCategoryTag() const {
    return TagOf(m_vehicleCategory.picture);
}

// This is the soldier's weapon variant for the category, not the category number itself, which is
// what SoldierCode expects.
int OverviewTab::WeaponTag() const {
    return TagOf(m_weapon.picture);
}

int OverviewTab::MapTag() const {
    return TagOf(m_map.picture);
}

int OverviewTab::ArmyTag() const {
    return TagOf(m_army.picture);
}

// The order must follow the fields of MostPlayedTags: army, kit, weapon, vehicle, map. All are
// plain int, so the compiler would not notice two of them swapped.
MostPlayedTags OverviewTab::Tags() const {
    return {ArmyTag(), KitTag(), WeaponTag(), VehicleCategoryTag(), MapTag()};
}

#include "overviewtab.moc"
