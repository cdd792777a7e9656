#pragma once

#include <QWidget>

// The splash window frmSplashScreen: borderless, centred and on top while the main window starts, with the file
// version in slblfxVersion.
class SplashWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplashWindow)

public:
    explicit SplashWindow(const QString &fileVersion, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
