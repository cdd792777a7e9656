#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

// Lays out a made-up game installation, and Wine prefixes that register it, under a temporary folder. Tests drive
// the game lookup, the archives, the cursors and the localization files against it without a real game.

class FakeGameInstall {
public:
    /// Where a prefix's system.reg keeps the game's key: under Wow6432Node (64-bit prefix) or not (32-bit).
    enum class KeyPlace { Wow64, Plain };

    /// What system.reg says about the game.
    struct Registration {
        KeyPlace place = KeyPlace::Wow64;
        QString vendorKey = QStringLiteral("EA Games"); ///< installs write "EA GAMES" as well
        QString installDirValue = QStringLiteral("C:\\Program Files (x86)\\EA Games\\Battlefield 2");
        QString language = QStringLiteral("English");
        bool dosDevicesLink = true; ///< dosdevices/c: -> ../drive_c; else only drive_c exists
    };

    /// Encoding of the picture inside a generated cursor.
    enum class CursorPayload { Bmp32, Bmp8, Png };

    struct ArchiveEntry {
        QByteArray name; ///< stored name, raw bytes
        QByteArray data;
    };

    /// `root` is an existing empty folder, usually a QTemporaryDir's path.
    explicit FakeGameInstall(QString root);

    QString Root() const { return m_root; }
    /// A home folder under the root, for the lookup's environment; empty until something is put there.
    QString HomeDir() const { return m_root + QStringLiteral("/home"); }
    /// The game folder that files are written to; set by CreateWinePrefix or UseInstallDir.
    QString InstallDir() const { return m_installDir; }

    /// Creates a Wine prefix at `prefixDir` (absolute) whose system.reg registers the game as `registration` says,
    /// and the game folder at `gameDirInDriveC` under its drive_c, spelt in whatever letter case the test wants.
    /// That folder becomes InstallDir. Returns the game folder.
    QString
    CreateWinePrefix(const QString &prefixDir, const Registration &registration,
                     const QString &gameDirInDriveC = QStringLiteral("Program Files (x86)/EA Games/Battlefield 2"));

    /// Makes `absoluteDir` the game folder (an install copied by hand, or the Windows layout).
    void UseInstallDir(const QString &absoluteDir);

    /// The text of a system.reg holding the game's key as `registration` says, among a few unrelated keys.
    static QByteArray SystemRegText(const Registration &registration);

    /// Writes `bytes` to `relativePath` under the game folder, creating folders as spelt.
    void WriteFile(const QString &relativePath, const QByteArray &bytes);
    /// Writes lines as a localization file does: byte-order mark, UTF-16 little-endian, CR LF after each line.
    void WriteUtf16File(const QString &relativePath, const QStringList &lines);
    /// Writes any file by absolute path, creating folders.
    static void WriteAbsoluteFile(const QString &absolutePath, const QByteArray &bytes);

    /// Writes a deflated ZIP archive at `relativePath` under the game folder.
    void WriteArchive(const QString &relativePath, const QList<ArchiveEntry> &entries);
    /// Writes the game's client archives holding a small WAVE (WaveBytes) for every entry of the sound table, the
    /// event sounds and the coughs, under '/' names. The expansion's archives only with `expansion`.
    void WriteSoundArchives(bool expansion);
    /// Damages the recorded CRC-32 of one entry of an archive under the game folder.
    void BreakEntryCrc(const QString &relativeArchivePath, const QByteArray &entryName);
    /// The expansion's marker archive alone.
    void WriteExpansionMarker();
    /// Valid cursor files for the arrow, busy, wait and text cursors (CursorImageFor gives their pictures).
    void WriteCursors();

    /// A short 8-bit mono WAVE whose samples depend on `entryName`, so tests can tell which entry was extracted.
    static QByteArray WaveBytes(QStringView entryName);
    /// An animated cursor (RIFF ACON) of one frame holding `image` with `hotspot`.
    static QByteArray AniCursorBytes(const QImage &image, QPoint hotspot, CursorPayload payload);
    /// A small picture with a transparent corner, different for each `seed`.
    static QImage CursorImageFor(int seed, int size = 32);

private:
    QString m_root;
    QString m_installDir;
};
