// The media library loader over any eight files: the input is split at each "\x00MediaDB\x00"
// into the texts of MediaDB.db0, db1, ... (a file whose part is missing is not there). Every
// column must come out with one value per row, and a repair must be reported when rows were
// read but a file was missing.

#include "FuzzCheck.h"

#include "trackstore/MediaLibraryFiles.h"
#include "trackstore/TrackStore.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QByteArray input = Fuzz::Bytes(data, size);
    const QByteArray separator("\0MediaDB\0", 9);
    QList<QByteArray> parts;
    for (qsizetype from = 0; parts.size() < 8;) {
        const qsizetype at = input.indexOf(separator, from);
        parts << input.mid(from, at < 0 ? -1 : at - from);
        if (at < 0)
            break;
        from = at + separator.size();
    }

    const QString folder = Fuzz::ScratchFolder();
    const QStringList names = MediaLibraryFiles::FileNames();
    for (int i = 0; i < names.size(); ++i) {
        if (i < parts.size())
            Fuzz::WriteScratch(names.at(i), parts.at(i));
        else
            QFile::remove(folder + names.at(i));
    }

    TrackStore store;
    TrackTable &media = store.MediaDB();
    const MediaLibraryFiles::LoadResult result = MediaLibraryFiles::Load(media, folder);
    FUZZ_CHECK(result.loaded);
    FUZZ_CHECK(!result.unreadable);
    const int rows = media.rowCount();
    for (const QString &column : MediaLibraryFiles::Columns()) {
        FUZZ_CHECK(media.column(column).size() == rows);
        for (const QString &value : media.column(column))
            FUZZ_CHECK(!value.contains(u'\n') && !value.contains(u'\r'));
    }
    if (parts.size() < names.size() && rows > 0)
        FUZZ_CHECK(result.repaired);
    FUZZ_CHECK(result.repaired == !result.message.isEmpty());
    return 0;
}
