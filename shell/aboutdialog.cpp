/*
 * Builds the about window in its constructor: a logo on top, the information text between two
 * columns of pictures, and a moving credits line below. The texts come from AboutInfosText and
 * AboutCreditsText, which join fixed strings with captions from the catalogue. The pictures report
 * clicks through signals, while the information label needs an event filter. The credits line
 * keeps going because the end of one run starts the next.
 */
#include "shell/aboutdialog.h"

#include "gamedata/localizationcatalogue.h"
#include "gamedata/resourcepictures.h"
#include "shell/runlabel.h"
#include "shell/versioninfo.h"
#include "shell/webpages.h"
#include "widgets/namedwidget.h"
#include "widgets/picturewidget.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The pictures are drawn by the maker.
const QString kArtist = u"Tamsel"_s;
const QString kThanked = u"everyone who tested, translated or gave / tous ceux qui ont testé, traduit ou donné"_s;
// The spaces at the front are the only gap between this text and kThanked, which AboutCreditsText
// joins without a separator.
const QString kComponents = u"       Components / Composants : Qt, QtKeychain, libzip, libcurl       "_s;

// A tile inviting a donation, in the gold of the window's accents.
QImage DonationPicture() {
    // The image starts transparent, so the window's black shows around the rounded corners.
    QImage image(88, 31, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x8a, 0x6a, 0x20), 1.5));
    painter.setBrush(QColor(0xe8, 0xb8, 0x40));
    // The inset leaves room for the pen, which reaches 0.75 beyond the outline: the right edge
    // ends at 1 + 86 + 0.75 = 87.75 of 88 and the lower one at 30.75 of 31.
    painter.drawRoundedRect(QRectF(1, 1, 86, 29), 12, 12);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x1c, 0x10));
    painter.drawText(QRectF(0, 0, 88, 31), Qt::AlignCenter, u"DONATE"_s);
    return image;
}

} // namespace

QString AboutInfosText(const LocalizationCatalogue &catalogue) {
    return QString::fromUtf8(SENTREL_PRODUCT_NAME) + u' ' + QString::fromUtf8(SENTREL_PRODUCT_VERSION) + u"\n\n"_s +
           QString::fromUtf8(SENTREL_LEGAL_COPYRIGHT) + u"\n\n"_s +
           catalogue.LocalizedTextCapitalized(u"CREDITS_DICE_art"_s) + u" : "_s + kArtist;
}

QString AboutCreditsText(const LocalizationCatalogue &catalogue) {
    return catalogue.LocalizedTextCapitalized(u"CREDITS_DICE_specialthanks"_s) + u" : "_s + kThanked + kComponents;
}

// CustomizeWindowHint drops the default window decorations, so the title and the close button have
// to be asked for by name.
AboutDialog::AboutDialog(const LocalizationCatalogue &catalogue, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(u"frmAboutSentrel"_s);
    setWindowTitle(u"BFHQ_1"_s);
    setModal(true);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    auto *logo = NamedWidget<PictureWidget>(this, u"imgLogo"_s);
    logo->setCursor(Qt::PointingHandCursor);
    logo->setToolTip(u"CONFIRM_browsewebsite"_s);
    logo->SetScaling(PictureWidget::Scaling::ShrinkOnly);
    logo->setFixedSize(160, 48);
    logo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QImage logoPicture;
    // When the picture cannot be loaded, the logo stays without one but keeps its place, tool tip
    // and click.
    if (LoadResourcePng(u"tamsel", logoPicture))
        logo->SetPicture(logoPicture);

    m_infos = NamedWidget<QLabel>(this, u"lblInfos"_s);
    m_infos->setCursor(Qt::PointingHandCursor);
    m_infos->setToolTip(u"AUTORUN_exit"_s);
    m_infos->setAlignment(Qt::AlignCenter);
    m_infos->setWordWrap(true);
    m_infos->setText(AboutInfosText(catalogue));
    // A QLabel has no clicked signal, so eventFilter watches its mouse releases instead.
    m_infos->installEventFilter(this);

    QImage alphaControl;
    LoadResourcePng(u"alphacontrol", alphaControl);
    const QImage donation = DonationPicture();
    // Every picture made here opens the donation page on a click, the imgAlphaControl ones
    // included.
    const auto picture = [this](const QString &name, const QImage &image) {
        auto *widget = NamedWidget<PictureWidget>(this, name);
        widget->setCursor(Qt::PointingHandCursor);
        widget->SetScaling(PictureWidget::Scaling::ShrinkOnly);
        widget->setFixedSize(96, 32);
        widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        widget->SetPicture(image);
        connect(widget, &PictureWidget::Clicked, this, &AboutDialog::imgPaypalClick);
        return widget;
    };
    // The number keeps the object names of the two columns apart: side(1) makes imgPaypal1 and
    // imgAlphaControl1. The stretch pushes one picture to the top and the other to the bottom.
    const auto side = [&picture, &donation, &alphaControl](int n) {
        auto *column = new QVBoxLayout;
        column->addWidget(picture(u"imgPaypal%1"_s.arg(n), donation));
        column->addStretch(1);
        column->addWidget(picture(u"imgAlphaControl%1"_s.arg(n), alphaControl));
        return column;
    };

    m_runLabel = new TRunLabel(this);
    m_runLabel->setObjectName(u"RunLabel1"_s);
    m_runLabel->SetSpeed(kRunSpeed);
    m_runLabel->SetColor(Qt::black);
    QFont font(u"System"_s, 10);
    font.setBold(true);
    m_runLabel->SetRFont(font);
    m_runLabel->SetRFontColor(Qt::yellow);
    m_runLabel->setMinimumHeight(20);
    m_runLabel->SetRText(AboutCreditsText(catalogue));

    auto *middle = new QHBoxLayout;
    middle->addLayout(side(1));
    middle->addWidget(m_infos, 1);
    middle->addLayout(side(2));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addLayout(middle, 1);
    layout->addWidget(m_runLabel);

    connect(logo, &PictureWidget::Clicked, this, &AboutDialog::imgLogoClick);
    // Connected before the first Run, so that the end of that run already leads to CycleRunning.
    connect(m_runLabel, &TRunLabel::OnEnd, this, &AboutDialog::CycleRunning);
    m_runLabel->Run(0);
    // Each dimension takes the larger value: a size hint of 500 x 280 gives 500 x 300.
    resize(sizeHint().expandedTo(QSize(460, 300)));
}

// Only a left release on the information label is consumed, and it closes the window; other events
// go on to QDialog. The type must be tested before the cast, since only a mouse event can be read
// as one.
bool AboutDialog::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_infos && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::imgLogoClick() {
    // The address is read at the click, so a SetLogoTarget call made after construction still
    // counts.
    QDesktopServices::openUrl(m_logoTarget);
}

void AboutDialog::imgPaypalClick() {
    OpenWebPage(WebPage::Donation);
}

void AboutDialog::CycleRunning() {
    // The label's own Step() is handed back to it, where the constructor began with 0.
    m_runLabel->Run(m_runLabel->Step());
}
