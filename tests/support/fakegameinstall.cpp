/*
 * Builds a game installation on disk for tests: folders, a Wine registry file, sound archives and
 * animated cursors. CreateWinePrefix or UseInstallDir has to come first, because they set the
 * install folder that the relative paths of the other writers start from. Binary formats are put
 * together in memory by small append helpers and then written in one go, while archives go through
 * libzip. Contents are computed from names and seeds, so a test can work out the expected bytes
 * again by calling the same static functions. Checked failures throw, which ends the setup at that
 * point.
 */
#include "fakegameinstall.h"

#include "gamedata/gameinstall.h"
#include "gamedata/soundtable.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>

#include <zip.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Throws and so never returns; code after a call to it can rely on the checked condition.
void Fail(const QString &what) {
    throw std::runtime_error(what.toStdString());
}

// Low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void AppendU16(QByteArray &out, quint16 value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

void AppendU32(QByteArray &out, quint32 value) {
    AppendU16(out, static_cast<quint16>(value & 0xFFFF));
    AppendU16(out, static_cast<quint16>(value >> 16));
}

// A RIFF chunk: four-character id, 32-bit size, body. The size leaves out the padding byte that
// keeps the next chunk on an even offset, so a 5-byte body states 5 but takes 4 + 4 + 5 + 1 = 14
// bytes.
QByteArray Chunk(QByteArrayView id, const QByteArray &body) {
    QByteArray out = id.toByteArray();
    AppendU32(out, static_cast<quint32>(body.size()));
    out += body;
    if (body.size() % 2 != 0)
        out.append('\0');
    return out;
}

// Registry text escaping as Wine writes it: backslash and quote escaped, anything past ASCII as \x.
QByteArray RegEscape(QStringView text) {
    // C:\Games becomes C:\\Games, and é becomes \xe9. The loop sees UTF-16 units, so a character
    // beyond the basic plane gives two escapes.
    QByteArray out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            out.append('\\').append(static_cast<char>(c.unicode()));
        else if (c.unicode() < 0x80)
            out.append(static_cast<char>(c.unicode()));
        else
            out.append("\\x").append(QByteArray::number(c.unicode(), 16));
    }
    return out;
}

// Gives the bitmap form used inside icon and cursor files: a 40-byte header without a file header,
// the palette if any, the colour rows, then a 1-bit transparency mask.
QByteArray DibBytes(const QImage &source, FakeGameInstall::CursorPayload payload) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const bool paletted = payload == FakeGameInstall::CursorPayload::Bmp8;
    QList<QRgb> palette;
    if (paletted) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Alpha is forced to opaque so that a colour has one palette entry however its
                // alpha varies. Fully transparent pixels get no entry, as the mask hides them.
                const QRgb opaque = image.pixel(x, y) | 0xFF000000u;
                if (qAlpha(image.pixel(x, y)) != 0 && !palette.contains(opaque))
                    palette.append(opaque);
            }
        // Pixels are stored as one-byte indexes, which reach 0 to 255.
        if (palette.size() > 256)
            Fail(u"too many colours for an 8-bit cursor"_s);
    }
    const int bitCount = paletted ? 8 : 32;
    QByteArray out;
    AppendU32(out, 40);
    AppendU32(out, static_cast<quint32>(w));
    // Icon and cursor bitmaps state twice the real height, since the mask rows follow the colour
    // rows: a 32-pixel picture says 64.
    AppendU32(out, static_cast<quint32>(h * 2));
    AppendU16(out, 1);
    AppendU16(out, static_cast<quint16>(bitCount));
    // The last six header fields; the fifth is the number of palette colours in use. They bring
    // the header to 16 + 24 = 40 bytes.
    for (int i = 0; i < 6; ++i)
        AppendU32(out, i == 4 && paletted ? static_cast<quint32>(palette.size()) : 0);
    for (const QRgb colour : std::as_const(palette)) {
        out.append(static_cast<char>(qBlue(colour))).append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour))).append('\0');
    }
    // Rows are padded to a multiple of four bytes: 33 pixels at 8 bits give (264 + 31) / 32 = 9
    // words, so 36 bytes.
    const int colorStride = ((w * bitCount + 31) / 32) * 4;
    // A positive height means the bottom row is stored first; the mask below must run in the same
    // order.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            if (paletted) {
                row.append(static_cast<char>(qAlpha(p) == 0 ? 0 : palette.indexOf(p | 0xFF000000u)));
            } else {
                row.append(static_cast<char>(qBlue(p))).append(static_cast<char>(qGreen(p)));
                row.append(static_cast<char>(qRed(p))).append(static_cast<char>(qAlpha(p)));
            }
        }
        row.resize(colorStride, '\0');
        out += row;
    }
    const int maskStride = ((w + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        // A set bit means transparent, with the leftmost pixel in the highest bit: x = 10 sets
        // 0x20 in byte 1.
        for (int x = 0; x < w; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        out += row;
    }
    return out;
}

} // namespace

FakeGameInstall::FakeGameInstall(QString root)
    : m_root(std::move(root)) {}

// The registry gets installDirValue as the caller gave it; it isn't derived from the folder
// created here, so a caller who wants the two to match must pass matching values.
QString FakeGameInstall::CreateWinePrefix(const QString &prefixDir, const Registration &registration,
                                          const QString &gameDirInDriveC) {
    const QString gameDir = prefixDir + u"/drive_c/"_s + gameDirInDriveC;
    if (!QDir().mkpath(gameDir))
        Fail(u"cannot create "_s + gameDir);
    if (registration.dosDevicesLink) {
        QDir().mkpath(prefixDir + u"/dosdevices"_s);
        // The target is relative to dosdevices, so the link holds wherever the prefix lies.
        // Linking fails if c: already exists, so a second call for the same prefix with the link
        // enabled throws.
        if (!QFile::link(u"../drive_c"_s, prefixDir + u"/dosdevices/c:"_s))
            Fail(u"cannot link dosdevices/c:"_s);
    }
    WriteAbsoluteFile(prefixDir + u"/system.reg"_s, SystemRegText(registration));
    // Set only after every step has worked; if one throws, the earlier install folder stays in
    // force.
    m_installDir = QDir::cleanPath(gameDir);
    return m_installDir;
}

void FakeGameInstall::UseInstallDir(const QString &absoluteDir) {
    QDir().mkpath(absoluteDir);
    m_installDir = QDir::cleanPath(absoluteDir);
}

// Puts the game's key behind unrelated sections, so a reader must find it among default values,
// numbers and binary data. Backslashes in keys and strings are doubled, as the file format
// demands.
QByteArray FakeGameInstall::SystemRegText(const Registration &registration) {
    // On 64-bit Windows, 32-bit programs have their software keys redirected below Wow6432Node;
    // the other choice uses the plain branch.
    const QString key = (registration.place == KeyPlace::Wow64 ? u"Software\\Wow6432Node"_s : u"Software"_s) +
                        u"\\Electronic Arts\\"_s + registration.vendorKey + u"\\Battlefield 2"_s;
    QByteArray text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
    text += "[Software\\\\Classes\\\\.txt] 1700000000\n#time=1da0000000000000\n@=\"txtfile\"\n\n";
    // The binary value runs over two lines joined by a trailing backslash, so a reader that treats
    // each line as a whole value would trip here.
    text += "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion] 1700000000\n"
            "\"ProgramFilesDir\"=\"C:\\\\Program Files\"\n"
            "\"Blob\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,\\\n"
            "  19,1a,1b,1c\n"
            "\"Count\"=dword:00000002\n\n";
    text += "[" + RegEscape(key) + "] 1700000000\n";
    text += "#time=1da0000000000000\n";
    text += "\"InstallDir\"=\"" + RegEscape(registration.installDirValue) + "\"\n";
    text += "\"Language\"=\"" + RegEscape(registration.language) + "\"\n";
    text += "\"Version\"=\"1.50\"\n\n";
    return text;
}

void FakeGameInstall::WriteAbsoluteFile(const QString &absolutePath, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(absolutePath).path());
    // The bytes go to a temporary file that replaces the target on commit; if a step fails, a file
    // already there keeps its old content.
    QSaveFile file(absolutePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(u"cannot write "_s + absolutePath);
}

void FakeGameInstall::WriteFile(const QString &relativePath, const QByteArray &bytes) {
    // With an empty install folder the path would begin at the file system root.
    if (m_installDir.isEmpty())
        Fail(u"no game folder yet"_s);
    WriteAbsoluteFile(m_installDir + u'/' + relativePath, bytes);
}

void FakeGameInstall::WriteUtf16File(const QString &relativePath, const QStringList &lines) {
    // The byte order mark for little-endian UTF-16. Each line, the last included, ends in CR LF,
    // and an empty list leaves just these two bytes.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString &line : lines) {
        for (const QChar c : line + u"\r\n"_s)
            AppendU16(bytes, c.unicode());
    }
    WriteFile(relativePath, bytes);
}

void FakeGameInstall::WriteArchive(const QString &relativePath, const QList<ArchiveEntry> &entries) {
    const QString path = m_installDir + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    int error = 0;
    // An archive already at this path is emptied first, so its old entries don't survive.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        Fail(u"cannot create "_s + path);
    for (const ArchiveEntry &entry : entries) {
        // The buffers stay alive in `entries` until zip_close has written them.
        zip_source_t *source = zip_source_buffer(archive, entry.data.constData(), entry.data.size(), 0);
        // libzip refuses a name that is already in the archive, so names in `entries` must be
        // unique.
        const zip_int64_t index =
            source == nullptr ? -1 : zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            // The archive takes over the source only when adding succeeds; after a failure it is
            // still ours to free.
            zip_source_free(source);
            zip_discard(archive);
            Fail(u"cannot add an entry to "_s + path);
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    // The file is written only here. When closing fails the handle stays valid and has to be
    // discarded, or it leaks.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        Fail(u"cannot write "_s + path);
    }
}

// Collects the sounds of the table, the page events and the three coughs, groups them by archive
// and writes each archive once. It has to group first, because WriteArchive replaces the whole
// file.
void FakeGameInstall::WriteSoundArchives(bool expansion) {
    QList<TSound> sounds;
    for (const QList<TSound> &group : BuildSoundTable(true, true))
        sounds += group;
    for (const SoundEvent event :
         {SoundEvent::PageChange, SoundEvent::ToolButton, SoundEvent::ChartAxis, SoundEvent::ColumnSort,
          SoundEvent::MapDetail, SoundEvent::UnlockClick, SoundEvent::AwardDetail, SoundEvent::FetchProgress})
        sounds.append(EventSound(event));
    for (int n = 1; n <= 3; ++n)
        sounds.append(CoughSound(n));

    QMap<QString, QList<ArchiveEntry>> archives;
    QSet<QString> seen;
    for (const TSound &sound : std::as_const(sounds)) {
        const bool isExpansion = sound.Archive.startsWith(u"mods\\xpack"_s);
        // Several sounds may share one entry, and adding it twice would make WriteArchive throw.
        if ((isExpansion && !expansion) || seen.contains(sound.Archive + u'|' + sound.Entry))
            continue;
        seen.insert(sound.Archive + u'|' + sound.Entry);
        QString name = sound.Entry;
        name.replace(u'\\', u'/');
        // The archive stores the name with forward slashes, but the sound bytes are computed from
        // the entry as the table spells it. A test that wants the same bytes must pass that
        // spelling to WaveBytes.
        archives[sound.Archive].append(ArchiveEntry{name.toLatin1(), WaveBytes(sound.Entry)});
    }
    for (auto it = archives.cbegin(); it != archives.cend(); ++it) {
        QString path = it.key();
        path.replace(u'\\', u'/');
        WriteArchive(path, it.value());
    }
}

// Damages the stored checksum of one entry and leaves its data alone, so the archive still opens
// and lists its entries but reading this one fails its check. Throws if the entry isn't found.
void FakeGameInstall::BreakEntryCrc(const QString &relativeArchivePath, const QByteArray &entryName) {
    const QString path = m_installDir + u'/' + relativeArchivePath;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        Fail(u"cannot read "_s + path);
    QByteArray zip = in.readAll();
    in.close();
    const auto u16 = [&zip](qsizetype at) {
        return qFromLittleEndian<quint16>(zip.constData() + at);
    };
    const auto u32 = [&zip](qsizetype at) {
        return qFromLittleEndian<quint32>(zip.constData() + at);
    };
    const auto flip = [&zip](qsizetype at) {
        // The same mask is applied to both copies of the checksum, so equal copies stay equal:
        // 0x12 becomes 0x48 in each. A second call for the same entry restores the file.
        zip[at] = static_cast<char>(zip[at] ^ 0x5A);
    };

    // The end record closes the archive, so the search runs from the back. It holds the entry
    // count at offset 10 and the start of the central directory at 16.
    const qsizetype end = zip.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (end < 0)
        Fail(u"no end of central directory in "_s + path);
    const int count = u16(end + 10);
    qsizetype at = u32(end + 16);
    for (int i = 0; i < count; ++i) {
        const int nameLength = u16(at + 28);
        const int extraLength = u16(at + 30);
        const int commentLength = u16(at + 32);
        if (zip.mid(at + 46, nameLength) == entryName) {
            // The checksum stands twice: at offset 16 of the directory record, and at offset 14 of
            // the local header, whose position the record gives at 42.
            flip(at + 16);
            flip(u32(at + 42) + 14);
            WriteAbsoluteFile(path, zip);
            return;
        }
        // A record is 46 fixed bytes plus three variable parts: a 10-character name with no extra
        // data or comment moves on by 56.
        at += 46 + nameLength + extraLength + commentLength;
    }
    Fail(u"no such entry in "_s + path);
}

void FakeGameInstall::WriteExpansionMarker() {
    WriteArchive(kExpansionMarkerFile.toString(), {ArchiveEntry{"readme.txt", "expansion"}});
}

void FakeGameInstall::WriteCursors() {
    const QStringView files[] = {kArrowCursorFile, kBusyCursorFile, kWaitCursorFile, kTextCursorFile};
    // The seed changes picture and hotspot together, so no two files are alike: the first has its
    // hotspot at (1, 2), the last at (4, 5).
    int seed = 0;
    for (const QStringView file : files) {
        WriteFile(file.toString(),
                  AniCursorBytes(CursorImageFor(seed), QPoint(seed + 1, seed + 2), CursorPayload::Bmp32));
        ++seed;
    }
}

// The samples are the 16-byte MD5 of the name repeated four times, so different entries can be
// told apart by their bytes and the same name gives the same file.
QByteArray FakeGameInstall::WaveBytes(QStringView entryName) {
    const QByteArray seed = QCryptographicHash::hash(entryName.toUtf8(), QCryptographicHash::Md5);
    QByteArray samples;
    for (int i = 0; i < 4; ++i)
        samples += seed;
    QByteArray wave = "RIFF";
    // The RIFF size counts what follows it: 4 for WAVE, 24 for the format chunk and 8 for the data
    // header, plus 64 samples, makes 100.
    AppendU32(wave, static_cast<quint32>(36 + samples.size()));
    wave += "WAVEfmt ";
    AppendU32(wave, 16);
    AppendU16(wave, 1);    // PCM
    AppendU16(wave, 1);    // mono
    AppendU32(wave, 8000); // samples per second
    AppendU32(wave, 8000); // bytes per second
    AppendU16(wave, 1);    // block alignment
    AppendU16(wave, 8);    // bits per sample
    wave += "data";
    AppendU32(wave, static_cast<quint32>(samples.size()));
    return wave + samples;
}

// Wraps from the inside out: the picture, a cursor resource with one directory entry, an icon
// chunk, the frame list and the outer RIFF chunk. Each size is taken from finished bytes, so the
// inner parts must be complete first.
QByteArray FakeGameInstall::AniCursorBytes(const QImage &image, QPoint hotspot, CursorPayload payload) {
    QByteArray picture;
    if (payload == CursorPayload::Png) {
        QBuffer buffer(&picture);
        buffer.open(QIODevice::WriteOnly);
        image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    } else {
        picture = DibBytes(image, payload);
    }
    QByteArray resource;
    AppendU16(resource, 0);
    AppendU16(resource, 2); // cursor
    AppendU16(resource, 1);
    // Width and height have one byte each; 256 becomes 0, which the format reads as 256.
    resource.append(static_cast<char>(image.width() & 0xFF)).append(static_cast<char>(image.height() & 0xFF));
    resource.append('\0').append('\0');
    // In a cursor these two fields hold the hotspot, where an icon has its planes and bit count.
    AppendU16(resource, static_cast<quint16>(hotspot.x()));
    AppendU16(resource, static_cast<quint16>(hotspot.y()));
    AppendU32(resource, static_cast<quint32>(picture.size()));
    // The picture starts right after the 6-byte directory and its single 16-byte entry, at offset
    // 22.
    AppendU32(resource, 6 + 16);
    resource += picture;

    QByteArray header;
    // The header counts its own size field: 4 + 8 * 4 = 36.
    AppendU32(header, 36);
    for (const quint32 value : {1u, 1u, 0u, 0u, 0u, 0u, 10u, 1u}) // frames, steps, size, bits, planes, rate, flags
        AppendU32(header, value);
    // A list of text ahead of the frames, which a reader has to step over to reach the picture.
    QByteArray info = "INFO" + Chunk("INAM", "cursor");
    const QByteArray body =
        "ACON" + Chunk("anih", header) + Chunk("LIST", info) + Chunk("LIST", "fram" + Chunk("icon", resource));
    return Chunk("RIFF", body);
}

// Draws diagonal bands of 4-pixel squares in four colours, few enough for the 8-bit form. Seeds 0
// to 3 differ and 4 repeats 0; a negative seed could index before the array.
QImage FakeGameInstall::CursorImageFor(int seed, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    const QRgb colours[] = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(220, 220, 40)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A transparent top-left triangle gives the mask something to hold: at size 32 it
            // covers the pixels with x + y below 8. Pixel (12, 4) with seed 1 is opaque and takes
            // colour (3 + 1 + 1) % 4 = 1.
            const bool corner = x + y < size / 4;
            image.setPixel(x, y, corner ? qRgba(0, 0, 0, 0) : colours[(x / 4 + y / 4 + seed) % 4]);
        }
    return image;
}
