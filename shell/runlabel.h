#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QWidget>

class QTimer;

// A label whose text runs across it (TRunLabel): each tick of its timer moves the text one step on, and after
// `Steps` steps the run ends.
class TRunLabel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRunLabel)

public:
    enum TRLabelStyle { rlNormal, rlRaised, rlLowered };
    Q_ENUM(TRLabelStyle)
    enum TRDirection { rdStatic, rdRightToLeft, rdLeftToRight, rdTopToBottom, rdBottomToTop };
    Q_ENUM(TRDirection)

    static constexpr int kShadowDepth = 1;
    static constexpr int kMinSpeed = 1;
    static constexpr int kMaxSpeed = 1000;

    explicit TRunLabel(QWidget *parent = nullptr);

    TRLabelStyle LabelStyle() const { return m_labelStyle; }
    void SetLabelStyle(TRLabelStyle style);
    TRDirection Direction() const { return m_direction; }
    void SetDirection(TRDirection direction);
    QString RText() const { return m_text; }
    void SetRText(const QString &text);
    int Steps() const { return m_steps; }
    void SetSteps(int steps);
    /// Milliseconds between two steps, kept between 1 and 1000.
    int Speed() const { return m_speed; }
    void SetSpeed(int speed);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    QFont RFont() const { return m_font; }
    void SetRFont(const QFont &font);
    QColor RFontColor() const { return m_fontColor; }
    void SetRFontColor(const QColor &color);
    int Step() const { return m_step; }
    bool IsRunning() const;

    /// Starts the run at `step`, unless it runs already.
    void Run(int step);

    /// Where the text is drawn at `step` of `steps`, for a text of `text` pixels (shadow included) in a control of
    /// `control` pixels.
    static QPoint TextPosition(TRDirection direction, int step, int steps, QSize text, QSize control);

    QSize sizeHint() const override { return {105, 20}; }

signals:
    void OnBegin();
    void OnStep();
    void OnEnd();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Tick();

    TRLabelStyle m_labelStyle = rlNormal;
    TRDirection m_direction = rdRightToLeft;
    QString m_text;
    int m_steps = 66;
    int m_speed = 200;
    QColor m_color;
    QFont m_font;
    QColor m_fontColor = Qt::black;
    int m_step = 0;
    QTimer *m_timer = nullptr;
};
