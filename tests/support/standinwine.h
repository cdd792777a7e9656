#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

/// A program named "wine" first on the PATH while it lives, which records what it was started with (its
/// arguments, its WINEPREFIX and its working folder) and exits.
class StandInWine {
public:
    struct Start {
        QStringList arguments;
        std::optional<QString> winePrefix; ///< nullopt when the variable was not set
        QString workingDirectory;
    };

    StandInWine();
    ~StandInWine();
    StandInWine(const StandInWine &) = delete;
    StandInWine &operator=(const StandInWine &) = delete;

    bool IsReady() const { return m_ready; }
    /// Takes wine away from the PATH altogether (only the folders a shell needs stay).
    void HideWine();
    /// The start recorded so far; nullopt while the program has not run (or not finished writing).
    std::optional<Start> Recorded() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_savedPath;
    bool m_ready = false;
};
