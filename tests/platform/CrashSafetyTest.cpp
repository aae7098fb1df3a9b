// The files Brindle writes, killed (SIGKILL) at many points while they are written over and over:
// what is left is always a whole version that the program reads, never a cut or mixed file.

#include "common/TestRegistry.h"

#include "converter/QueueFile.h"
#include "phonedb/DatabaseReader.h"
#include "platform/IniFile.h"
#include "trackstore/MediaLibraryFiles.h"
#include "trackstore/TrackStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

QString Writer()
{
    return qEnvironmentVariable("BRINDLE_BIN_DIR") + "/brindle-test-writeloop";
}

// Checks that what a killed writer left is a whole version; a text for the failure otherwise.
QString CheckDatabase(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "no database";
    const QByteArray bytes = file.readAll();
    TrackStore store;
    const iTunesDB::DatabaseReadResult read = iTunesDB::ReadDatabaseBytes(bytes, "iTunesDB", store, u'E');
    const QStringList titles = store.TempStringHolder().column(TrackColumn::Title);
    if (!read.ok() || titles.isEmpty() || titles.size() > 40)
        return "damaged database: " + read.error;
    return titles.last() == QStringLiteral("Title %1").arg(titles.size() - 1) ? QString() : "mixed tracks";
}

QString CheckSettings(const QString &path)
{
    IniFile ini(path);
    if (!ini.load())
        return "unreadable settings: " + ini.error();
    const int version = ini.readInt("SETTINGS", "Version", -1);
    if (version < 1 || ini.readInt("SETTINGS", "Check", -1) != version * 7 ||
        ini.readString("SETTINGS", "Fill").size() != version % 50 * 100)
        return QStringLiteral("settings of no whole version (Version=%1)").arg(version);
    return {};
}

QString CheckLibrary(const QString &folder)
{
    // Each of the eight files is a whole version of itself; the program then reads them.
    for (const QString &name : MediaLibraryFiles::FileNames()) {
        QFile file(folder + name);
        if (!file.open(QIODevice::ReadOnly))
            return "missing " + name;
        const QByteArray bytes = file.readAll();
        if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
            return "cut " + name;
    }
    // Version n has n % 30 + 1 rows, each with "Artist n" in db0 and a file in "/music/n/" in
    // db7: the files replaced one by one must still be of one version once loaded.
    TrackStore store;
    const TrackTable &media = store.MediaDB();
    const MediaLibraryFiles::LoadResult load = MediaLibraryFiles::Load(store.MediaDB(), folder);
    if (!load.loaded || load.unreadable || load.repaired || media.rowCount() == 0)
        return "library not read: " + load.message;
    const QString artist = media.value(TrackColumn::Artist, 0);
    const int version = artist.mid(7).toInt();
    if (media.rowCount() != version % 30 + 1)
        return QStringLiteral("%1 rows with %2").arg(media.rowCount()).arg(artist);
    for (int row = 0; row < media.rowCount(); ++row) {
        if (media.value(TrackColumn::Artist, row) != artist ||
            media.value(TrackColumn::FileName, row) != QStringLiteral("/music/%1/%2.mp3").arg(version).arg(row))
            return QStringLiteral("row %1 mixes versions: %2, %3")
                .arg(row)
                .arg(media.value(TrackColumn::Artist, row), media.value(TrackColumn::FileName, row));
    }
    const QStringList left = QDir(folder).entryList({"*.brindle-*"}, QDir::Files | QDir::Hidden);
    return left.isEmpty() ? QString() : "left after the load: " + left.join(", ");
}

QString CheckQueue(const QString &path)
{
    QueueFile queue(path);
    if (!queue.load())
        return "unreadable queue: " + queue.error();
    const QString playlist = queue.playlist({});
    const int version = playlist.mid(8).toInt();
    if (version < 1 || playlist != QStringLiteral("Version %1").arg(version))
        return "queue of no version: " + playlist;
    for (int i = 0; i < 30; ++i) {
        const QString file = QStringLiteral("/music/Песня %1.mp3").arg(i);
        const bool listed = queue.files().contains(file);
        if (i <= version % 30 ? !listed || queue.isQueued(file) != (i >= version % 7) : queue.isQueued(file))
            return QStringLiteral("queue version %1 has %2 wrong").arg(version).arg(file);
    }
    return {};
}

} // namespace

class CrashSafetyTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(QFile::exists(Writer())); }

    void killedWritesLeaveAWholeFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("phone database") << "database";
        QTest::newRow("settings") << "settings";
        QTest::newRow("media library") << "library";
        QTest::newRow("queue file") << "queue";
    }

    void killedWritesLeaveAWholeFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString target = kind == "library" ? dir.path() + '/' : dir.filePath(kind);
        // Kill points spread over the writes: after the first version, a growing number of
        // microseconds later, so the kill lands in every step of a write (temporary file,
        // flush, rename) somewhere in the series.
        for (int point = 0; point < 40; ++point) {
            QProcess writer;
            writer.start(Writer(), {kind, target});
            QVERIFY(writer.waitForStarted());
            QVERIFY(writer.waitForReadyRead(10000)); // the first version is complete
            const QDeadlineTimer until(std::chrono::microseconds(point * 397 % 20000));
            while (!until.hasExpired())
                QThread::yieldCurrentThread();
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            const QString problem = kind == "database"   ? CheckDatabase(target)
                                    : kind == "settings" ? CheckSettings(target)
                                    : kind == "queue"    ? CheckQueue(target)
                                                         : CheckLibrary(target);
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("kill point %1: %2").arg(point).arg(problem)));
        }
    }
};

BRINDLE_TEST(CrashSafetyTest)
#include "CrashSafetyTest.moc"
