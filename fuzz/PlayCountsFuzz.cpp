// The Play Counts reader over any file, for a database of up to 300 tracks (the first byte of
// the input says how many): one count per track that the file's header promises, each a number,
// and never more counts present than read.

#include "FuzzCheck.h"

#include "phonedb/PlayCounts.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype tracks = qsizetype(data[0]) + (data[0] & 1 ? 45 : 0);
    const QString path = Fuzz::WriteScratch(QStringLiteral("Play Counts"), Fuzz::Bytes(data + 1, size - 1));

    QStringList counts;
    qsizetype present = -1;
    const QString error = ReadPlayCounts(path, counts, tracks, &present);
    FUZZ_CHECK(error.isEmpty());
    FUZZ_CHECK(counts.size() <= tracks);
    FUZZ_CHECK(present >= 0 && present <= counts.size());
    for (const QString &count : counts) {
        bool ok = false;
        count.toUInt(&ok);
        FUZZ_CHECK(ok);
    }
    // A file that holds fewer bytes than its header and the first entry has no counts present.
    if (size - 1 < 100)
        FUZZ_CHECK(present == 0);
    return 0;
}
