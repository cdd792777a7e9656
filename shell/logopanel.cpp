/*
 * Lays out a row of three picture widgets and remembers the resource name that belongs to each.
 * The constructor reads no picture; LoadLogos does that later through the reader it is given, and
 * can be called again.
 */
#include "shell/logopanel.h"

#include "widgets/namedwidget.h"
#include "widgets/picturewidget.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The pictures are 160 x 48; the header shows them smaller, and smaller still in a narrow window.
constexpr QSize kLargest(120, 36);
// Both limits keep the 10:3 shape of the pictures: 160 / 48, 120 / 36 and 60 / 18 are all 3.33.
constexpr QSize kSmallest(60, 18);

} // namespace

LogoPanel::LogoPanel(QWidget *parent)
    : QWidget(parent) {
    setObjectName(u"pnlLogos"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const QList<std::pair<QString, QString>> logos = {
        {u"imgLogoBF2"_s, u"battlefield2"_s},
        {u"imgLogoGameSpy"_s, u"gamespy"_s},
        {u"imgLogoTamsel"_s, u"tamsel"_s},
    };
    for (const auto &[name, resource] : logos) {
        auto *picture = NamedWidget<PictureWidget>(this, name);
        picture->SetScaling(PictureWidget::Scaling::ShrinkOnly);
        picture->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        picture->setMinimumSize(kSmallest);
        picture->setMaximumSize(kLargest);
        layout->addWidget(picture);
        m_logos.append({picture, resource});
    }
}

bool LogoPanel::LoadLogos(const ResourcePngReader &read) {
    bool all = true;
    // One missing picture doesn't end the loop, so the others still appear. An empty reader counts
    // as every picture missing.
    for (const Logo &logo : std::as_const(m_logos)) {
        QImage image;
        if (read && read(logo.resource, image))
            logo.picture->SetPicture(image);
        else
            all = false;
    }
    return all;
}
