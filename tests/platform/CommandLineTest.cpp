/*
 * Checks CommandLine: splitting text into arguments by the Windows quoting rules, and filling
 * placeholders, matched in any letter case, with plain text or with values marked as tags or
 * paths. Marked values keep their exact text in text() and stay one argument in arguments().
 * hostArguments() maps drive-letter paths to folders through DriveTable, while tag values stay as
 * written.
 */
#include "common/TestRegistry.h"

#include "platform/CommandLine.h"
#include "platform/DriveTable.h"

#include <QTemporaryDir>
#include <QTest>

using Kind = CommandLine::Kind;

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void splitsByTheWindowsRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("arguments");
        // Backslashes are literal unless they come before a quote. Two per quote yield one
        // backslash and let the quote group; an odd count leaves a literal quote; a doubled quote
        // inside quotes yields one quote.
        QTest::newRow("blanks and tabs") << " -b  128\t-q 2 " << QStringList{"-b", "128", "-q", "2"};
        QTest::newRow("quotes group") << "--tt \"My Song\" \"D:\\My Music\\x.mp3\""
                                      << QStringList{"--tt", "My Song", "D:\\My Music\\x.mp3"};
        QTest::newRow("empty quoted argument") << "--tl \"\" x" << QStringList{"--tl", "", "x"};
        QTest::newRow("quotes inside a word") << "a\"b c\"d" << QStringList{"ab cd"};
        // The first argument is C:\\temp.mp3 in quotes. Its two backslashes are not followed by a
        // quote, so both stay.
        QTest::newRow("backslashes are literal")
            << "\"C:\\\\temp.mp3\" C:\\dir\\" << QStringList{"C:\\\\temp.mp3", "C:\\dir\\"};
        QTest::newRow("escaped quote") << "a\\\"b \"c\\\"d\"" << QStringList{"a\"b", "c\"d"};
        QTest::newRow("even backslashes before a quote") << "\"a\\\\\" b" << QStringList{"a\\", "b"};
        QTest::newRow("doubled quote inside quotes") << "\"a\"\"b\" c" << QStringList{"a\"b", "c"};
        QTest::newRow("nothing") << "   " << QStringList{};
    }

    void splitsByTheWindowsRules()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, arguments);
        QCOMPARE(CommandLine::Split(text), arguments);
    }

    // Whatever a tag or path holds, it stays one argument with its exact text, and the text of
    // the whole line is still written letter for letter.
    void valuesStayWhole_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("trailing backslash") << "Song\\";
        QTest::newRow("blanks and quote") << "He said \"hi\" then";
        QTest::newRow("placeholder text") << "<album> <artist>";
        QTest::newRow("only blanks") << "   ";
        QTest::newRow("empty") << "";
    }

    void valuesStayWhole()
    {
        QFETCH(QString, value);
        // The template splits into five arguments: the title at index 1, the album at index 3 and
        // the input file at index 4.
        CommandLine line(" --tt \"<title>\" --tl \"<album>\" \"<infile>\"");
        line.replace(u"<title>", CommandLine().append(value, Kind::Tag));
        line.replace(u"<album>", CommandLine().append("LP", Kind::Tag));
        line.replace(u"<infile>", CommandLine().append(value, Kind::Path));
        // Even values holding quotes or a trailing backslash go into text() exactly as given, so
        // keeping each one a single argument rests on arguments(), not on the text.
        QCOMPARE(line.text(), QString(" --tt \"" + value + "\" --tl \"LP\" \"" + value + "\""));
        const QList<CommandLine::Argument> arguments = line.arguments();
        QCOMPARE(arguments.size(), 5);
        QCOMPARE(arguments.at(1).value, value);
        // An empty value counts as holding no tag.
        QCOMPARE(arguments.at(1).holdsTag, !value.isEmpty());
        QCOMPARE(arguments.at(3).value, QString("LP"));
        QCOMPARE(arguments.at(4).value, value);
        QVERIFY(!arguments.at(4).holdsTag);
    }

    void placeholdersIgnoreCaseAndFillWhatEarlierTextBroughtIn()
    {
        CommandLine line(" <TAGS> <bitrate>");
        line.replace(u"<tags>", QString("<artist> <title>"));
        line.replace(u"<Bitrate>", QString(" -cbr 128"));
        line.replace(u"<artist>", CommandLine(" -artist ").append("\"").append("<title>", Kind::Tag).append("\""));
        line.replace(u"<title>", QString());
        // Trace: <TAGS> becomes "<artist> <title>"; <artist> then brings in a quoted <title>
        // marked as a tag. The last replace empties only the plain <title>; the one inside the tag
        // value stays.
        QCOMPARE(line.text(), QString("  -artist \"<title>\"   -cbr 128"));
        QCOMPARE(CommandLine::Split(line.text()), QStringList({"-artist", "<title>", "-cbr", "128"}));
    }

    void drivePathsBecomeHostPathsButTagsNever()
    {
        QTemporaryDir card;
        DriveTable::Instance().setDrive('E', card.path());
        CommandLine line(" -o \"C:\\\\temp.mp3\" --ta \"");
        line.append("E: The Band", Kind::Tag).append("\" \"").append("E:\\mobile\\a b.mp3", Kind::Path);
        line.append("\" Q:\\nowhere.mp3 /home/x.mp3");
        const QStringList host = line.hostArguments();
        // The drive is removed before the checks. A failing QCOMPARE returns early and would
        // otherwise leave E in the shared table.
        DriveTable::Instance().removeDrive('E');

        QCOMPARE(host.size(), 7);
        // The doubled backslash collapses to one separator and does not produce a double slash.
        QCOMPARE(host.at(1), HostPath("C:\\temp.mp3"));
        QVERIFY(!host.at(1).contains("//"));
        // A tag stays as written even though it starts with the assigned letter E.
        QCOMPARE(host.at(3), QString("E: The Band"));
        QCOMPARE(host.at(4), card.path() + "/mobile/a b.mp3");
        QCOMPARE(host.at(5), QString("Q:\\nowhere.mp3")); // an unassigned letter stays as written
        QCOMPARE(host.at(6), QString("/home/x.mp3"));
    }
};

BRINDLE_TEST(CommandLineTest)
#include "CommandLineTest.moc"
