// Counted message texts ("1 file was added.", "5 files were added.") in the shipped language
// files: English has one form for 1 and one for every other count, Russian three.

#include "common/TestRegistry.h"

#include "i18n/LanguageFile.h"
#include "i18n/MessageTexts.h"

#include <QTest>

class CountedTextsTest : public QObject
{
    Q_OBJECT

private slots:
    // This runs after each row of each test, so a language loaded, or a plural_rule set, by one
    // row never reaches the next; the rows with no language rely on it to be back on the built-in
    // English.
    void cleanup() { MessageTexts::Instance().reset(); }

    void formForEachCount_data()
    {
        QTest::addColumn<QString>("language"); // empty: the program's own English texts
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        const QString added = QStringLiteral("files_added");
        const QString leftOut = QStringLiteral("left_out_of_db");
        QTest::newRow("own English 1") << "" << added << 1 << "1 file was added.";
        QTest::newRow("own English 0") << "" << added << 0 << "0 files were added.";
        QTest::newRow("own English 21") << "" << added << 21 << "21 files were added.";
        QTest::newRow("own English, left out 1")
            << "" << leftOut << 1 << "1 track is not on the mobile and is left out of its database:";
        QTest::newRow("English.lng 1") << "English.lng" << added << 1 << "1 file was added.";
        QTest::newRow("English.lng 2") << "English.lng" << added << 2 << "2 files were added.";
        // The counts cover each Russian form: 1, 21 and 101 take 'файл'; 2, 4 and 22 take 'файла';
        // 0, 5, 11, 12, 14 and 111 take 'файлов', where 11, 12, 14 and 111 end in 1, 2 or 4 yet
        // still take the last form.
        const QList<std::pair<int, QString>> russian = {
            {1, "Добавлен 1 файл."},      {2, "Добавлено 2 файла."},      {4, "Добавлено 4 файла."},
            {5, "Добавлено 5 файлов."},   {11, "Добавлено 11 файлов."},   {12, "Добавлено 12 файлов."},
            {14, "Добавлено 14 файлов."}, {21, "Добавлен 21 файл."},      {22, "Добавлено 22 файла."},
            {0, "Добавлено 0 файлов."},   {111, "Добавлено 111 файлов."}, {101, "Добавлен 101 файл."}};
        // addRow builds each row's name from its count, so the twelve rows get distinct names.
        for (const auto &[count, text] : russian)
            QTest::addRow("Russian.lng %d", count) << "Russian.lng" << added << count << text;
        QTest::newRow("Russian.lng, left out 1")
            << "Russian.lng" << leftOut << 1 << "1 трек отсутствует на телефоне и не попал в его базу:";
        QTest::newRow("Russian.lng, left out 3")
            << "Russian.lng" << leftOut << 3 << "3 трека отсутствуют на телефоне и не попали в его базу:";
        QTest::newRow("Russian.lng, left out 25")
            << "Russian.lng" << leftOut << 25 << "25 треков отсутствуют на телефоне и не попали в его базу:";
    }

    void formForEachCount()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(int, count);
        QFETCH(QString, expected);
        if (!language.isEmpty()) {
            // The language file is read from the source tree's lang folder, and the check below
            // asks that ApplyMessageTexts report more than zero.
            const std::optional<LanguageElement> root =
                LanguageFile::Read(QStringLiteral(BRINDLE_SOURCE_DIR "/lang/") + language);
            QVERIFY(root);
            QVERIFY(LanguageFile::ApplyMessageTexts(*root, MessageTexts::Instance()) > 0);
        }
        // MsgCount picks the form for the count under whatever rule is loaded and puts the count
        // into it.
        QCOMPARE(MsgCount(key, count), expected);
    }

    // A text with fewer forms than the rule asks for uses its last form; an unknown rule is the
    // English one; other values fill the form in order.
    void fewerFormsAndOtherValues()
    {
        // The rule asks for three forms but the built-in English text gives two, so count 5 gets
        // the last English form and 1 still gets the first.
        QVERIFY(MessageTexts::Instance().setText(u"plural_rule", QStringLiteral("one/few/many")));
        QCOMPARE(MsgCount(u"files_added", 5), QStringLiteral("5 files were added."));
        QCOMPARE(MsgCount(u"files_added", 1), QStringLiteral("1 file was added."));
        // An unknown rule name falls back to the English rule, so 1 gets the singular form.
        QVERIFY(MessageTexts::Instance().setText(u"plural_rule", QStringLiteral("no such rule")));
        QCOMPARE(MsgCount(u"files_added", 1), QStringLiteral("1 file was added."));
        // The extra values fill the text's other slots in order, and the count 1 still picks
        // "item", not "items".
        QCOMPARE(MsgCount(u"readback_items", 1, {"Road", "1", "2"}),
                 QStringLiteral("playlist \"Road\" with 1 item instead of 2"));
    }
};

BRINDLE_TEST(CountedTextsTest)
#include "CountedTextsTest.moc"
