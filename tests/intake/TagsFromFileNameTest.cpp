/*
 * Checks three helpers: how artist and title come from a file name under the First and Second
 * variants, how TrimTag cuts control codes from a tag's ends, and how PlayTimeText writes a number
 * of seconds as minutes and seconds. Each nameRules row passes one path and one variant to
 * TagsFromFileName and compares both fields it returns.
 */
#include "common/TestRegistry.h"

#include "intake/TagsFromFileName.h"
#include "intake/TrackRow.h"

#include <QTest>

class TagsFromFileNameTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row: a path, whether the Second variant is used, and the artist and title expected.
    void nameRules_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        // Underscores become spaces, and the text before and after " - " gives artist and title
        // with the spaces next to the dash dropped.
        QTest::newRow("dash, underscores") << "D:\\Music\\Some_Band - Best_Song.mp3" << false << "Some Band"
                                           << "Best Song";
        // With a dash, the First variant keeps the spaces from edge underscores while the Second
        // trims them.
        QTest::newRow("edge underscores, first") << "_Foo-Bar_.mp3" << false << " Foo"
                                                 << "Bar ";
        QTest::newRow("edge underscores, second") << "_Foo-Bar_.mp3" << true << "Foo"
                                                  << "Bar";
        // With no dash in the file name, the artist is "Unknown Artist" and the name without its
        // suffix is the title.
        QTest::newRow("no dash, first") << "/home/ann/ _My_Song_.mp3" << false << "Unknown Artist"
                                        << "My Song";
        QTest::newRow("no dash, second") << "/home/ann/ _My_Song_.m4a" << true << "Unknown Artist"
                                         << " My Song ";
        // Only the first dash splits, so "A-B-C" gives artist "A" and title "B-C".
        QTest::newRow("only the first dash splits") << "A-B-C.mp3" << false << "A"
                                                    << "B-C";
        QTest::newRow("leading dash") << "-Song.mp3" << false << ""
                                      << "Song";
        // Only the file name counts; a dash in a folder does not split.
        QTest::newRow("dash in a folder only") << "E:\\best-of\\Song.mp3" << false << "Unknown Artist"
                                               << "Song";
        QTest::newRow("second variant") << "Band_X - Song_Y.m4a" << true << "Band X"
                                        << "Song Y";
        QTest::newRow("short name") << "a.b" << false << "Unknown Artist"
                                    << "";
        // The tab and 0x01 are removed, so the artist is "Band".
        QTest::newRow("control characters") << "\tBand\x01 - Song.mp3" << false << "Band"
                                            << "Song";
        QTest::newRow("Cyrillic") << "E:\\Музыка\\Группа - Песня.mp3" << false << "Группа"
                                  << "Песня";
    }

    void nameRules()
    {
        QFETCH(QString, path);
        QFETCH(bool, second);
        QFETCH(QString, artist);
        QFETCH(QString, title);
        const NameTags tags = TagsFromFileName(path, second ? NameVariant::Second : NameVariant::First);
        QCOMPARE(tags.artist, artist);
        QCOMPARE(tags.title, title);
    }

    void trimmingRemovesCodesUpToBlank()
    {
        // Codes up to and including the blank are cut at both ends; the no-break space U+00A0 is
        // above that range and is kept, and an all-blank tag becomes empty.
        QCOMPARE(TrimTag(QString("\x01\t A b \r\n\x1f")), QString("A b"));
        QCOMPARE(TrimTag(QString::fromUtf8("\xc2\xa0x\xc2\xa0")), QString::fromUtf8("\xc2\xa0x\xc2\xa0"));
        QCOMPARE(TrimTag("   "), QString());
    }

    void playTimeText()
    {
        // Seconds are written without a leading zero: 185 is 3 minutes and 5 seconds, "3:5".
        QCOMPARE(PlayTimeText(185), QString("3:5"));
        QCOMPARE(PlayTimeText(59), QString("0:59"));
        QCOMPARE(PlayTimeText(600), QString("10:0"));
        QCOMPARE(PlayTimeText(0), QString("0:0"));
    }
};

BRINDLE_TEST(TagsFromFileNameTest)
#include "TagsFromFileNameTest.moc"
