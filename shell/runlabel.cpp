/*
 * Draws a line of text that a timer moves through the widget step by step. Run sets the first step
 * and starts the timer; each timeout calls Tick, which advances m_step, repaints, emits the
 * signals and stops the timer at the last step. No pixel position is stored: paintEvent derives it
 * from m_step and m_steps through TextPosition, so a changed text, font or size takes effect at
 * the next paint.
 */
#include "shell/runlabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Text larger than the control starts at 0, so its beginning stays visible: 40 in 100 gives 30,
// 120 in 100 gives 0.
int Centred(int text, int control) {
    return text > control ? 0 : (control - text) / 2;
}

// Fraction 0 puts the text just before the control and 1 just past its far edge. For a text of 40
// in a control of 100 that is -40 and 100, and 0.5 gives 70 - 40 = 30.
int Travelled(double fraction, int text, int control) {
    return int(std::lround(fraction * (text + control))) - text;
}

} // namespace

TRunLabel::TRunLabel(QWidget *parent)
    : QWidget(parent)
    , m_text(u"Running label"_s)
    , m_color(palette().color(QPalette::Window))
    , m_font(u"System"_s, 10)
    , m_timer(new QTimer(this)) {
    resize(sizeHint());
    m_timer->setInterval(m_speed);
    connect(m_timer, &QTimer::timeout, this, &TRunLabel::Tick);
}

void TRunLabel::SetLabelStyle(TRLabelStyle style) {
    m_labelStyle = style;
    update();
}

void TRunLabel::SetDirection(TRDirection direction) {
    m_direction = direction;
    update();
}

void TRunLabel::SetRText(const QString &text) {
    m_text = text;
    update();
}

void TRunLabel::SetSteps(int steps) {
    // At least one step, so that the division in TextPosition has a usable divisor.
    m_steps = std::max(1, steps);
    update();
}

void TRunLabel::SetSpeed(int speed) {
    m_speed = std::clamp(speed, kMinSpeed, kMaxSpeed);
    m_timer->setInterval(m_speed);
}

void TRunLabel::SetColor(const QColor &color) {
    m_color = color;
    update();
}

void TRunLabel::SetRFont(const QFont &font) {
    m_font = font;
    update();
}

void TRunLabel::SetRFontColor(const QColor &color) {
    m_fontColor = color;
    update();
}

bool TRunLabel::IsRunning() const {
    return m_timer->isActive();
}

void TRunLabel::Run(int step) {
    if (IsRunning())
        return;
    // A start beyond the last step is pulled back to m_steps. Nothing moves until the first
    // timeout, one interval later.
    m_step = std::clamp(step, 0, m_steps);
    m_timer->start();
}

// OnBegin comes only from a run that starts at 0, so Run(5) goes without it. With the default 66
// steps of 200 ms, a full run takes about 13.2 seconds.
void TRunLabel::Tick() {
    if (m_step == 0)
        emit OnBegin();
    ++m_step;
    // repaint() draws at once, so slots of OnStep find the new position already on screen;
    // update() would leave it for later.
    repaint();
    emit OnStep();
    // The step can pass the limit: Run(66) with 66 steps reaches 67 at its first tick, and
    // SetSteps may lower the limit during a run. A test for equality would miss both.
    if (m_step >= m_steps) {
        m_timer->stop();
        // Back to the start before OnEnd, so that a run started from there begins anew.
        m_step = 0;
        emit OnEnd();
    }
}

// Without steps the fraction is 0, which avoids a division by zero. For rdRightToLeft, a text 40
// wide in a control 100 wide goes from x = 100 to x = -40. rdStatic ignores the step and centres
// the text both ways.
QPoint TRunLabel::TextPosition(TRDirection direction, int step, int steps, QSize text, QSize control) {
    const double fraction = steps > 0 ? double(step) / steps : 0.0;
    const int w = text.width();
    const int h = text.height();
    const int width = control.width();
    const int height = control.height();
    switch (direction) {
    case rdRightToLeft:
        return {Travelled(1.0 - fraction, w, width), Centred(h, height)};
    case rdLeftToRight:
        return {Travelled(fraction, w, width), Centred(h, height)};
    case rdTopToBottom:
        return {Centred(w, width), Travelled(1.0 - fraction, h, height)};
    case rdBottomToTop:
        return {Centred(w, width), Travelled(fraction, h, height)};
    case rdStatic:
        break;
    }
    return {Centred(w, width), Centred(h, height)};
}

void TRunLabel::paintEvent(QPaintEvent *) {
    // Widgets paint into a back buffer already, so the text never flickers while it moves.
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    painter.setFont(m_font);
    const QFontMetrics metrics(m_font);
    // The extra 2 * kShadowDepth leaves room for the copies drawn below, which lie up to that far
    // right and down of the box's corner.
    const QSize text(metrics.horizontalAdvance(m_text) + 2 * kShadowDepth, metrics.height() + 2 * kShadowDepth);
    const QPoint at = TextPosition(m_direction, m_step, m_steps, text, size());
    const QRect box(at, text);
    const auto draw = [&](const QColor &colour, QPoint offset) {
        painter.setPen(colour);
        painter.drawText(box.translated(offset), Qt::AlignLeft | Qt::AlignTop, m_text);
    };
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    if (m_labelStyle == rlRaised) {
        draw(highlight, {0, 0});
        draw(shadow, {2 * kShadowDepth, 2 * kShadowDepth});
    } else if (m_labelStyle == rlLowered) {
        draw(shadow, {0, 0});
        draw(highlight, {2 * kShadowDepth, 2 * kShadowDepth});
    }
    // The face is drawn last, over both edge copies, and at the same offset in each style, so a
    // change of style does not shift the text.
    draw(m_fontColor, {kShadowDepth, kShadowDepth});
}
