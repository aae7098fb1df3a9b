// The phone's database reader over any bytes: read once plain and once with the diagnostic view
// collecting its lines, then the read tracks and playlists moved into the tracklist as a phone
// scan does. Both reads must agree, every line of the description must be made from the file's
// own bytes, and every playlist item must name a tracklist row that exists.

#include "FuzzCheck.h"

#include "phonedb/DatabaseDescription.h"
#include "phonedb/DatabaseReader.h"
#include "trackstore/TrackStore.h"
#include "transfer/PhoneDatabaseLoad.h"

#include <memory>

namespace {

const QString kName = QStringLiteral("iTunesDB");

QList<QStringList> Rows(const TrackTable &table)
{
    QList<QStringList> columns;
    for (const QString &name : table.columnNames())
        columns << table.column(name);
    return columns;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    TrackStore plain;
    const iTunesDB::DatabaseReadResult read = iTunesDB::ReadDatabaseBytes(bytes, kName, plain, u'E');
    FUZZ_CHECK(read.fileSize == qint64(size));
    FUZZ_CHECK(read.ok() == (read.errorPosition < 0));
    FUZZ_CHECK(read.errorPosition < qint64(size));

    std::shared_ptr<const iTunesDB::DatabaseDescription> description;
    iTunesDB::DescriptionCollector collector([&](auto done) { description = std::move(done); });
    TrackStore described;
    const iTunesDB::DatabaseReadResult again =
        iTunesDB::ReadDatabaseBytes(bytes, kName, described, u'E', collector.sink());
    FUZZ_CHECK(again.error == read.error);
    FUZZ_CHECK(again.holdsDatabase == read.holdsDatabase);
    FUZZ_CHECK(Rows(described.TempStringHolder()) == Rows(plain.TempStringHolder()));
    FUZZ_CHECK(described.AllDbPlaylistItems() == plain.AllDbPlaylistItems());

    FUZZ_CHECK(description);
    FUZZ_CHECK(description->error() == read.error);
    qint64 previous = -1;
    for (qsizetype line = 0; line < description->lineCount(); ++line) {
        const qint64 position = description->position(line);
        FUZZ_CHECK(position > previous && position + 4 <= qint64(size));
        previous = position;
        FUZZ_CHECK(!description->lineUtf8(line).isEmpty());
    }

    // Every read row has a value in every column, and the playlists land on rows that exist.
    const TrackTable &temp = plain.TempStringHolder();
    for (const QString &name : temp.columnNames()) {
        if (name != TrackColumn::Playlists)
            FUZZ_CHECK(temp.column(name).size() == temp.rowCount());
    }
    const qsizetype names = temp.column(TrackColumn::Playlists).size();
    FUZZ_CHECK(names <= TrackStore::kSlotCount);
    MoveReadTracks(plain);
    const int rows = plain.TrackCount();
    FUZZ_CHECK(rows == temp.rowCount());
    FUZZ_CHECK(plain.PlaylistNames().size() == names);
    for (qsizetype slot = 0; slot < names; ++slot) {
        const QStringList &items = plain.PlaylistRows(int(slot));
        FUZZ_CHECK(items.size() == plain.DbPlaylistItems(int(slot)).size());
        for (const QString &item : items) {
            if (item == QLatin1String(" "))
                continue; // an item whose track is not in the database; RemoveDeadLinks drops it
            bool ok = false;
            const int row = item.toInt(&ok);
            FUZZ_CHECK(ok && row >= 0 && row < rows);
        }
    }
    return 0;
}
