// Stats archive files: read as the program reads a saved snapshot, loaded, saved again and read back.
// Input: the bytes of a file.

#include "base/textcodec.h"
#include "fuzz/documentchecks.h"
#include "fuzz/fuzzcheck.h"
#include "profile/statsarchive.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

QTemporaryDir &Folder() {
    static QTemporaryDir folder;
    return folder;
}

void WriteBytes(const QString &path, QByteArrayView bytes) {
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              file.write(bytes.data(), bytes.size()) == bytes.size(),
          "the scratch file can be written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Check(Folder().isValid(), "a scratch folder exists");
    const QString input = Folder().filePath(u"input.xml"_s);
    WriteBytes(input, QByteArrayView(data, qsizetype(size)));

    const ArchiveResult read = ReadArchiveFile(input);
    Check(read.ok, "a file that exists is read");
    // The file's CR LF pairs come back as LF; a CR of its own stays, and XML reads it as a line end too.
    Check(read.text == DecodeText(QByteArrayView(data, qsizetype(size))).replace(u"\r\n"_s, u"\n"_s),
          "a file is read by its mark, else as UTF-8, else as Windows-1252, with CR LF as LF");
    Check(IsValidUtf16(read.text), "a file reads as valid UTF-16");

    StatsDocument document;
    if (!document.Load(read.text)) {
        Check(!document.IsActive() && document.Text().isEmpty(), "a failed load leaves an inactive document");
        return 0;
    }
    CheckSurvivesReload(document);

    // Saved as the XML tab saves it, then read and loaded as a snapshot again.
    const QString saved = Folder().filePath(u"saved.xml"_s);
    const ArchiveResult written = WriteArchiveFile(saved, document.Text());
    Check(written.ok, "the document's text is written");
    const ArchiveResult readBack = ReadArchiveFile(saved);
    Check(readBack.ok, "the written file is read");
    if (readBack.text != document.Text())
        PropertyBroken("a saved document reads back as its text",
                       Shown(document.Text()) + u"\n----\n"_s + Shown(readBack.text));
    StatsDocument again;
    Check(again.Load(readBack.text), "a saved document loads");
    Check(again.Text() == document.Text(), "a saved document loads into the same text");
    Check(FlattenedLines(again) == FlattenedLines(document), "a saved document keeps its flattened lines");
    return 0;
}
