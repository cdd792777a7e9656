#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

/// Takes the place of the user's browser while it lives: every http and https address the program asks the
/// desktop to open is recorded instead of opened.
class UrlRecorder final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UrlRecorder)

public:
    UrlRecorder();
    ~UrlRecorder() override;

    const QList<QUrl> &Opened() const { return m_opened; }
    void Clear() { m_opened.clear(); }

public slots:
    // Called by QDesktopServices by name.
    void Open(const QUrl &url) { m_opened.append(url); }

private:
    QList<QUrl> m_opened;
};
