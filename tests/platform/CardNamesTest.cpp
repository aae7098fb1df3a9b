// The names the card's file system takes: the rule function's cases, the " (n)" names within the
// limit, and the limits a folder reports.

#include "common/TestRegistry.h"

#include "platform/CardNames.h"
#include "platform/FreeNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(CardNames::Rules)

namespace {

CardNames::Rules Fat()
{
    CardNames::Rules rules;
    rules.deviceNames = false;
    return rules;
}

// A FAT-family card on a folder that counts 255 UTF-8 bytes (a [DRIVES] folder on ext4).
CardNames::Rules FatIn255Bytes()
{
    CardNames::Rules rules = Fat();
    rules.maxUtf8Bytes = 255;
    return rules;
}

CardNames::Rules Windows()
{
    CardNames::Rules rules = Fat();
    rules.deviceNames = true;
    return rules;
}

// A folder on ext4 that is not the card: only its byte limit holds.
CardNames::Rules Ext4()
{
    CardNames::Rules rules;
    rules.fatFamily = false;
    rules.maxUtf8Bytes = 255;
    rules.deviceNames = false;
    return rules;
}

QString Times(const QString &text, int n)
{
    return text.repeated(n);
}

const QString kYa = QStringLiteral("я");             // two UTF-8 bytes, one UTF-16 character
const QString kSmile = QStringLiteral("\U0001F600"); // four UTF-8 bytes, a surrogate pair

} // namespace

class CardNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void cardName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<CardNames::Rules>("rules");
        QTest::addColumn<QString>("expected");

        QTest::newRow("a name the card takes") << "A - B (03.05).mp3" << Fat() << "A - B (03.05).mp3";
        QTest::newRow("cleaned rename name") << "AC DC. Live .mp3" << Fat() << "AC DC. Live .mp3";
        QTest::newRow("tab") << "A - Tab\there.mp3" << Fat() << "A - Tab here.mp3";
        QTest::newRow("control characters") << QString("a\x01"
                                                       "b\x1f"
                                                       "c\x7f"
                                                       ".mp3")
                                            << Fat() << "a b c .mp3";
        QTest::newRow("nul character") << QString("a") + QChar(0) + "b.mp3" << Fat() << "a b.mp3";
        QTest::newRow("refused characters") << "a\"b*c/d:e<f>g?h\\i|j.mp3" << Fat() << "a'b c d.e f g h i j.mp3";
        QTest::newRow("trailing dots and spaces") << "name. . " << Fat() << "name";
        QTest::newRow("dot after the extension") << "song.mp3." << Fat() << "song.mp3";
        QTest::newRow("empty stem") << ".mp3" << Fat() << "Track.mp3";
        QTest::newRow("empty name") << "" << Fat() << "Track";
        QTest::newRow("only dots and spaces") << " . .." << Fat() << "Track";
        QTest::newRow("refused characters only") << "??.m4a" << Fat() << "  .m4a";

        // 255 UTF-16 characters.
        QTest::newRow("255 characters") << Times("x", 251) + ".mp3" << Fat() << Times("x", 251) + ".mp3";
        QTest::newRow("256 characters") << Times("x", 252) + ".mp3" << Fat() << Times("x", 251) + ".mp3";
        QTest::newRow("long rename name")
            << "A - " + Times("t", 250) + ".mp3" << Fat() << "A - " + Times("t", 247) + ".mp3";
        QTest::newRow("Cyrillic within 255 characters")
            << Times(kYa, 200) + ".mp3" << Fat() << Times(kYa, 200) + ".mp3";
        QTest::newRow("pair not split at the cut")
            << "ab" + Times(kSmile, 126) + ".mp3" << Fat() << "ab" + Times(kSmile, 124) + ".mp3";
        QTest::newRow("long last part is stem") << "a." + Times("x", 300) << Fat() << "a." + Times("x", 253);
        QTest::newRow("cut before a blank") << Times("x", 254) + " yyyy" << Fat() << Times("x", 254);
        QTest::newRow("cleaned, then cut") << Times("?", 300) + ".mp3" << Fat() << Times(" ", 251) + ".mp3";

        // The folder's own limit in UTF-8 bytes.
        QTest::newRow("130 Cyrillic letters in 255 bytes")
            << Times(kYa, 130) + ".mp3" << FatIn255Bytes() << Times(kYa, 125) + ".mp3";
        QTest::newRow("200 Cyrillic letters in 255 bytes")
            << Times(kYa, 200) + ".mp3" << FatIn255Bytes() << Times(kYa, 125) + ".mp3";
        QTest::newRow("pairs in 255 bytes")
            << "ab" + Times(kSmile, 70) + ".mp3" << FatIn255Bytes() << "ab" + Times(kSmile, 62) + ".mp3";
        QTest::newRow("ASCII in 255 bytes") << Times("x", 300) + ".mp3" << FatIn255Bytes() << Times("x", 251) + ".mp3";

        // Device names, under a Windows build.
        QTest::newRow("CON") << "CON.mp3" << Windows() << "CON_.mp3";
        QTest::newRow("nul, no extension") << "nul" << Windows() << "nul_";
        QTest::newRow("com1 before another dot") << "Com1.live.mp3" << Windows() << "Com1_.live.mp3";
        QTest::newRow("LPT9 and a blank") << "LPT9 .mp3" << Windows() << "LPT9 _.mp3";
        QTest::newRow("superscript digit") << "COM\u00B9.mp3" << Windows() << "COM\u00B9_.mp3";
        QTest::newRow("longer than a device") << "CONSOLE.mp3" << Windows() << "CONSOLE.mp3";
        QTest::newRow("COM0") << "COM0.mp3" << Windows() << "COM0.mp3";
        QTest::newRow("device name elsewhere") << "CON.mp3" << Fat() << "CON.mp3";

        // A folder that is not a FAT-family card: only its length limit.
        QTest::newRow("ext4 takes the characters") << "a?b\t:.mp3" << Ext4() << "a?b\t:.mp3";
        QTest::newRow("ext4 empty stem") << ".mp3" << Ext4() << ".mp3";
        QTest::newRow("ext4 bytes") << Times(kYa, 130) + ".mp3" << Ext4() << Times(kYa, 125) + ".mp3";
    }

    void cardName()
    {
        QFETCH(QString, name);
        QFETCH(CardNames::Rules, rules);
        QFETCH(QString, expected);
        const QString result = CardNames::CardName(name, rules);
        QCOMPARE(result, expected);
        QVERIFY(CardNames::Fits(result, rules));
        // What the rules give is a name they take as it is.
        QCOMPARE(CardNames::CardName(result, rules), result);
    }

    // " (n)" keeps within the limit: the stem gives way, never the extension or half a pair.
    void numberedNamesFit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("n");
        QTest::addColumn<CardNames::Rules>("rules");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << "A - B.mp3" << 2 << Fat() << "A - B (2).mp3";
        QTest::newRow("no extension") << "name" << 3 << Fat() << "name (3)";
        QTest::newRow("full length") << Times("x", 251) + ".mp3" << 2 << Fat() << Times("x", 247) + " (2).mp3";
        QTest::newRow("two digits") << Times("x", 251) + ".mp3" << 10 << Fat() << Times("x", 246) + " (10).mp3";
        QTest::newRow("pair at the cut") << "a" + Times(kSmile, 125) + ".mp3" << 2 << Fat()
                                         << "a" + Times(kSmile, 123) + " (2).mp3";
        QTest::newRow("bytes") << Times(kYa, 125) + ".mp3" << 2 << FatIn255Bytes() << Times(kYa, 123) + " (2).mp3";
    }

    void numberedNamesFit()
    {
        QFETCH(QString, name);
        QFETCH(int, n);
        QFETCH(CardNames::Rules, rules);
        QFETCH(QString, expected);
        QCOMPARE(CardNames::Numbered(name, n, rules), expected);
    }

    // Letter-case twins of a name that uses the whole limit get names of their own, each within it.
    void freeNamesOfFullLength()
    {
        FreeNames names({}, Fat());
        const QString longName = Times("t", 251) + ".mp3";
        const QString first = names.claim(longName);
        const QString second = names.claim(longName.toUpper());
        const QString third = names.claim(longName);
        QCOMPARE(first, longName);
        QCOMPARE(second, Times("T", 247) + " (2).MP3");
        QCOMPARE(third, Times("t", 247) + " (3).mp3");
    }

    // A folder on this machine's own file system: a byte limit is found where it counts bytes
    // (ext4, tmpfs), the card's rules hold when it stands for the card, and the measuring leaves
    // no file behind.
    void rulesOfAHostFolder()
    {
#ifndef Q_OS_UNIX
        QSKIP("the byte limit is measured on Unix file systems");
#else
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const CardNames::Rules card = CardNames::RulesOf(dir.path(), true);
        const CardNames::Rules other = CardNames::RulesOf(dir.path(), false);
        QVERIFY(card.fatFamily);
        QVERIFY(!other.fatFamily);
        QCOMPARE(card.maxUtf8Bytes, other.maxUtf8Bytes);
        // Either the folder takes names of 255 two-byte letters or the limit is what it takes.
        if (card.maxUtf8Bytes > 0) {
            const QString longest = CardNames::CardName(Times(kYa, 200) + ".mp3", card);
            QFile file(dir.filePath(longest));
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
            file.close();
            QFile tooLong(dir.filePath(kYa + longest));
            QVERIFY(!tooLong.open(QIODevice::WriteOnly));
            QVERIFY(file.remove());
        }
        const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        QVERIFY(QDir(dir.path()).entryList(all).isEmpty());
#endif
    }
};

BRINDLE_TEST(CardNamesTest)
#include "CardNamesTest.moc"
