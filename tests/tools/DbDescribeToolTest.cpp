// brindle-db describe, run as a program.

#include "common/TestRegistry.h"
#include "phonedb/PhoneDbFixture.h"

#include "i18n/MessageTexts.h"
#include "phonedb/DatabaseDescription.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    // Raw bytes, so they can be compared with ExpectedLines and searched for carriage returns.
    QByteArray out;
    QString err;
};

Run Describe(const QStringList &arguments)
{
    QProcess process;
    // The describe subcommand of the brindle-db program in BRINDLE_BIN_DIR.
    process.start(qEnvironmentVariable("BRINDLE_BIN_DIR") + "/brindle-db", QStringList{"describe"} + arguments);
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

// The lines the program's own description gives for `bytes`, each ending with LF.
QByteArray ExpectedLines(const QByteArray &bytes)
{
    std::shared_ptr<const iTunesDB::DatabaseDescription> described;
    // The collector hands the finished description to this callback; if none arrives it stays null
    // and no lines are returned.
    iTunesDB::DescriptionCollector collector([&](auto description) { described = std::move(description); });
    TrackStore store;
    // The library's own reader on the same bytes and drive E, so the program's output can be held
    // against what the library describes.
    iTunesDB::ReadDatabaseBytes(bytes, "db", store, u'E', collector.sink());
    QByteArray lines;
    for (qsizetype i = 0; described && i < described->lineCount(); ++i)
        lines += described->lineUtf8(i) + '\n';
    return lines;
}

QByteArray Database()
{
    TrackStore store;
    // A title holding a tab, to see how describe prints it.
    PhoneDbFixture::AddRow(store, {"Алла", "one\ttwo", "LP", "1:00", "1", "E:\\mobile\\x.mp3", "128"});
    PhoneDbFixture::AddRow(store, PhoneDbFixture::NumberedRow(2));
    // Each playlist is a name and its comma-separated rows.
    PhoneDbFixture::SetPlaylists(store, {{"All Music", "0,1"}, {"Дорога", "1"}});
    return PhoneDbFixture::Build(store);
}

} // namespace

class DbDescribeToolTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir_.filePath(name);
        FileFixture::WriteAll(path, bytes);
        return path;
    }

private slots:
    void describesADatabase()
    {
        const QByteArray db = Database();
        const Run run = Describe({write("phone iTunesDB", db)});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, ExpectedLines(db));
        // Lines end with LF only.
        QVERIFY(!run.out.contains('\r'));
        const QList<QByteArray> lines = run.out.split('\n');
        // The listing starts at offset 0 with the dbhm record and its section size of 104 bytes.
        QVERIFY(lines.first().startsWith("0\tdbhm\tбаза данных iTunes\tразмер секции: 104 "));
        // The title's tab is printed as the two characters \t inside quotes, so the line keeps its
        // own tab-separated fields.
        QVERIFY(run.out.contains(" UTF-8 \"one\\ttwo\"\n"));
        QVERIFY(run.out.contains(" UTF-8 \"Дорога\"\n"));
    }

    // The lines up to the damaged record, whose line says so, then one line of error.
    void damagedFile()
    {
        // 104 + 96 + 92 = 292 is where the first tihm record starts, as the expected last line
        // shows; 100 more bytes cut that record short.
        const QByteArray cut = Database().left(104 + 96 + 92 + 100);
        const Run run = Describe({write("cut", cut)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("byte 292"), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
        // Even for a damaged file, the printed lines match the library's description of the same
        // cut bytes.
        QCOMPARE(run.out, ExpectedLines(cut));
        QVERIFY(run.out.endsWith("292\ttihm\t   отдельный трек\t" + Msg(u"record_past_end").toUtf8() + '\n'));
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("no such file") << QStringList{dir_.filePath("none")} << "none";
        QTest::newRow("no file given") << QStringList() << "describe wants the database file";
        // The files a and b need not exist: the extra argument is refused before any file is read.
        QTest::newRow("two files") << QStringList{"a", "b"} << "unexpected argument b";
        // 4096 zero bytes, written when the rows are made.
        QTest::newRow("not a database") << QStringList{write("zeros", QByteArray(4096, '\0'))} << "holds no iTunesDB";
    }

    void errors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const Run run = Describe(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
        QCOMPARE(run.out, QByteArray());
    }
};

BRINDLE_TEST(DbDescribeToolTest)
#include "DbDescribeToolTest.moc"
