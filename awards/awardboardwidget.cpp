/*
 * Lays the award catalogue out as tabs of pictures and refreshes them from a stats document. The
 * constructor walks AwardGroups once, and AddGroup makes a box for each group and records its
 * pictures in m_groups. Fill later recomputes the groups of one kind and writes to the recorded
 * pictures by index, so their order must stay that of the group's ids. Clicks leave as
 * PictureClicked with the picture's object name.
 */
#include "awards/awardboardwidget.h"

#include "widgets/namedwidget.h"
#include "widgets/picturewidget.h"

#include <QGridLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kMinimumPicture(24, 24);

// Rows of a group: badges and medals in one row up to ten, ribbons in two rows up to ten, three beyond.
int RowsOf(const AwardGroup &group) {
    const qsizetype count = group.ids.size();
    switch (group.kind) {
    case AwardKind::Badge:
    case AwardKind::Medal:
        return count > 10 ? 2 : 1;
    case AwardKind::Ribbon:
        return count > 10 ? 3 : (count > 1 ? 2 : 1);
    }
    return 1;
}

// How tall a row of each kind stands compared with the others: medals hang long, ribbons are flat bars.
int RowWeight(AwardKind kind) {
    switch (kind) {
    case AwardKind::Badge:
        return 10;
    case AwardKind::Medal:
        return 16;
    case AwardKind::Ribbon:
        return 6;
    }
    return 10;
}

} // namespace

AwardBoardWidget::AwardBoardWidget(QWidget *parent)
    : QTabWidget(parent) {
    setObjectName(u"pcBFvsSF"_s);
    for (const AwardGroup &group : AwardGroups())
        AddGroup(group);
    // The booster pack's page holds two short groups: the rest stays empty rather than stretching them.
    for (int i = 0; i < count(); ++i) {
        auto *layout = static_cast<QVBoxLayout *>(widget(i)->layout());
        // Stretches are weights measured against 50. One booster medal gives 1 x 16 and two
        // booster ribbons give 2 x 6, together 28, so an empty stretch of 22 takes the rest of
        // that page.
        int weight = 0;
        for (int g = 0; g < layout->count(); ++g)
            weight += layout->stretch(g);
        if (weight < 50)
            layout->addStretch(50 - weight);
    }
}

QWidget *AwardBoardWidget::Page(const AwardGroup &group) {
    // The first group of a game creates the page and the later ones find it by object name, so a
    // page must carry its tabName there.
    for (int i = 0; i < count(); ++i) {
        if (widget(i)->objectName() == group.tabName)
            return widget(i);
    }
    auto *page = NamedWidget<QWidget>(this, group.tabName);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    addTab(page, group.tabCaptionKey);
    return page;
}

void AwardBoardWidget::AddGroup(const AwardGroup &group) {
    QWidget *page = Page(group);
    Group added;
    added.group = group;
    added.box = NamedGroupBox(page, group.boxName, group.captionKey);

    const int rows = RowsOf(group);
    // Rounds up: 18 ribbons in 3 rows need (18 + 2) / 3 = 6 columns. An empty group gives 0
    // columns, but then the loop that divides by it does not run.
    const int columns = static_cast<int>((group.ids.size() + rows - 1) / rows);
    auto *grid = new QGridLayout(added.box);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    for (qsizetype i = 0; i < group.ids.size(); ++i) {
        auto *picture = NamedWidget<PictureWidget>(added.box, BoardPictureName(group.kind, group.ids.at(i)));
        picture->setMinimumSize(kMinimumPicture);
        picture->setCursor(Qt::PointingHandCursor);
        connect(picture, &PictureWidget::Clicked, this,
                [this, picture] { emit PictureClicked(picture->objectName()); });
        grid->addWidget(picture, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
        added.pictures.append(picture);
    }
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    for (int r = 0; r < rows; ++r)
        grid->setRowStretch(r, 1);

    // The stretch grows with the rows, so a row keeps its weight however many the box has: two
    // badge rows weigh 20, three ribbon rows 18.
    static_cast<QVBoxLayout *>(page->layout())->addWidget(added.box, rows * RowWeight(group.kind));
    m_groups.append(added);
}

void AwardBoardWidget::Fill(AwardKind kind, const StatsDocument &document, const TextLookup &text,
                            WebPictureLoader &pictures) {
    for (const Group &group : std::as_const(m_groups)) {
        if (group.group.kind != kind)
            continue;
        const BoardGroup shown = ComputeBoardGroup(group.group, document, text);
        // Both lists follow the group's ids, so index i means the same award in each; the double
        // bound keeps at() in range.
        for (qsizetype i = 0; i < shown.pictures.size() && i < group.pictures.size(); ++i) {
            const BoardPicture &picture = shown.pictures.at(i);
            PictureWidget *control = group.pictures.at(i);
            pictures.LoadWebPng(picture.pictureKey, control);
            control->setToolTip(picture.hint);
            control->setAccessibleName(picture.hint);
        }
        if (shown.caption)
            group.box->setTitle(*shown.caption);
    }
}
