#pragma once

#include <QImage>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

class QTimer;

class PictureStore;

// A picture control of the window (the img… controls) and the window side of the web pictures.

/// Shows one picture scaled into its bounds, keeping its proportions and centred; a click on it emits `Clicked`.
/// It stays a QLabel so that its hint is translated like a label's.
class PictureWidget final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureWidget)

public:
    enum class Scaling {
        Fit,        ///< grows or shrinks to fill the bounds
        ShrinkOnly, ///< never larger than the picture itself
    };

    explicit PictureWidget(QWidget *parent = nullptr);

    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return m_picture; }
    void SetScaling(Scaling scaling);
    /// Makes the control as tall as this ratio of its width, whatever it shows, so a layout keeps its place when
    /// the picture changes or blanks.
    void SetAspectRatio(QSize ratio);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    Scaling m_scaling = Scaling::Fit;
    QSize m_aspect;
    QPixmap m_scaled; // m_picture at the size last painted
    bool m_pressed = false;
};

/// Puts web pictures into the window's picture controls: the application-starting cursor while a picture is
/// fetched, the default picture when the store cannot be reached, and the messages of a picture that does not
/// decode handed to the window through signals, so the caller owns the status bar and the message boxes.
class WebPictureLoader final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebPictureLoader)

public:
    explicit WebPictureLoader(PictureStore &store, QObject *parent = nullptr);

    PictureStore &Store() const { return m_store; }

    /// Rank and award pictures. False when the store could not be reached: the default picture is shown.
    bool LoadWebPng(const QString &key, QLabel *image);
    /// Kit, vehicle, weapon, map, army, soldier and unlock pictures; as `LoadWebPng`.
    bool LoadWebJpeg(const QString &key, QLabel *image);

    /// The one-pixel blank picture (first of imglPixel) that empties a picture control.
    void ShowBlank(QLabel *image) const;
    const QImage &BlankPicture() const { return m_blank; }

    /// Shows a picture in a PictureWidget, or as the pixmap of any other label.
    static void ShowPicture(QLabel *image, const QImage &picture);

signals:
    /// A picture was read and shown: one loading-gauge step. Emitted after the control holds the picture and the
    /// cursor is back, so processing pending events here repaints the new picture.
    void PictureShown();
    /// A JPEG picture did not decode: the status bar text.
    void StatusText(const QString &text);
    /// A PNG picture did not decode: the caller plays the cough and shows a warning box with this text.
    void Warning(const QString &text);

private:
    // A picture asked for while another wait ran (a fetch): asked again once that wait is over, unless the
    // control shows something else by then.
    struct Deferred {
        QPointer<QLabel> image;
        QString key;
        bool png = false;
        qint64 shown = 0; // what the control showed meanwhile
    };

    bool Load(const QString &key, bool png, QLabel *image);
    void RetryDeferred();

    PictureStore &m_store;
    QImage m_blank;
    QImage m_fallback; // shown when the store has no default picture of its own
    QList<Deferred> m_deferred;
    QTimer *m_retry = nullptr;
};
