// Language files in the four windows: English.lng as the program's own texts, Russian.lng
// covering them, partial and broken files, and the language choice of the options dialog.

#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "shell/LanguageDump.h"
#include "shell/WindowLookup.h"

#include "i18n/LanguageFile.h"
#include "i18n/MessageTexts.h"
#include "i18n/QtTranslation.h"
#include "platform/DriveTable.h"
#include "settings/Settings.h"
#include "shell/MainWindow.h"
#include "shell/OptionsController.h"
#include "shell/OptionsDialog.h"
#include "shell/PhoneController.h"
#include "shell/QtUi.h"
#include "trackstore/TrackStore.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The folder holding the shipped language files, set at build time.
const QString kLangDir = QStringLiteral(BRINDLE_LANG_DIR);

QString LangFile(const QString &name)
{
    return kLangDir + u'/' + name;
}

// Texts a translation keeps: the program's name, file and program names, numbers and
// technical names that read the same in every language.
bool KeptByTranslation(const QString &text)
{
    // A whole text matches if it is the program's name, only digits, spaces, "%d" and punctuation,
    // or one of the listed technical names. This pattern also matches the empty string.
    static const QRegularExpression kept(
        QStringLiteral(R"(^(Brindle|[0-9 %d.,:]*|LC|HE|CBR|VBR|ABR|iTunesDB|MediaPlayer|Version: 0\.8\.1)$)"));
    return kept.match(text).hasMatch();
}

// Returns the entries of `after` whose value differs from `before`. A key missing from `before`
// compares against an empty string, and keys only in `before` are dropped. QMap keeps keys sorted,
// so the result's keys() come in a fixed order that the expected lists below follow.
QMap<QString, QString> Changed(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QMap<QString, QString> changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    return changed;
}

} // namespace

class TranslationTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    // The window reports its messages and dialogs to this fake instead of real dialogs.
    FakeUi ui_;
    std::unique_ptr<MainWindow> window_;

    // The program folder and the settings folder are both the test's temporary folder. A
    // brindle.ini or .lng written there before this call is therefore picked up at start. An empty
    // volume list keeps real drives out.
    void startWindow()
    {
        window_ = std::make_unique<MainWindow>(ProgramPaths::ForFolders(folder_->path(), folder_->path()), &ui_);
        window_->phone().setVolumeSource([] { return QList<Volume>(); });
        window_->start();
    }

    // Keys look like "Form1/Caption" or "Form2/btnOK/Hint": window, object, then property.
    QMap<QString, QString> visible() { return LanguageDump::VisibleTexts(window_->windows()); }

    // The button texts of the file dialog that "Add file(s)..." opens (Qt's own dialog).
    QStringList fileDialogButtons()
    {
        // pickFiles runs the dialog modally and returns only after it closes. The zero-delay timer
        // therefore fires inside the dialog's event loop, reads the buttons and rejects the
        // dialog, which lets pickFiles return. `texts` is captured by reference and is still alive
        // at that point.
        QtUi ui(window_.get(), nullptr);
        QStringList texts;
        QTimer::singleShot(0, window_.get(), [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            for (QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons())
                texts << button->text().remove(u'&');
            dialog->reject();
        });
        ui.pickFiles(QStringLiteral("Add file(s)..."), QStringLiteral("*.mp3"));
        return texts;
    }

    // Writes the bytes into the test's folder and returns the full path for LoadLanguage.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder_->filePath(name);
        FileFixture::WriteAll(path, bytes);
        return path;
    }

private slots:
    void init()
    {
        // A new temporary folder for each test, so language and ini files written by one test
        // never reach the next.
        folder_ = std::make_unique<QTemporaryDir>();
        startWindow();
    }

    void cleanup()
    {
        // The window goes first. The message texts, Qt translation and drive table outlive it, so
        // they are reset here; otherwise the next test would start with Russian texts or this
        // test's drives.
        window_.reset();
        MessageTexts::Instance().reset();
        QtTranslation::Use(QString());
        DriveTable::Instance().clear();
    }

    // English.lng is what the windows and message texts say, written by this test when
    // BRINDLE_WRITE_LANG is set; every name it uses is one object of its window, and every text
    // the windows show belongs to a named object.
    void englishFileIsTheProgramsOwnTexts()
    {
        // Gathers every text shown by the four windows, plus the texts shown by objects that have
        // no name.
        const LanguageDump::Dump dump = LanguageDump::Collect(window_->windows());
        // A text on an unnamed object could not be addressed by a language file, so any such text
        // fails the test and is listed.
        QVERIFY2(dump.unnamed.isEmpty(), qPrintable(dump.unnamed.join(u'\n')));
        const QByteArray english = LanguageDump::Write(dump);
        // With the variable set, the shipped English.lng is rewritten from the dump first, so the
        // comparison that follows checks only that the write round-trips.
        if (qEnvironmentVariableIsSet("BRINDLE_WRITE_LANG"))
            FileFixture::WriteAll(LangFile(QStringLiteral("English.lng")), english);
        QCOMPARE(QString::fromUtf8(FileFixture::ReadAll(LangFile(QStringLiteral("English.lng")))),
                 QString::fromUtf8(english));

        // Each child of the root must name one of the windows, and each child of a window must
        // name exactly one object inside it.
        const std::optional<LanguageElement> root = LanguageFile::Parse(english);
        QVERIFY(root);
        for (const LanguageElement &windowElement : root->children) {
            QWidget *window = nullptr;
            for (QWidget *candidate : window_->windows()) {
                if (candidate->objectName() == windowElement.name)
                    window = candidate;
            }
            QVERIFY2(window, qPrintable(windowElement.name));
            for (const LanguageElement &component : windowElement.children) {
                // "Variables" holds the message texts, not an object of the window.
                if (component.name == QLatin1String("Variables"))
                    continue;
                QList<QObject *> found;
                CollectNamed(window, component.name, found);
                QVERIFY2(found.size() == 1, qPrintable(windowElement.name + u'/' + component.name));
            }
        }

        // Loading it changes nothing.
        const QMap<QString, QString> before = visible();
        const auto messages = MessageTexts::Instance().entries();
        // Loading the shipped English file must leave both the window texts and the message texts
        // exactly as the program starts.
        window_->LoadLanguage(LangFile(QStringLiteral("English.lng")));
        QCOMPARE(visible(), before);
        QCOMPARE(MessageTexts::Instance().entries(), messages);
    }

    // Russian.lng changes every text of the four windows and every message text (keeping their
    // %s); English.lng then brings every one back. The first playlist takes the "All music" text
    // only at start and at "Reset program".
    void russianThenEnglish()
    {
        const QMap<QString, QString> english = visible();
        const auto englishMessages = MessageTexts::Instance().entries();
        window_->LoadLanguage(LangFile(QStringLiteral("Russian.lng")));

        const QMap<QString, QString> russian = visible();
        QStringList untranslated;
        // A text counts as untranslated if Russian.lng left it as it was, it is not one of the
        // kept texts, and LanguageDump::IsValue does not accept its object. The object is the
        // middle part of the key.
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            const QString object = it.key().section(u'/', 1, 1);
            if (russian.value(it.key()) == it.value() && !KeptByTranslation(it.value()) &&
                !LanguageDump::IsValue(object))
                untranslated << it.key() + QLatin1String(": ") + it.value();
        }
        const auto russianMessages = MessageTexts::Instance().entries();
        // The two message lists are paired by index, so both must hold the same keys in the same
        // order.
        for (int i = 0; i < englishMessages.size(); ++i) {
            const QString &key = englishMessages.at(i).first;
            const QString &text = russianMessages.at(i).second;
            if (text == englishMessages.at(i).second && !KeptByTranslation(text))
                untranslated << QLatin1String("Variables/") + key;
            // Counted texts hold one form per plural form, separated by "|": each form of the
            // translation keeps the placeholders of the English forms.
            const qsizetype placeholders = englishMessages.at(i).second.section(u'|', 0, 0).count(QLatin1String("%s"));
            for (const QString &form : text.split(u'|'))
                QVERIFY2(form.count(QLatin1String("%s")) == placeholders, qPrintable(key));
        }
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'\n')));
        // Loading a language does not rename the existing playlist.
        QCOMPARE(window_->store().PlaylistNames(), QStringList{"All music"});

        // A reset creates the first playlist afresh, so it takes the current language's text.
        window_->phone().resetProgram();
        QCOMPARE(window_->store().PlaylistNames(), QStringList{Msg(u"All music")});
        QVERIFY(Msg(u"All music") != QLatin1String("All music"));

        window_->LoadLanguage(LangFile(QStringLiteral("English.lng")));
        QCOMPARE(visible(), english);
        QCOMPARE(MessageTexts::Instance().entries(), englishMessages);
        // After switching back to English, the playlist keeps the Russian name it got at the
        // reset. Only a start or a reset renames it.
        QCOMPARE(window_->store().PlaylistNames(), QStringList{russianMessages.value(23).second});
    }

    // A start with Russian chosen names the first playlist in Russian.
    void startInRussian()
    {
        // The window is destroyed before the files are written, so the next start reads them
        // fresh.
        window_.reset();
        FileFixture::WriteAll(folder_->filePath("Russian.lng"),
                              FileFixture::ReadAll(LangFile(QStringLiteral("Russian.lng"))));
        // The ini chooses Russian.lng, which was copied into the program folder just above.
        FileFixture::WriteAll(folder_->filePath("brindle.ini"), "[INTERFACE]\r\nLanguage=Russian.lng\r\n");
        startWindow();
        QCOMPARE(window_->store().PlaylistNames(), QStringList{Msg(u"All music")});
        // The caption is a kept text, so it stays the same in Russian.
        QCOMPARE(window_->windowTitle(), "Brindle");
        // The group box title differs from the English one, so the file took effect at start.
        QVERIFY(Named<QGroupBox>(window_->options().dialog(), "gbGeneral")->title() != "General settings");
    }

    // Files that change part of the texts or none.
    void partialFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("changed"); // keys of visible() that change
        // Only the main window's caption changes.
        QTest::newRow("only the main window's caption")
            << QByteArray("<?xml version=\"1.0\"?><root><Form1 Caption=\"Brindle!\"/></root>")
            << QStringList{"Form1/Caption"};
        // Unknown windows, components, properties and message keys are passed over without
        // changing anything else.
        QTest::newRow("unknown window, component, property and key")
            << QByteArray("<root><Form9 Caption=\"x\"/><Form1 Colour=\"red\"><btnNothing Caption=\"x\"/>"
                          "<btnScan Wobble=\"1\"/><Variables><Item Name=\"no such key\" Value=\"x\"/></Variables>"
                          "</Form1></root>")
            << QStringList{};
        // The rename is ignored and "perhaps" does not convert to a boolean, so nothing changes.
        QTest::newRow("Name is never changed, a value that does not convert is skipped")
            << QByteArray("<root><FORM1><btnScan Name=\"other\" Enabled=\"perhaps\"/></FORM1></root>") << QStringList{};
        // Form2 is never closed, so the document is rejected as a whole. Form1's caption, which
        // comes before the fault, is not applied either.
        QTest::newRow("not well-formed: nothing, not even what came before the fault")
            << QByteArray("<root><Form1 Caption=\"Brindle!\"/><Form2 Caption=\"x\"></root>") << QStringList{};
        // Entry 1 of the list takes a text containing a line break. Index 2 is one past the end
        // and is skipped. Hint sets the tooltip.
        QTest::newRow("a list entry by index, one past the end skipped, a line break")
            << QByteArray("<root><Form2><ComboFormat><Items><Item Index=\"1\" Value=\"AAC\\nM4A\"/>"
                          "<Item Index=\"2\" Value=\"x\"/></Items></ComboFormat><btnOK Hint=\"Apply\"/>"
                          "</Form2></root>")
            << QStringList{"Form2/ComboFormat/Items[1]", "Form2/btnOK/Hint"};
        // ComboFormat exists in both windows. Under Form1, the newline-separated Items text
        // replaces Form1's entries 0 and 1 and leaves Form2's alone.
        QTest::newRow("the same name in two windows: each its own")
            << QByteArray("<root><Form1><ComboFormat><Items>MP3\nAAC</Items></ComboFormat></Form1></root>")
            << QStringList{"Form1/ComboFormat/Items[0]", "Form1/ComboFormat/Items[1]"};
    }

    // Each row must change exactly its listed keys and no message text. Object names, such as the
    // main window's and btnScan's, stay as the program set them.
    void partialFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, changed);
        const QMap<QString, QString> before = visible();
        const auto messages = MessageTexts::Instance().entries();
        window_->LoadLanguage(writeFile(QStringLiteral("partial.lng"), file));
        QCOMPARE(Changed(before, visible()).keys(), changed);
        QCOMPARE(MessageTexts::Instance().entries(), messages);
        QCOMPARE(window_->objectName(), "Form1");
        QCOMPARE(Named<QObject>(window_.get(), "btnScan")->objectName(), "btnScan");
    }

    // A language file is outside input: it names no object afresh, at any level, and does not
    // touch the states the program drives; every other property it sets. A later file still
    // reaches every window and component.
    void namesAndStatesAreTheProgramsOwn()
    {
        OptionsDialog *dialog = window_->options().dialog();
        const QString applicationName = QCoreApplication::instance()->objectName();
        const Settings settings = window_->settings();
        // objectName appears at every level. Enabled, Visible, Checked and CurrentIndex appear in
        // several spellings. Caption and Hint sit beside them, and ComboCBRMP3 is nested under its
        // panel.
        window_->LoadLanguage(writeFile(
            QStringLiteral("hostile.lng"),
            "<root objectName=\"Renamed\"><Form1 objectName=\"Renamed\" Enabled=\"false\" Caption=\"First\">"
            "<jvGroupStatistics objectName=\"Renamed\" Visible=\"false\"/>"
            "<JvPlaylist ENABLED=\"false\" visible=\"0\" Hint=\"Tracks\"/></Form1>"
            "<Form2><cbAutoEncode Checked=\"false\" Hint=\"Encode\"/><ComboFormat CurrentIndex=\"1\"/>"
            "<pnlMP3CBR><ComboCBRMP3 objectName=\"Renamed\" Enabled=\"0\" Hint=\"Bitrate\"/></pnlMP3CBR></Form2>"
            "</root>"));
        // The root's objectName does not reach the application object.
        QCOMPARE(QCoreApplication::instance()->objectName(), applicationName);
        QCOMPARE(window_->objectName(), "Form1");
        // Caption is applied even though the same element carries state attributes that are
        // ignored.
        QCOMPARE(window_->windowTitle(), "First");
        // None of the enabled or visibility settings, in any letter case, reaches a widget.
        QVERIFY(window_->isEnabled());
        QVERIFY(!Named<QWidget>(window_.get(), "jvGroupStatistics")->isHidden());
        auto *trackList = Named<QWidget>(window_.get(), "JvPlaylist");
        QVERIFY(trackList->isEnabled() && !trackList->isHidden());
        QCOMPARE(trackList->toolTip(), "Tracks");
        // The check box and the format list keep their state, and so do the settings they feed, so
        // loading the file triggers no change of settings.
        auto *autoEncode = Named<QCheckBox>(dialog, "cbAutoEncode");
        QCOMPARE(autoEncode->isChecked(), settings.autoEncode);
        QCOMPARE(autoEncode->toolTip(), "Encode");
        QCOMPARE(window_->settings().autoEncode, settings.autoEncode);
        QCOMPARE(Named<QComboBox>(dialog, "ComboFormat")->currentIndex(), settings.convertToFormat);
        QCOMPARE(window_->settings().convertToFormat, settings.convertToFormat);
        auto *bitrate = Named<QComboBox>(dialog, "ComboCBRMP3");
        QVERIFY(bitrate->isEnabled());
        // The nested element still reaches its combo box, and its rename is ignored.
        QCOMPARE(bitrate->toolTip(), "Bitrate");

        // Since nothing was renamed, a second file still finds every window and component by its
        // own name.
        window_->LoadLanguage(writeFile(QStringLiteral("later.lng"),
                                        "<root><Form1 Caption=\"Second\"><jvGroupStatistics Caption=\"Card\"/></Form1>"
                                        "<Form2><ComboCBRMP3 Hint=\"Again\"/></Form2></root>"));
        QCOMPARE(window_->windowTitle(), "Second");
        QCOMPARE(bitrate->toolTip(), "Again");
    }

    // The quality bars are named for assistive technology: the MP3 bars by the label above them,
    // the AAC bars by a text of their own; both in the language in effect, in both windows.
    void qualityBarsAreNamedInTheLanguageInEffect()
    {
        // The main window and the options dialog each carry both quality bars.
        const QList<QWidget *> windows{window_.get(), window_->options().dialog()};
        auto names = [&windows] {
            QStringList names;
            for (QWidget *window : windows) {
                for (const char *bar : {"TrackMP3Qual", "TrackAACQual"}) {
                    QAccessibleInterface *readOut = QAccessible::queryAccessibleInterface(Named<QSlider>(window, bar));
                    // A bar with no accessible interface yields an empty name, so the comparison
                    // fails instead of the test crashing.
                    names << (readOut ? readOut->text(QAccessible::Name) : QString());
                }
            }
            return names;
        };
        // The MP3 bars take their name from the label's text, with the doubled ampersand shown as
        // a single one.
        const QString mp3 = "Noise shaping & psycho acoustic algorithms:";
        QCOMPARE(names(), QStringList({mp3, Msg(u"aac_quality_bar"), mp3, Msg(u"aac_quality_bar")}));

        // The message text in Form1's Variables also names the AAC bars in the options dialog, so
        // the test expects the German text for all four.
        window_->LoadLanguage(writeFile(
            QStringLiteral("de.lng"),
            "<root><Form1><lblTrackMP3Qual Caption=\"Rauschformung &amp;&amp; Psychoakustik:\"/>"
            "<Variables><Item Name=\"aac_quality_bar\" Value=\"AAC: Qualit\xc3\xa4t und Tempo\"/></Variables></Form1>"
            "<Form2><lblTrackMP3Qual Caption=\"Rauschformung &amp;&amp; Psychoakustik:\"/></Form2></root>"));
        const QString german = "Rauschformung & Psychoakustik:";
        const QString aac = QString::fromUtf8("AAC: Qualit\xc3\xa4t und Tempo");
        QCOMPARE(names(), QStringList({german, aac, german, aac}));
    }

    // A language file that names its language brings Qt's own texts in that language; one that
    // names none leaves them as they are.
    void qtOwnTextsFollowTheLanguage()
    {
        const QStringList english = fileDialogButtons();
        QVERIFY(!english.isEmpty());
        // This file has no language attribute, so the Qt dialog's buttons stay in English.
        window_->LoadLanguage(writeFile(QStringLiteral("plain.lng"), "<Brindle><Form1 Caption=\"B\"/></Brindle>"));
        QCOMPARE(fileDialogButtons(), english);

        // Russian.lng names its language, so Qt's own texts switch as well.
        window_->LoadLanguage(LangFile(QStringLiteral("Russian.lng")));
        const QStringList russian = fileDialogButtons();
        QCOMPARE(russian.size(), english.size());
        // Exactly one button must read the Russian word for Cancel.
        QVERIFY2(russian.filter(QStringLiteral("Отмена")).size() == 1, qPrintable(russian.join(u' ')));
        // A file that names no language keeps the Qt texts of the previous one.
        window_->LoadLanguage(writeFile(QStringLiteral("plain.lng"), "<Brindle><Form1 Caption=\"B\"/></Brindle>"));
        QCOMPARE(fileDialogButtons(), russian);

        window_->LoadLanguage(LangFile(QStringLiteral("English.lng")));
        QCOMPARE(fileDialogButtons(), english);
        // Back in English, the current Qt translation is either "en" or none.
        QVERIFY(QtTranslation::Current() == QLatin1String("en") || QtTranslation::Current().isEmpty());
    }

    // A language code is never a path.
    void languageCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        // Letters with an optional region, joined by a hyphen or an underscore, are accepted. An
        // empty code, a path, a dot or a space is refused.
        QTest::newRow("two letters") << "ru" << true;
        QTest::newRow("with a region") << "pt-BR" << true;
        QTest::newRow("Qt's form") << "zh_TW" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a path") << "../../tmp/x" << false;
        QTest::newRow("a dot") << "ru.qm" << false;
        QTest::newRow("a space") << "ru " << false;
    }

    void languageCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(QtTranslation::IsLanguageCode(code), valid);
        // A code that is refused is never used, so Use returns false.
        if (!valid)
            QVERIFY(!QtTranslation::Use(code));
    }

    // Choosing a language in the open options dialog translates it, and the main window, at once.
    void choosingALanguageTranslatesTheOpenDialog()
    {
        // Both language files go into the program folder before the start, so the dialog's
        // language list offers them.
        window_.reset();
        for (const QString name : {"English.lng", "Russian.lng"})
            FileFixture::WriteAll(folder_->filePath(name), FileFixture::ReadAll(LangFile(name)));
        startWindow();
        OptionsDialog *dialog = window_->options().dialog();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *general = Named<QGroupBox>(dialog, "gbGeneral");
        QCOMPARE(general->title(), "General settings");

        // Choosing an entry takes effect at once, without OK. The settings, the open dialog and
        // the main window's action all change to Russian.
        Named<QComboBox>(dialog, "comboLang")->setCurrentText("Russian.lng");
        QCOMPARE(window_->settings().language, "Russian.lng");
        QCOMPARE(general->title(), "Общие настройки");
        QCOMPARE(Named<QAction>(window_.get(), "btnOptions")->text(), "Параметры");
        Named<QComboBox>(dialog, "comboLang")->setCurrentText("English.lng");
        // Choosing English again restores the dialog's English texts.
        QCOMPARE(general->title(), "General settings");
        dialog->close();
    }
};

BRINDLE_TEST(TranslationTest)
#include "TranslationTest.moc"
