// Whether the paths of a tracklist exist, answered from one listing per folder: the answers must
// be those of a status call for each path, on a card that ignores letter case and elsewhere.

#include "common/ExfatFixture.h"
#include "common/TestRegistry.h"

#include "platform/DriveTable.h"
#include "platform/PathPresence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {

void WriteFile(const QString &path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write("x");
}

// A card on drive E at `root` with \mobile\Track.mp3, the sub-folder \mobile\Sub and a link
// whose target is gone.
void MakeCard(const QString &root)
{
    QVERIFY(QDir().mkpath(root + "/mobile/Sub"));
    WriteFile(root + "/mobile/Track.mp3");
    WriteFile(root + "/Root.mp3");
    QFile::link(root + "/mobile/nothing.mp3", root + "/mobile/Dangling.mp3");
    DriveTable::Instance().setDrive(u'E', root);
}

} // namespace

class PathPresenceTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { DriveTable::Instance().removeDrive(u'E'); }

    void answersAsAStatusCallWould_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::newRow("file") << R"(E:\mobile\Track.mp3)" << true;
        QTest::newRow("folder") << R"(E:\mobile\Sub)" << true;
        QTest::newRow("folder with separator") << R"(E:\mobile\Sub\)" << true;
        QTest::newRow("root file") << R"(E:\Root.mp3)" << true;
        QTest::newRow("missing file") << R"(E:\mobile\Gone.mp3)" << false;
        QTest::newRow("missing folder") << R"(E:\nowhere\Track.mp3)" << false;
        QTest::newRow("link to nothing") << R"(E:\mobile\Dangling.mp3)" << false;
        QTest::newRow("unassigned letter") << R"(Q:\mobile\Track.mp3)" << false;
        // This folder keeps letter case apart: another spelling is another, missing, file.
        QTest::newRow("other letter case") << R"(E:\MOBILE\track.MP3)" << false;
        QTest::newRow("other case, same folder") << R"(E:\mobile\track.mp3)" << false;
    }
    void answersAsAStatusCallWould()
    {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        MakeCard(dir.path());
        PathPresence presence;
        // Asked twice: the second answer comes from the listing made for the first.
        QCOMPARE(presence.exists(path), exists);
        QCOMPARE(presence.exists(path), exists);
        QCOMPARE(presence.exists(path), QFileInfo::exists(HostPath(path)));
    }

    // One listing answers a folder of many files; a name it lacks costs one status call, which
    // finds a file made after the listing.
    void listsEachFolderOnce()
    {
        QTemporaryDir dir;
        MakeCard(dir.path());
        for (int i = 0; i < 50; ++i)
            WriteFile(dir.path() + QStringLiteral("/mobile/%1.mp3").arg(i));
        PathPresence presence;
        for (int i = 0; i < 50; ++i)
            QVERIFY(presence.exists(QStringLiteral("E:\\mobile\\%1.mp3").arg(i)));
        QCOMPARE(presence.singleChecks(), 0);

        WriteFile(dir.path() + "/mobile/Late.mp3");
        QVERIFY(presence.exists(R"(E:\mobile\Late.mp3)"));
        QVERIFY(!presence.exists(R"(E:\mobile\Never.mp3)"));
        QCOMPARE(presence.singleChecks(), 2);
    }

    // A folder listed ahead, on another thread, answers later questions without status calls;
    // a file made after that listing is still found.
    void answersFromAFolderListedAhead()
    {
        QTemporaryDir dir;
        MakeCard(dir.path());
        PathPresence presence;
        std::thread([&presence] { presence.listAhead(QStringLiteral("E:\\mobile\\")); }).join();
        WriteFile(dir.path() + "/mobile/Late.mp3");
        const std::vector<bool> present =
            presence.existAll({R"(E:\mobile\Track.mp3)", R"(E:\mobile\Late.mp3)", R"(E:\mobile\Gone.mp3)"}, 1);
        QCOMPARE(present, std::vector<bool>({true, true, false}));
        QCOMPARE(presence.singleChecks(), 2);
    }

    // The whole-list check answers each path as a status call would, also when its status calls
    // are spread over threads (many missing names) and a file came after the listing.
    void checksAWholeListAsOnePathAtATime()
    {
        QTemporaryDir dir;
        MakeCard(dir.path());
        QStringList paths = {
            R"(E:\mobile\Track.mp3)",    R"(E:\mobile\Sub)",       R"(E:\Root.mp3)",         R"(E:\nowhere\Track.mp3)",
            R"(E:\mobile\Dangling.mp3)", R"(Q:\mobile\Track.mp3)", R"(E:\mobile\track.mp3)", R"(Root.mp3)"};
        for (int i = 0; i < 10000; ++i)
            paths << QStringLiteral("E:\\mobile\\gone-%1.mp3").arg(i);
        PathPresence presence;
        QVERIFY(presence.exists(R"(E:\mobile\Track.mp3)")); // the folder is listed now
        WriteFile(dir.path() + "/mobile/gone-7777.mp3");
        const std::vector<bool> present = presence.existAll(paths, 4);
        QCOMPARE(qsizetype(present.size()), paths.size());
        for (qsizetype i = 0; i < paths.size(); ++i)
            QVERIFY2(present[size_t(i)] == QFileInfo::exists(HostPath(paths.at(i))), qPrintable(paths.at(i)));
        QVERIFY(present[size_t(paths.indexOf(R"(E:\mobile\gone-7777.mp3)"))]);
    }

    // On the card's FAT-family file system a name in other letter case is the same file, and the
    // listing answers it without a status call.
    void ignoresLetterCaseOnACard()
    {
        ExfatFixture fat;
        if (!fat.mounted())
            QSKIP(qPrintable(fat.skipReason()));
        MakeCard(fat.path());
        PathPresence presence;
        QVERIFY(presence.exists(R"(E:\mobile\Track.mp3)"));
        QVERIFY(presence.exists(R"(E:\mobile\tRACK.mp3)"));
        QVERIFY(presence.exists(R"(E:\MOBILE\SUB)"));
        QVERIFY(!presence.exists(R"(E:\mobile\Trac.mp3)"));
        QCOMPARE(presence.singleChecks(), 1);
        DriveTable::Instance().removeDrive(u'E');
        QString report;
        QVERIFY2(fat.unmountAndCheck(&report), qPrintable(report));
    }
};

BRINDLE_TEST(PathPresenceTest)
#include "PathPresenceTest.moc"
