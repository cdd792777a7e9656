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

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), *index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
        stat.size > kMaxEntrySize)
        return DamagedEntry(entryName);

    zip_file_t *entry = zip_fopen_index(archive.get(), *index, 0);
    if (entry == nullptr)
        return DamagedEntry(entryName);

    // libzip checks the CRC only when a read reaches the end and reports it after handing the data over, so the
    // data stay in memory until the whole entry was read and closed without an error.
    QByteArray data;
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
    if (readError == ZIP_ER_CRC || (readError == ZIP_ER_OK && closeError == ZIP_ER_CRC))
        return CrcError(entryName);
    if (readError != ZIP_ER_OK || closeError != ZIP_ER_OK)
        return DamagedEntry(entryName);
    // Fewer bytes than recorded count as no data at all, which cannot match the recorded CRC; more cannot be right.
    if (static_cast<zip_uint64_t>(data.size()) != stat.size)
        return CrcError(entryName);

    QSaveFile out(destinationPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        return Outcome(ExtractResult::Status::Error, u"Cannot write \"%1\"."_s.arg(destinationPath));
    return Outcome(ExtractResult::Status::Extracted);
}
