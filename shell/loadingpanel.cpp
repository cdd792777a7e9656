/*
 * Draws a fixed-size panel over its parent and keeps it centred there. Start or Resume brings it
 * up, Advance moves the gauge, and the publishing pair swaps the gauge for another caption and
 * puts it back. The methods that bring it up paint at once with repaint(), because the work they
 * announce may not return to the event loop for a while.
 */
#include "shell/loadingpanel.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr QSize kPanelSize(440, 170);
}

LoadingPanel::LoadingPanel(QWidget *parent)
    : QFrame(parent) {
    setObjectName(u"pnlLoading"_s);
    setFixedSize(kPanelSize);
    setCursor(Qt::WaitCursor);

    // The picture lies under the other controls and fills the panel.
    m_background = new QLabel(this);
    m_background->setObjectName(u"imgLoad"_s);
    // Placed by hand outside the layout: setFixedSize has already made rect() 440 x 170, so the
    // picture never has to follow a resize.
    m_background->setGeometry(rect());
    m_background->setScaledContents(true);

    m_caption = new QLabel(u"MODAL_loadingstats"_s, this);
    m_caption->setObjectName(u"lblLoad"_s);
    m_caption->setAlignment(Qt::AlignCenter);

    m_nick = new QLabel(this);
    m_nick->setObjectName(u"lblLoadingProfileNick"_s);
    m_nick->setAlignment(Qt::AlignCenter);
    m_nick->hide();

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(u"gLoad"_s);
    m_gauge->setRange(0, kGaugeMaximum);
    m_gauge->setValue(0);
    m_gauge->setFormat(u"%p%"_s);
    m_gauge->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 22, 28, 24);
    layout->setSpacing(8);
    layout->addStretch(1);
    // Each text on a backing of its own width, readable over the lettering of the picture.
    layout->addWidget(m_caption, 0, Qt::AlignHCenter);
    layout->addWidget(m_nick, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    layout->addWidget(m_gauge);
    layout->addStretch(1);

    // A child gets no event when its parent is resized, so the panel watches the parent's events
    // to stay centred.
    hide();
    if (parent)
        parent->installEventFilter(this);
}

void LoadingPanel::Start(int maximum) {
    m_gauge->setRange(0, maximum);
    m_gauge->setValue(0);
    show();
    raise();
    repaint();
}

void LoadingPanel::Resume(int maximum) {
    // QProgressBar resets itself when its value lies above the new maximum, so progress survives
    // only if it fits.
    m_gauge->setMaximum(maximum);
    show();
    raise();
    repaint();
}

void LoadingPanel::Advance(int steps) {
    // QProgressBar ignores a value out of range, so the sum is capped: at 248 of 250, five steps
    // give 250 instead of leaving the gauge at 248.
    m_gauge->setValue(qMin(m_gauge->value() + steps, m_gauge->maximum()));
    m_gauge->repaint();
}

void LoadingPanel::SetNickname(const QString &nick) {
    m_nick->setText(nick);
    m_nick->setVisible(!nick.isEmpty());
}

void LoadingPanel::SetBackground(const QPixmap &picture) {
    m_background->setPixmap(picture);
}

void LoadingPanel::BeginPublishing(const QString &nick) {
    // Kept only the first time, so a second call before EndPublishing doesn't save "FTP" as the
    // caption to restore.
    if (!m_captionBeforePublishing)
        m_captionBeforePublishing = m_caption->text();
    m_caption->setText(u"FTP"_s);
    SetNickname(nick);
    m_gauge->hide();
    show();
    raise();
    repaint();
}

void LoadingPanel::EndPublishing() {
    hide();
    SetNickname(QString());
    if (m_captionBeforePublishing) {
        m_caption->setText(*m_captionBeforePublishing);
        m_captionBeforePublishing.reset();
    }
    m_gauge->show();
}

bool LoadingPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        Recentre();
    // The event is only observed: the parent still handles its own resize.
    return QFrame::eventFilter(watched, event);
}

void LoadingPanel::showEvent(QShowEvent *event) {
    Recentre();
    QFrame::showEvent(event);
}

void LoadingPanel::Recentre() {
    const QWidget *host = parentWidget();
    if (!host)
        return;
    // In a host of 1092 x 800 this gives (326, 315). A host smaller than the panel gives negative
    // values, and the panel sticks out evenly.
    move((host->width() - width()) / 2, (host->height() - height()) / 2);
}
