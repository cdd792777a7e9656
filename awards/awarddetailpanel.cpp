#include "awards/awarddetailpanel.h"

#include "awards/awardprogress.h"
#include "awards/unlocks.h"
#include "presentation/twocolumndelegate.h"
#include "widgets/namedwidget.h"
#include "widgets/picturewidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPictureColumnWidth = 140;
constexpr int kPictureHeight = 140;
constexpr int kDescriptionRow = 1;
const QString kMetText = u"met"_s;
const QString kMissingText = u"not met"_s;

QLineEdit *ReadOnlyField(QWidget *parent, const QString &name) {
    auto *field = NamedWidget<QLineEdit>(parent, name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    return field;
}

} // namespace

AwardDetailPanel::AwardDetailPanel(WebPictureLoader &pictures, QWidget *parent)
    : QGroupBox(parent)
    , m_pictures(pictures) {
    setObjectName(u"gbBFHQ_4_selectedaward"_s);
    setTitle(u"BFHQ_4_selectedaward"_s);

    m_picture = NamedWidget<PictureWidget>(this, u"imgAwardSelected"_s);
    m_picture->SetScaling(PictureWidget::Scaling::ShrinkOnly);
    // A fixed cell: a picture control ignores its hint, and a layout short of room would let the description run
    // over it.
    m_picture->setFixedSize(kPictureColumnWidth, kPictureHeight);
    m_picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_picture->installEventFilter(this);

    m_name = ReadOnlyField(this, u"edAward_name_"_s);
    m_lastAwarded = ReadOnlyField(this, u"edBFHQ_4_lastawardded"_s);
    m_firstAwarded = ReadOnlyField(this, u"edBFHQ_4_firstawardded"_s);
    auto *lastLabel = NamedWidget<QLabel>(this, u"lblBFHQ_4_lastawarded"_s);
    lastLabel->setText(u"BFHQ_4_lastawarded"_s);
    lastLabel->setBuddy(m_lastAwarded);
    auto *firstLabel = NamedWidget<QLabel>(this, u"lblBFHQ_4_firstawarded"_s);
    firstLabel->setText(u"BFHQ_4_firstawarded"_s);
    firstLabel->setBuddy(m_firstAwarded);

    m_description = NamedWidget<QPlainTextEdit>(this, u"mAwardDetail"_s);
    m_description->setReadOnly(true);
    m_description->setUndoRedoEnabled(false);
    m_description->setFocusPolicy(Qt::ClickFocus);
    // Under the picture it is as narrow as the picture's column; its own width hint would widen that column and
    // squeeze the name and the dates.
    m_description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);

    m_nextSteps = CreateTwoColumnList(this, u"lvAwardNextStep"_s);

    // Each date under its label, so that a long date and time in any locale fits its field.
    auto *header = new QVBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(2);
    header->addWidget(m_name);
    header->addSpacing(6);
    header->addWidget(lastLabel);
    header->addWidget(m_lastAwarded);
    header->addSpacing(4);
    header->addWidget(firstLabel);
    header->addWidget(m_firstAwarded);
    header->addStretch(1);

    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(8, 8, 8, 8);
    m_layout->setSpacing(8);
    m_layout->addWidget(m_picture, 0, 0);
    m_layout->addLayout(header, 0, 1);
    m_layout->addWidget(m_nextSteps, kDescriptionRow, 1);
    m_layout->setColumnMinimumWidth(0, kPictureColumnWidth);
    m_layout->setColumnStretch(1, 1);
    m_layout->setRowStretch(kDescriptionRow, 1);
    SetDescriptionWide(true);
}

void AwardDetailPanel::ShowAward(const AwardDetail &detail) {
    m_pictures.LoadWebPng(detail.pictureKey, m_picture);
    m_picture->setToolTip(detail.name);
    m_name->setText(detail.name);
    m_name->setCursorPosition(0);
    m_lastAwarded->setText(detail.dates.last);
    m_firstAwarded->setText(detail.dates.first);
    m_description->setPlainText(detail.description);
    if (detail.ribbonGameArmed)
        m_ribbonGameArmed = *detail.ribbonGameArmed;
    ShowNextSteps(detail.nextSteps);
}

void AwardDetailPanel::ShowUnlock(const UnlockDetail &detail) {
    SetDescriptionWide(true);
    m_description->setPlainText(detail.description);
    m_pictures.LoadWebJpeg(detail.pictureKey, m_picture);
    m_name->setText(detail.name);
    m_name->setCursorPosition(0);
    m_picture->setToolTip(detail.name);
    m_lastAwarded->clear();
    m_firstAwarded->clear();
}

void AwardDetailPanel::Clear() {
    m_name->clear();
    m_picture->setToolTip(QString());
    m_lastAwarded->clear();
    m_firstAwarded->clear();
    m_description->clear();
    m_pictures.ShowBlank(m_picture);
    m_nextSteps->clear();
    SetDescriptionWide(true);
    // The game is armed by what was clicked for this player; a new player starts without it.
    m_ribbonGameArmed = false;
}

void AwardDetailPanel::ShowNextSteps(const QList<NextStepRow> &rows) {
    StatRowList shown;
    shown.reserve(rows.size());
    for (const NextStepRow &row : rows)
        shown.append(NextStepStatRow(row));
    FillTwoColumnList(m_nextSteps, shown);
    // A narrow list elides a long label; its hint keeps the whole line.
    for (int i = 0; i < m_nextSteps->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_nextSteps->topLevelItem(i);
        const NextStepRow &row = rows.at(i);
        item->setToolTip(0, row.caption);
        // The colour tells a met requirement from a missing one; a screen reader is told in words.
        if (row.state == RequirementState::Met || row.state == RequirementState::Missing)
            SetAccessibleTexts(item, 0,
                               PaintedTexts(StatRowOf(item), m_nextSteps->objectName())
                                   << (row.state == RequirementState::Met ? kMetText : kMissingText));
    }
    SetDescriptionWide(rows.isEmpty());
}

void AwardDetailPanel::SetDescriptionWide(bool wide) {
    m_layout->removeWidget(m_description);
    m_layout->addWidget(m_description, kDescriptionRow, 0, 1, wide ? 2 : 1);
    m_nextSteps->setVisible(!wide);
    m_description->update();
}

bool AwardDetailPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The hidden way into the ribbon game: exactly Ctrl held, the left button, once armed.
        if (m_ribbonGameArmed && mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::ControlModifier)
            emit RibbonGameRequested();
    }
    return QGroupBox::eventFilter(watched, event);
}
