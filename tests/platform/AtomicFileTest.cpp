// Files written together (the media library's eight files) are never a mix of two writes: a
// write killed at any step is either dropped or finished by the next CompleteWriteAll.

#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

const int kFiles = 4;

QList<QPair<QString, QByteArray>> Version(const QString &folder, const QByteArray &version)
{
    QList<QPair<QString, QByteArray>> files;
    for (int i = 0; i < kFiles; ++i)
        files.append({folder + QStringLiteral("f%1").arg(i), version + QByteArray::number(i)});
    return files;
}

QStringList Paths(const QList<QPair<QString, QByteArray>> &files)
{
    QStringList paths;
    for (const auto &file : files)
        paths << file.first;
    return paths;
}

} // namespace

class AtomicFileTest : public QObject
{
    Q_OBJECT

private slots:
    // The state a kill leaves at each step of WriteAll(new) over old files: `written` new files
    // complete, the list of the set written or not, `renamed` of them in place.
    void aKilledWriteAllIsDroppedOrFinished_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<int>("renamed");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("while the new files are written") << 2 << false << 0 << QByteArray("old");
        QTest::newRow("all written, no list yet") << kFiles << false << 0 << QByteArray("old");
        QTest::newRow("listed, none renamed") << kFiles << true << 0 << QByteArray("new");
        QTest::newRow("listed, renamed part way") << kFiles << true << 2 << QByteArray("new");
        QTest::newRow("all renamed, list not yet removed") << kFiles << true << kFiles << QByteArray("new");
    }

    void aKilledWriteAllIsDroppedOrFinished()
    {
        QFETCH(int, written);
        QFETCH(bool, listed);
        QFETCH(int, renamed);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        QVERIFY(AtomicFile::WriteAll(Version(folder, "old")));
        const auto fresh = Version(folder, "new");
        for (int i = 0; i < written; ++i)
            FileFixture::WriteAll(fresh.at(i).first + ".brindle-new", fresh.at(i).second);
        if (listed)
            FileFixture::WriteAll(folder + "f0.brindle-set", "f0\nf1\nf2\nf3\n");
        for (int i = 0; i < renamed; ++i)
            QVERIFY(AtomicFile::Replace(fresh.at(i).first + ".brindle-new", fresh.at(i).first));

        QVERIFY(AtomicFile::CompleteWriteAll(Paths(fresh)));
        for (int i = 0; i < kFiles; ++i)
            QCOMPARE(FileFixture::ReadAll(fresh.at(i).first), expected + QByteArray::number(i));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), kFiles);

        // A later write starts from whole files and leaves nothing beside them.
        QVERIFY(AtomicFile::WriteAll(Version(folder, "later")));
        QCOMPARE(FileFixture::ReadAll(folder + "f3"), QByteArray("later3"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), kFiles);
    }
};

BRINDLE_TEST(AtomicFileTest)
#include "AtomicFileTest.moc"
