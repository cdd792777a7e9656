// Entries of the game's ZIP archives, read from memory.
// Input: the bytes of an archive.

#include "gamedata/ziparchive.h"
#include "base/textcodec.h"
#include "fuzz/fuzzcheck.h"

#include <zip.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Bounds the work one input can cause, since an archive may list thousands of entries and each
// intact one is read twice below.
constexpr zip_int64_t kEntries = 8;

// Discarding closes the archive without writing anything back, and also releases the source the
// archive took over.
struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));

    // The archive as libzip alone sees it: the recorded size and CRC of the first entry of each name.
    zip_error_t error;
    zip_error_init(&error);
    // The 0 keeps ownership of the buffer with the caller: libzip reads `data` in place and never
    // frees it, so it has to outlive `archive`.
    zip_source_t *source = zip_source_buffer_create(data, size, 0, &error);
    std::unique_ptr<zip_t, ArchiveCloser> archive(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
    zip_error_fini(&error);
    if (!archive) {
        // A failed open leaves the source with the caller. After a successful one the archive owns
        // it, so freeing it on that path as well would be a double free.
        zip_source_free(source);
        QByteArray entryData;
        const ExtractResult result = ReadArchiveEntry(bytes, u"Sound/Menu/rosePress.wav"_s, entryData);
        Check(result.IsError() && !result.message.isEmpty() && entryData.isEmpty(),
              "an archive that does not open is damaged");
        return 0;
    }

    const zip_int64_t count = std::min(zip_get_num_entries(archive.get(), 0), kEntries);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *stored = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (stored == nullptr || *stored == '\0')
            continue;
        const QByteArray rawName(stored);
        if (zip_name_locate(archive.get(), stored, ZIP_FL_ENC_RAW) != i)
            continue; // a later entry of a name already seen
        zip_stat_t stat;
        zip_stat_init(&stat);
        const bool hasStat = zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) == 0;

        // Every stored byte has its Windows-1252 character, which gives the byte back.
        const QString name = FromWindows1252(rawName);
        // Starts filled, so that the check for a damaged entry shows the old content was cleared
        // and not merely left alone.
        QByteArray entryData("left over");
        const ExtractResult result = ReadArchiveEntry(bytes, name, entryData);
        Check(result.status != ExtractResult::Status::ArchiveMissing &&
                  result.status != ExtractResult::Status::DestinationExists,
              "reading from memory needs no files");
        Check(result.status != ExtractResult::Status::EntryMissing, "an entry listed is found by its name");
        if (result.IsError()) {
            Check(!result.message.isEmpty() && entryData.isEmpty(), "a damaged entry gives a message and no data");
            continue;
        }
        // `valid` is a bit mask of the fields libzip filled in; the size means nothing unless its
        // bit is set.
        Check(hasStat && (stat.valid & ZIP_STAT_SIZE) && zip_uint64_t(entryData.size()) == stat.size,
              "an entry read has its recorded size");
        // The inner call with a null buffer returns zlib's starting value, which the outer call
        // continues over the data.
        const uLong crc =
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(entryData.constData()), uInt(entryData.size()));
        Check((stat.valid & ZIP_STAT_CRC) && crc == stat.crc, "an entry read has its recorded CRC-32");

        QByteArray again;
        // This read starts from an empty array and the first from a filled one, so equal results
        // also show that the earlier content has no influence.
        Check(ReadArchiveEntry(bytes, name, again).IsExtracted() && again == entryData, "reading is repeatable");
    }
    return 0;
}
