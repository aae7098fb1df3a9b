// The queue file reader over any file: every listed file can be asked for and marked, a file
// marked as added reads so and the other files keep their marks.

#include "FuzzCheck.h"

#include "converter/QueueFile.h"

#include <QHash>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QString path = Fuzz::WriteScratch(QStringLiteral("queue.brq"), Fuzz::Bytes(data, size));
    QueueFile queue(path);
    FUZZ_CHECK(queue.load());
    queue.playlist(QStringLiteral("All Music"));
    queue.deleteAll();
    queue.addToTrackList();

    const QStringList files = queue.files();
    QHash<QString, bool> marks;
    for (const QString &file : files) {
        FUZZ_CHECK(!file.isEmpty());
        if (!marks.contains(file))
            marks.insert(file, queue.isQueued(file));
    }
    if (files.isEmpty())
        return 0;
    const QString first = files.first();
    queue.setQueued(first, false);
    marks[first] = false;
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        FUZZ_CHECK(queue.isQueued(it.key()) == it.value());
    FUZZ_CHECK(queue.files() == files);
    return 0;
}
