#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <functional>

class PictureWidget;

/// Reads one of the program's "PNG" pictures by name into `image`; false when it is missing (LoadResourcePng).
using ResourcePngReader = std::function<bool(QStringView name, QImage &image)>;

// The three logos of the main window's header, imgLogoBF2, imgLogoGameSpy and imgLogoTamsel, drawn from the
// program's pictures "battlefield2", "gamespy" and "tamsel".
class LogoPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogoPanel)

public:
    explicit LogoPanel(QWidget *parent = nullptr);

    /// Shows each logo that `read` finds; false when one is missing, and that one keeps what it showed.
    bool LoadLogos(const ResourcePngReader &read);

private:
    struct Logo {
        PictureWidget *picture = nullptr;
        QString resource;
    };
    QList<Logo> m_logos;
};
