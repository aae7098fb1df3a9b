// A card that fills up while a file is written: the copy worker, the conversion worker and the
// database write all say that the card is full, with the bytes the file needs and the bytes
// left, and leave no partial file. The card's upload folder is a small tmpfs mounted by the test.

#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "common/UploadFixture.h"

#include "i18n/MessageTexts.h"
#include "platform/AtomicFile.h"
#include "transfer/ThreadConvertA.h"
#include "transfer/ThreadCopy.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTest>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#endif

#include <functional>

namespace {

// A tmpfs of `kilobytes` mounted on a folder for as long as it lives.
class SmallFileSystem
{
public:
    SmallFileSystem(const QString &folder, int kilobytes)
        : folder_(QFile::encodeName(folder))
    {
#ifdef Q_OS_LINUX
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + 'k';
        if (::mount("tmpfs", folder_.constData(), "tmpfs", 0, options.constData()) == 0)
            mounted_ = true;
        else
            reason_ = QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
#else
        Q_UNUSED(kilobytes);
        reason_ = QStringLiteral("a tmpfs is mounted on Linux only");
#endif
    }
    ~SmallFileSystem()
    {
#ifdef Q_OS_LINUX
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
#endif
    }
    bool mounted() const
    {
        return mounted_;
    }
    QString skipReason() const
    {
        return reason_;
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
    QString reason_;
};

// What a run on the full card said: the failure text, and the bytes the file needed.
struct Failure
{
    QString reason;
    qint64 needed = -1;
};

} // namespace

class CardFullTest : public QObject
{
    Q_OBJECT

private slots:
    void aFullCardIsNamed_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("copy worker") << "copy";
        QTest::newRow("conversion worker") << "conversion";
        QTest::newRow("database write") << "database";
    }

    void aFullCardIsNamed()
    {
        QFETCH(QString, what);
        UploadFixture f;
        QVERIFY(f.valid());
        const QString folder = f.uploaded(QString());
        const SmallFileSystem card(folder, 64);
        if (!card.mounted())
            QSKIP(qPrintable(card.skipReason()));

        Failure failure;
        if (what == "copy") {
            const QString big = f.makeFile("big.mp3", 200000);
            ThreadCopy worker;
            const auto r = UploadFixture::RunWorker(worker, UploadFixture::Job({UploadFixture::Row(1, big, "128")}));
            QVERIFY2(r.outcome.done(), qPrintable(r.outcome.reason()));
            QCOMPARE(r.failedFiles, 1);
            QCOMPARE(r.fates.size(), 1);
            QCOMPARE(r.fates.at(0).action, FileFate::Action::Failed);
            failure = {r.fates.at(0).reason, 200000};
            QVERIFY(r.log.contains(MsgWith(u"copy_failed", {"big.mp3", failure.reason})));
        } else if (what == "conversion") {
            // 320 kbit/s is above the job's MaxBitrate: the file is converted, and its 128 kbit/s
            // copy of 8 s does not fit into 64 KB.
            const QString loud = f.makeMp3("loud.mp3", 320, 8.0);
            QVERIFY(!loud.isEmpty());
            ThreadConvertA worker;
            const auto r = UploadFixture::RunWorker(
                worker, UploadFixture::Job({UploadFixture::Row(1, loud, "320", "Artist", "Title", "0:08")}));
            QVERIFY2(r.outcome.done(), qPrintable(r.outcome.reason()));
            QCOMPARE(r.failedFiles, 1);
            QCOMPARE(r.fates.size(), 1);
            failure.reason = r.fates.at(0).reason;
            const QRegularExpression needs(QStringLiteral("needs (\\d+) bytes"));
            const QRegularExpressionMatch match = needs.match(failure.reason);
            QVERIFY2(match.hasMatch(), qPrintable(failure.reason));
            failure.needed = match.captured(1).toLongLong();
            QVERIFY2(failure.needed > 64 * 1024 && failure.needed < 160 * 1024, qPrintable(failure.reason));
            QVERIFY(r.log.contains(MsgWith(u"convert_failed", {"loud.mp3", failure.reason})));
        } else {
            QString error;
            QVERIFY(!AtomicFile::Write(folder + "iTunesDB", QByteArray(100000, 'd'), &error, FullDrive::Medium::Card));
            failure = {error, 100000};
        }

        const qint64 left = QStorageInfo(folder).bytesAvailable();
        QVERIFY(left < failure.needed);
        const QString target =
            what == "database" ? folder + "iTunesDB" : f.uploaded(what == "copy" ? "big.mp3" : "loud.mp3");
        QCOMPARE(failure.reason,
                 MsgWith(u"card_full", {target, QString::number(failure.needed), QString::number(left)}));
        QVERIFY(!failure.reason.contains("Unknown error"));
        // Nothing half-written stays on the card.
        QCOMPARE(f.uploadFolderFiles(), QStringList());
    }
};

BRINDLE_TEST(CardFullTest)
#include "CardFullTest.moc"
