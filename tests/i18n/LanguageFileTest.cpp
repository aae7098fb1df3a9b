// Reading language files: what is kept of a file, its limits and encodings, the message texts,
// and how a value becomes a property's value.

#include "common/TestRegistry.h"

#include "i18n/LanguageFile.h"
#include "i18n/LanguageProperties.h"
#include "i18n/MessageTexts.h"

#include <QAction>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

namespace {

// An object with the kinds of properties a language file sets.
class Target : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment alignment MEMBER alignment)
    Q_PROPERTY(Qt::CheckState state MEMBER state)
    Q_PROPERTY(int count MEMBER count)

public:
    Qt::Alignment alignment;
    Qt::CheckState state = Qt::Unchecked;
    int count = 0;
};

// Looks the property up by name on the object's meta-object. A name the class lacks gives index -1
// and so an invalid QMetaProperty, which is why values() first picks an owner that declares the
// name.
QMetaProperty Property(const QObject &object, const char *name)
{
    return object.metaObject()->property(object.metaObject()->indexOfProperty(name));
}

} // namespace

class LanguageFileTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and resets the shared MessageTexts instance, so texts that
    // one function leaves there cannot change what the next one reads.
    void cleanup() { MessageTexts::Instance().reset(); }

    // Each row pairs raw bytes with whether Parse must return a root. A declaration is optional,
    // but the bytes must hold exactly one complete root element. Mismatched or missing end tags, a
    // second root, no element, no bytes and binary bytes all fail.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        QTest::newRow("well-formed") << QByteArray("<?xml version=\"1.0\"?><a><Form1 Caption=\"x\"/></a>") << true;
        QTest::newRow("unclosed element") << QByteArray("<a><Form1 Caption=\"x\"></a>") << false;
        QTest::newRow("cut short") << QByteArray("<a><Form1 Caption=\"x\"/>") << false;
        QTest::newRow("two roots") << QByteArray("<a/><b/>") << false;
        QTest::newRow("no element") << QByteArray("<?xml version=\"1.0\"?>") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // The explicit length of 10 keeps the leading zero byte and the bytes after it, where the
        // C-string constructor would stop at once.
        QTest::newRow("not XML") << QByteArray("\x00\x01\x02garbage", 10) << false;
    }

    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QCOMPARE(LanguageFile::Parse(bytes).has_value(), read);
    }

    // An over-long value is dropped with its attribute, elements below the window tree with
    // their contents; the rest of the file stays.
    void limits()
    {
        // One character over the limit, so the Caption below is dropped while the Hint, cut to
        // exactly the limit, is kept: the limit is inclusive.
        const QByteArray longValue(LanguageFile::kMaxValueLength + 1, 'x');
        QByteArray deep;
        // 10000 nested elements, far deeper than the window's tree may go, with a captioned
        // element at the very bottom that must not survive.
        for (int i = 0; i < 10000; ++i)
            deep += "<d>";
        deep += "<x Caption=\"deep\"/>";
        for (int i = 0; i < 10000; ++i)
            deep += "</d>";
        const auto root = LanguageFile::Parse("<a><Form1 Caption=\"" + longValue + "\" Hint=\"" +
                                              longValue.left(LanguageFile::kMaxValueLength) + "\">" + deep +
                                              "<btnScan Caption=\"Scan\"/></Form1></a>");
        QVERIFY(root);
        // The file writes Form1 but the lookup asks for FORM1, and the attribute below is asked
        // for as hint: both lookups ignore case.
        const LanguageElement *window = LanguageFile::Window(*root, u"FORM1");
        QVERIFY(window);
        QVERIFY(!window->hasAttribute(u"Caption"));
        QCOMPARE(window->attribute(u"hint").size(), LanguageFile::kMaxValueLength);
        // Two children remain: the deep chain, cut but not removed, and btnScan after it, which
        // shows that reading goes on past the cut.
        QCOMPARE(window->children.size(), 2);
        // Follows first children down from the window's first child and counts the levels kept.
        // Each element in the chain has a single child, so this measures the whole cut chain.
        int depth = 0;
        for (const LanguageElement *e = &window->children.first(); e;
             e = e->children.isEmpty() ? nullptr : &e->children.first())
            ++depth;
        // kMaxDepth - 1 levels survive below the window, and the captioned element at the bottom
        // of the 10000 is among those dropped.
        QCOMPARE(depth, LanguageFile::kMaxDepth - 1);
        QCOMPARE(window->child(u"btnScan")->attribute(u"Caption"), "Scan");
    }

    // A file in another encoding that its declaration names, and UTF-16 with a byte-order mark.
    void encodings()
    {
        const QString russian = QStringLiteral("Вся музыка");
        // An encoder looked up by name is only valid where Qt can handle that codec, so this check
        // stops the test before any bytes are built with it.
        QStringEncoder cp1251("windows-1251");
        QVERIFY(cp1251.isValid());
        // The declaration names windows-1251, and the value's bytes are in that encoding, so Parse
        // must decode by the declaration rather than as UTF-8.
        const QByteArray windows = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a><Form1><Variables>"
                                   "<Item Name=\"All music\" Value=\"" +
                                   QByteArray(cp1251(russian)) + "\"/></Variables></Form1></a>";
        // UTF-16 little-endian with a byte-order mark, while the declaration only says UTF-16; the
        // mark gives the byte order.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        const QByteArray wide = utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a><Form1><Variables>"
                                                     "<Item Name=\"All music\" Value=\"%1\"/></Variables></Form1></a>")
                                          .arg(russian));
        // Both files hold the same single entry, so each must apply exactly one text and give back
        // the same Cyrillic string.
        for (const QByteArray &bytes : {windows, wide}) {
            const auto root = LanguageFile::Parse(bytes);
            QVERIFY(root);
            MessageTexts texts;
            QCOMPARE(LanguageFile::ApplyMessageTexts(*root, texts), 1);
            QCOMPARE(texts.text(u"All music"), russian);
        }
    }

    // "\n" becomes a line break; unknown keys and entries without Name or Value are skipped.
    void messageTexts()
    {
        // The window is written form1 in lower case, and of the three items only the first has a
        // known key and both attributes.
        const auto root = LanguageFile::Parse(
            "<a><form1><Variables><Item Name=\"Not_Enough_space1\" Value=\"One\\nTwo\"/>"
            "<Item Name=\"not a key\" Value=\"x\"/><Item Name=\"All music\"/></Variables></form1></a>");
        QVERIFY(root);
        MessageTexts texts;
        QCOMPARE(LanguageFile::ApplyMessageTexts(*root, texts), 1);
        // The file holds a backslash followed by n, and the stored text has a real line break in
        // its place.
        QCOMPARE(texts.text(u"Not_Enough_space1"), "One\nTwo");
        // The item without a Value changed nothing, so text() still gives the text the key had
        // before.
        QCOMPARE(texts.text(u"All music"), "All music");
        // Escape goes the other way: CRLF, LF and CR each become one backslash-n, so CRLF does not
        // give two.
        QCOMPARE(LanguageFile::Escape("a\r\nb\nc\rd"), "a\\nb\\nc\\nd");
        // Lines are trimmed, and the blank lines before the first entry and after the last give no
        // entries.
        QCOMPARE(LanguageFile::ListEntries("\n  CBR\nVBR\r\nABR\n  "), QStringList({"CBR", "VBR", "ABR"}));
    }

    // A list given as one text, indented like the file around it: entry k of the text is entry k of
    // the list, each without its indentation.
    void listEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        // The entry lines and the closing line carry the indentation of the file around them,
        // while the leading line break and the trailing spaces give no entry.
        QTest::newRow("indented entries")
            << "\n      Eins\n      Zwei\n      Drei\n    " << QStringList{"Eins", "Zwei", "Drei"};
        // A whitespace-only line between entries is kept as an empty entry, unlike blank lines at
        // either end.
        QTest::newRow("an empty line inside stays an entry") << "\n  Eins\n   \n  Drei\n"
                                                             << QStringList{"Eins", "", "Drei"};
        // CRLF, CR and LF all split lines, and the trailing space and the tab are trimmed away.
        QTest::newRow("every line break") << "Eins \r\n\tZwei\rDrei" << QStringList{"Eins", "Zwei", "Drei"};
        // Only whitespace and line breaks give no entries at all, not empty ones.
        QTest::newRow("nothing but space") << " \n \n " << QStringList();
    }

    void listEntries()
    {
        QFETCH(QString, text);
        // QTEST fetches the expected list from the row's entries column and compares the result
        // with it.
        QTEST(LanguageFile::ListEntries(text), "entries");
    }

    void propertyNames()
    {
        // With the second argument true, Caption maps to windowTitle alone; with false, text is
        // its first candidate. Names match in any letter case.
        QCOMPARE(LanguageProperties::Candidates(u"caption", true), QByteArrayList{"windowTitle"});
        QCOMPARE(LanguageProperties::Candidates(u"Caption", false).first(), "text");
        QCOMPARE(LanguageProperties::Candidates(u"HINT", false), QByteArrayList{"toolTip"});
        // A name with no mapping is passed through as written, as the property name to try.
        QCOMPARE(LanguageProperties::Candidates(u"Flat", false), QByteArrayList{"Flat"});
        // Names find objects, and the states the program drives are its own.
        for (const char16_t *refused : {u"Name", u"objectName", u"OBJECTNAME", u"Enabled", u"visible", u"Checked",
                                        u"currentIndex", u"CurrentIndex"}) {
            // The char16_t literal is turned into a QString only to name the failing entry in the
            // message.
            const QString name = QStringView(refused).toString();
            QVERIFY2(LanguageProperties::Candidates(refused, false).isEmpty(), qPrintable(name));
            // Each listed name is refused under both values of the second argument, in every
            // letter case given.
            QVERIFY(LanguageProperties::Candidates(refused, true).isEmpty());
        }
        // Items gives no candidate either, so no property is set from it.
        QVERIFY(LanguageProperties::Candidates(u"Items", false).isEmpty());
    }

    void values_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value"); // invalid: does not convert
        // This row uses the action's text property, and the file's backslash-n again becomes a
        // line break.
        QTest::newRow("text with a line break") << "text"
                                                << "a\\nb" << QVariant("a\nb");
        // An enumeration key name converts to its integer value, and a plain number is taken as it
        // stands.
        QTest::newRow("enumeration by name") << "state"
                                             << "Checked" << QVariant(int(Qt::Checked));
        QTest::newRow("enumeration by number") << "state"
                                               << "1" << QVariant(1);
        // A name the enumeration lacks gives no conversion at all, not a default value.
        QTest::newRow("unknown enumeration name") << "state"
                                                  << "Sideways" << QVariant();
        // A set written as bracketed, comma-separated names combines their flags, and one unknown
        // name in a set fails the whole value.
        QTest::newRow("set by names") << "alignment"
                                      << "[AlignLeft, AlignTop]" << QVariant(int(Qt::AlignLeft | Qt::AlignTop));
        QTest::newRow("set with an unknown name") << "alignment"
                                                  << "AlignLeft|AlignNowhere" << QVariant();
        QTest::newRow("number") << "count"
                                << "12" << QVariant(12);
        QTest::newRow("not a number") << "count"
                                      << "twelve" << QVariant();
        // Target has no checked or shortcut property, so these rows convert against QAction; True
        // is accepted with a capital letter.
        QTest::newRow("true") << "checked"
                              << "True" << QVariant(true);
        QTest::newRow("not a truth value") << "checked"
                                           << "perhaps" << QVariant();
        QTest::newRow("shortcut") << "shortcut"
                                  << "Ctrl+A" << QVariant::fromValue(QKeySequence(Qt::CTRL | Qt::Key_A));
        // Empty text converts to an empty key sequence, which counts as a value, while an unknown
        // key name fails.
        QTest::newRow("no shortcut") << "shortcut"
                                     << "" << QVariant::fromValue(QKeySequence());
        QTest::newRow("not a shortcut") << "shortcut"
                                        << "Ctrl+Nothing" << QVariant();
    }

    void values()
    {
        QFETCH(QString, property);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        Target target;
        QAction action;
        const QByteArray name = property.toLatin1();
        // Uses Target if it declares the property and QAction otherwise, so each row converts
        // against a real property of one of the two.
        const QObject &owner = target.metaObject()->indexOfProperty(name) >= 0 ? static_cast<QObject &>(target)
                                                                               : static_cast<QObject &>(action);
        const std::optional<QVariant> converted = LanguageProperties::Convert(Property(owner, name), text);
        // A conversion must be present exactly when the row expects a valid value.
        QCOMPARE(converted.has_value(), value.isValid());
        // Values are compared through their text, not their type. The key-sequence text is
        // appended on both sides so that shortcut rows compare by their sequence, and both sides
        // pass through the same two conversions.
        if (value.isValid())
            QCOMPARE(converted->toString() + converted->value<QKeySequence>().toString(),
                     value.toString() + value.value<QKeySequence>().toString());
    }
};

BRINDLE_TEST(LanguageFileTest)
#include "LanguageFileTest.moc"
