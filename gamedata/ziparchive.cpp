#include "gamedata/ziparchive.h"

#include "base/textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Game sounds are well below a megabyte; the limit only keeps a hostile archive from exhausting memory.
constexpr zip_uint64_t kMaxEntrySize = 256ULL * 1024 * 1024;
constexpr zip_uint64_t kReadChunk = 64 * 1024;

struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

ExtractResult Outcome(ExtractResult::Status status, QString message = {}) {
    return ExtractResult{status, std::move(message)};
}

ExtractResult CrcError(const QString &entryName) {
    return Outcome(ExtractResult::Status::Error, u"CRC Error in \"%1\"."_s.arg(entryName));
}

ExtractResult DamagedEntry(const QString &entryName) {
    return Outcome(ExtractResult::Status::Error, u"Damaged data in \"%1\"."_s.arg(entryName));
}

std::optional<zip_uint64_t> FindEntry(zip_t *archive, const QByteArray &name) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *stored = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (stored != nullptr && name == QByteArrayView(stored))
            return static_cast<zip_uint64_t>(i);
    }
    return std::nullopt;
}

// Reads the entry at `index` whole: libzip checks the CRC only when a read reaches the end and reports it after
// handing the data over, so the data are kept until the whole entry was read and closed without an error.
ExtractResult ReadEntry(zip_t *archive, zip_uint64_t index, const QString &entryName, QByteArray &data) {
    data.clear();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > kMaxEntrySize)
        return DamagedEntry(entryName);

    zip_file_t *entry = zip_fopen_index(archive, index, 0);
    if (entry == nullptr)
        return DamagedEntry(entryName);

    int readError = ZIP_ER_OK;
    for (;;) {
        const qsizetype offset = data.size();
        data.resize(offset + static_cast<qsizetype>(kReadChunk));
        const zip_int64_t got = zip_fread(entry, data.data() + offset, kReadChunk);
        if (got < 0) {
            readError = zip_error_code_zip(zip_file_get_error(entry));
            data.resize(offset);
            break;
        }
        data.resize(offset + static_cast<qsizetype>(got));
        if (got == 0 || static_cast<zip_uint64_t>(data.size()) > stat.size)
            break;
    }
    const int closeError = zip_fclose(entry);
    ExtractResult result = Outcome(ExtractResult::Status::Extracted);
    if (readError == ZIP_ER_CRC || (readError == ZIP_ER_OK && closeError == ZIP_ER_CRC))
        result = CrcError(entryName);
    else if (readError != ZIP_ER_OK || closeError != ZIP_ER_OK)
        result = DamagedEntry(entryName);
    // Fewer bytes than recorded count as no data at all, which cannot match the recorded CRC; more cannot be right.
    else if (static_cast<zip_uint64_t>(data.size()) != stat.size)
        result = CrcError(entryName);
    // libzip checks no CRC for an entry without data, whose CRC-32 can only be 0.
    else if (data.isEmpty() && (stat.valid & ZIP_STAT_CRC) != 0 && stat.crc != 0)
        result = CrcError(entryName);
    if (!result.IsExtracted())
        data.clear();
    return result;
}

} // namespace

ExtractResult ExtractArchiveEntry(const QString &archivePath, const QString &entryName,
                                  const QString &destinationPath) {
    if (!QFileInfo(archivePath).isFile())
        return Outcome(ExtractResult::Status::ArchiveMissing);

    const QByteArray name = ToWindows1252(entryName);
    if (name.isEmpty() || name.contains('\0'))
        return Outcome(ExtractResult::Status::EntryMissing);

    int openError = 0;
    const std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &openError));
    if (!archive) {
        if (openError == ZIP_ER_NOENT || openError == ZIP_ER_OPEN)
            return Outcome(ExtractResult::Status::ArchiveMissing);
        return Outcome(ExtractResult::Status::Error, u"Damaged archive \"%1\"."_s.arg(archivePath));
    }

    const auto index = FindEntry(archive.get(), name);
    if (!index)
        return Outcome(ExtractResult::Status::EntryMissing);
    if (QFileInfo::exists(destinationPath))
        return Outcome(ExtractResult::Status::DestinationExists);

    QByteArray data;
    const ExtractResult read = ReadEntry(archive.get(), *index, entryName, data);
    if (!read.IsExtracted())
        return read;

    QSaveFile out(destinationPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        return Outcome(ExtractResult::Status::Error, u"Cannot write \"%1\"."_s.arg(destinationPath));
    return Outcome(ExtractResult::Status::Extracted);
}

ExtractResult ReadArchiveEntry(QByteArrayView archive, const QString &entryName, QByteArray &data) {
    data.clear();
    const QByteArray name = ToWindows1252(entryName);
    if (name.isEmpty() || name.contains('\0'))
        return Outcome(ExtractResult::Status::EntryMissing);

    // libzip opens an empty buffer as an empty archive, while an empty file is no archive at all.
    if (archive.isEmpty())
        return Outcome(ExtractResult::Status::Error, u"Damaged archive."_s);

    zip_error_t error;
    zip_error_init(&error);
    // The source reads the caller's bytes in place; zip_open_from_source owns it from then on.
    zip_source_t *source = zip_source_buffer_create(archive.data(), zip_uint64_t(archive.size()), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return Outcome(ExtractResult::Status::Error, u"Damaged archive."_s);
    }
    const std::unique_ptr<zip_t, ArchiveCloser> opened(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!opened) {
        zip_source_free(source);
        return Outcome(ExtractResult::Status::Error, u"Damaged archive."_s);
    }
    const auto index = FindEntry(opened.get(), name);
    if (!index)
        return Outcome(ExtractResult::Status::EntryMissing);
    return ReadEntry(opened.get(), *index, entryName, data);
}
