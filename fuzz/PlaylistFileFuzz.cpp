// The playlist file reader over any bytes, as a .m3u and as a .pls: every entry is a path (a drive
// path or an absolute host path, never a URL), and the entries written as .m3u8 read back the same.

#include "FuzzCheck.h"

#include "intake/PlaylistFile.h"

#include <QDir>

namespace {

void Check(const QByteArray &bytes, const QString &listPath)
{
    const PlaylistFile::Contents contents = PlaylistFile::Parse(bytes, listPath);
    if (!contents.error.isEmpty()) {
        FUZZ_CHECK(contents.entries.isEmpty());
        return;
    }
    FUZZ_CHECK(contents.missing.isEmpty()); // nothing is looked up without an existence check
    QList<PlaylistFile::Entry> kept;
    for (const PlaylistFile::Entry &entry : contents.entries) {
        FUZZ_CHECK(!entry.path.isEmpty());
        FUZZ_CHECK(!entry.path.contains(u'\n') && !entry.path.contains(u'\r'));
        FUZZ_CHECK(!entry.path.contains(QLatin1String("://")) || entry.path.startsWith(u'/') ||
                   (entry.path.size() > 1 && entry.path.at(1) == u':'));
        FUZZ_CHECK(entry.seconds >= -1);
        // A list cannot keep blanks at either end of a line: such paths are not written back.
        if (entry.path == entry.path.trimmed())
            kept.append(entry);
    }
    for (const QString &url : contents.urls)
        FUZZ_CHECK(url.contains(QLatin1String("://")));

    const PlaylistFile::Contents again =
        PlaylistFile::Parse(PlaylistFile::M3u8(contents.name, kept), QStringLiteral("/fuzz/again.m3u8"));
    FUZZ_CHECK(again.error.isEmpty());
    FUZZ_CHECK(again.entries.size() == kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        FUZZ_CHECK(again.entries.at(i).path == kept.at(i).path);
        FUZZ_CHECK(again.entries.at(i).seconds == kept.at(i).seconds);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);
    Check(bytes, QStringLiteral("/fuzz/list.m3u"));
    Check(bytes, QStringLiteral("/fuzz/list.pls"));
    return 0;
}
