// Writes one kind of file over and over with the program's own writers, printing the number
// of each version once it is complete, until it is killed. The crash-safety tests kill it at
// many points and check what is left on disk.
//
//   brindle-test-writeloop database|settings|library|queue PATH

#include "converter/QueueFile.h"
#include "phonedb/iTunesDB.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "trackstore/MediaLibraryFiles.h"
#include "trackstore/TrackStore.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// Version n of the phone's database: n % 40 + 1 tracks titled "Title 0" upwards.
QByteArray DatabaseVersion(int n)
{
    TrackStore store;
    const int tracks = n % 40 + 1;
    QStringList rows;
    for (int i = 0; i < tracks; ++i) {
        store.AppendTrack(store.TrackListHolder(),
                          {{TrackColumn::Artist, QStringLiteral("Artist")},
                           {TrackColumn::Title, QStringLiteral("Title %1").arg(i)},
                           {TrackColumn::Album, QStringLiteral("Album")},
                           {TrackColumn::Time, QStringLiteral("3:05")},
                           {TrackColumn::Size, QString::number(1000 + i)},
                           {TrackColumn::FileName, QStringLiteral("E:\\mobile\\%1.mp3").arg(i)},
                           {TrackColumn::BitRate, QStringLiteral("128")},
                           {TrackColumn::UID, QString::number(i)}});
        rows << QString::number(i);
    }
    store.PlaylistNames() = {QStringLiteral("All Music")};
    store.PlaylistRows(0) = rows;
    return iTunesDB::BuildDatabase(store, u'E', QStringLiteral("\\mobile\\audio\\")).bytes;
}

bool WriteVersion(const QString &kind, const QString &path, int n)
{
    if (kind == QLatin1String("database"))
        return AtomicFile::Write(path, DatabaseVersion(n));
    if (kind == QLatin1String("settings")) {
        IniFile ini(path);
        ini.load();
        const QString section = QStringLiteral("SETTINGS");
        ini.writeInt(section, QStringLiteral("Version"), n);
        ini.writeInt(section, QStringLiteral("Check"), n * 7);
        ini.writeString(section, QStringLiteral("Fill"), QString(n % 50 * 100, u'x'));
        return ini.save();
    }
    if (kind == QLatin1String("library")) {
        TrackStore store;
        for (int i = 0; i < n % 30 + 1; ++i)
            store.AppendTrack(store.MediaDB(),
                              {{TrackColumn::Artist, QStringLiteral("Artist %1").arg(n)},
                               {TrackColumn::Title, QStringLiteral("Title %1").arg(i)},
                               {TrackColumn::FileName, QStringLiteral("/music/%1/%2.mp3").arg(n).arg(i)}});
        return MediaLibraryFiles::Save(store.MediaDB(), path);
    }
    if (kind == QLatin1String("queue")) {
        // Version n lists n % 30 + 1 files, the first n % 7 of them already added.
        QueueFile queue(path);
        queue.load();
        queue.setPlaylist(QStringLiteral("Version %1").arg(n));
        for (int i = 0; i < 30; ++i) {
            const QString file = QStringLiteral("/music/Песня %1.mp3").arg(i);
            if (i <= n % 30)
                queue.setQueued(file, i >= n % 7);
            else if (queue.files().contains(file))
                queue.setQueued(file, false);
        }
        return queue.save();
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;
    for (int n = 1;; ++n) {
        if (!WriteVersion(arguments.at(1), arguments.at(2), n))
            return 1;
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
