// ByteWindow: a forward-moving window over a file read in blocks.

#include "common/TestRegistry.h"

#include "phonedb/ByteWindow.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

class ByteWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    QString write(const QByteArray &bytes)
    {
        const QString path = dir_.filePath("bytes");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

private slots:
    // Whatever the steps and look-aheads, the window shows the file's own bytes, up to its end.
    void showsTheFileBytes_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("want");
        QTest::newRow("byte by byte, short look-ahead") << 1 << 4;
        QTest::newRow("look-ahead longer than a block") << 7 << 2500;
        QTest::newRow("steps longer than a block") << 3001 << 100;
        QTest::newRow("look-ahead past the end") << 997 << 100000;
    }

    void showsTheFileBytes()
    {
        QFETCH(int, step);
        QFETCH(int, want);
        QByteArray bytes(60000, '\0');
        QRandomGenerator random(42);
        for (char &byte : bytes)
            byte = char(random.bounded(256));
        QFile file(write(bytes));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        ByteWindow window(file, 1000);
        QCOMPARE(window.size(), bytes.size());
        for (qint64 p = 0; p < bytes.size(); p += step) {
            QVERIFY2(window.reach(p, want), qPrintable(window.error()));
            const qint64 length = std::min<qint64>(want, bytes.size() - p);
            QVERIFY(window.end() >= p + length);
            QCOMPARE(window.from(p).first(length).toByteArray(), bytes.mid(p, length));
        }
        QVERIFY(window.reach(10, 20)); // back to a position already passed
        QCOMPARE(window.from(10).first(20).toByteArray(), bytes.mid(10, 20));
    }

    // A file that gets shorter while it is read is an error, not a read past its end.
    void aFileCutWhileItIsReadIsAnError()
    {
        QFile file(write(QByteArray(10000, 'x')));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        ByteWindow window(file, 1000);
        QVERIFY(window.reach(0, 100));
        QVERIFY(QFile::resize(file.fileName(), 5000));
        QVERIFY(!window.reach(4900, 2000));
        QVERIFY2(window.error().contains("5000"), qPrintable(window.error()));
    }
};

BRINDLE_TEST(ByteWindowTest)
#include "ByteWindowTest.moc"
