// The options dialog offscreen, its controls found by their names, with the fake Ui.

#include "common/FakeUi.h"
#include "common/TestRegistry.h"
#include "settings/FakeSettingsView.h"

#include "i18n/MessageTexts.h"
#include "platform/IniFile.h"
#include "settings/ActiveUploadPath.h"
#include "settings/ApplySettings.h"
#include "settings/SettingsFile.h"
#include "shell/NumberBox.h"
#include "shell/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A program that is there on every test machine, by path and by bare name.
const QString kPresentProgram = "/bin/sh";
// A path inside a folder that does not exist. The tests that use it as the LAME or AACP program
// expect the dialog's missing-program warning.
const QString kMissingProgram = "/nowhere/brindle-test/lame";

// Sets a control as the user would: ticks a box, types into a box or an editable list,
// chooses an entry of a list by index, moves a bar.
void SetControl(QWidget *control, const QString &value)
{
    // The checks go from the most specific kind outward. A tick box takes only "1" as ticked and
    // anything else as unticked. An editable list takes the text as typed. A fixed list takes an
    // index, and a value that is not a number gives toInt() 0, which is the first entry. QFAIL
    // returns only from this helper, so the calling test keeps running after the failure is
    // recorded.
    if (auto *box = qobject_cast<QCheckBox *>(control))
        box->setChecked(value == "1");
    else if (auto *list = qobject_cast<QComboBox *>(control); list && list->isEditable())
        list->setEditText(value);
    else if (list)
        list->setCurrentIndex(value.toInt());
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(value);
    else if (auto *bar = qobject_cast<QSlider *>(control))
        bar->setValue(value.toInt());
    else
        QFAIL(qPrintable("no control to set: " + control->objectName()));
}

// Reads a control back in the same encoding SetControl writes, so a value set and then read
// compares equal: "1"/"0" for boxes, text for editable lists, the index for fixed lists. Any other
// kind gives "?", which matches no expected value.
QString ControlValue(QWidget *control)
{
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->isChecked() ? "1" : "0";
    // For example, ComboFormat set with "1" chooses index 1 and reads back "1", while comboRNTO is
    // editable and reads back its template text.
    if (auto *list = qobject_cast<QComboBox *>(control))
        return list->isEditable() ? list->currentText() : QString::number(list->currentIndex());
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *bar = qobject_cast<QSlider *>(control))
        return QString::number(bar->value());
    return "?";
}

// Every control of the dialog with a value away from its default, in the order a user might
// set them (the programs before the format, whose check looks for them).
const QList<QPair<QString, QString>> &ChangedControls()
{
    // Built once on first use. Entries such as "192" for cbBitrate or "160" for ComboCBRMP3 are
    // typed into editable lists, while ComboFormat "1" is an index. editLame and editAACP come
    // before ComboFormat, so when the format changes, the check finds both programs: one by full
    // path and "sh" by bare name.
    static const QList<QPair<QString, QString>> controls = {
        {"edUpload", "\\Музыка\\"},
        {"cbCheckSpace", "1"},
        {"cbAutoDetect", "1"},
        {"edTFTime", "3000"},
        {"cbAutoReadDB", "0"},
        {"cbOnlyRemovable", "0"},
        {"cbRNTO", "0"},
        {"comboRNTO", "<#> - <title><ext>"},
        {"comboShowTracksAs", "<title> [<bitrate>]"},
        {"cbShowPanel", "0"},
        {"edHintHide", "5000"},
        {"edHintShowAfter", "700"},
        {"cbInfoHints", "0"},
        {"cbMultiLinePlaylist", "1"},
        {"editLame", kPresentProgram},
        {"editAACD", "/opt/aacd"},
        {"editAACP", "sh"},
        {"cbAutoEncode", "0"},
        {"cbConvertOtherFormats", "0"},
        {"cbBitrate", "192"},
        {"ComboFormat", "1"},
        {"edParallelConversions", "3"},
        {"ComboMP3BitrateMode", "2"},
        {"ComboCBRMP3", "160"},
        {"ComboVBRMP3MIN", "56"},
        {"ComboVBRMP3MAX", "192"},
        {"ComboMP3Mode", "3"},
        {"TrackMP3Qual", "7"},
        {"ComboM4ABitrateMode", "1"},
        {"ComboM4aBitrate", "96"},
        {"comboM4A_VBR_Quality", "6"},
        {"TrackAACQual", "1"},
        {"ComboM4AProfile", "1"},
        {"ComboM4AMode", "1"},
        {"cbM4AWriteTags", "0"},
        {"edAACExt", ".mp4"},
    };
    // Callers get a reference to the one static list, so both loops of a test walk the same pairs
    // in the same order.
    return controls;
}

} // namespace

// Each test starts from init(): a fresh temporary folder holds both the settings and the language
// files. FakeUi records warnings, refreshes and file-chooser answers. FakeSettingsView records
// each call it gets as a text line, which the tests match, such as "hintDelays 700 5000".
class OptionsDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    // Both folders of the paths point into folder_, so the settings file and the .lng files live
    // side by side.
    ProgramPaths paths_;
    // The settings the dialog edits. The tests compare them before and after OK, and after a save
    // and reload.
    Settings settings_;
    FakeUi ui_;
    // Collects what the dialog applies to the main window. Its calls stay empty until OK or a
    // language choice.
    FakeSettingsView view_;
    std::unique_ptr<OptionsDialog> dialog_;

    // Loads the settings from the test's folder (with `ini` as brindle.ini) and makes the dialog.
    void start(const QByteArray &ini = {})
    {
        // With an empty `ini` the settings file is left as it is, so calling start() after
        // SaveSettings reloads exactly what was saved.
        if (!ini.isEmpty()) {
            QFile file(paths_.settingsFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        // Settings go back to their defaults before loading, so that nothing from an earlier
        // start() carries into this load.
        settings_ = Settings();
        LoadSettings(settings_, paths_, [](const QString &) {});
        // Replacing dialog_ destroys the previous dialog. The new one is handed settings_ itself:
        // the tests read settings_ straight after changing a control and find the change there.
        dialog_ = std::make_unique<OptionsDialog>(settings_, paths_, ui_, view_);
        // The open-file callback does nothing, so any file the dialog asks to open is ignored
        // during the tests.
        dialog_->setOpenFile([](const QString &) {});
    }

    // Finds the named descendant of type T anywhere under the dialog. If the name is unknown or
    // the type does not match, it logs a warning and returns null, and callers use the result
    // directly.
    template <typename T = QWidget> T *control(const QString &name)
    {
        T *found = dialog_->findChild<T *>(name);
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }

    // Whether the dialog's rules show the control (its group may still be covered or hidden).
    bool shown(const QString &name) { return !control(name)->isHidden(); }

    // Clicks the named push button as a user would, so the button's connected slots run
    // synchronously before click() returns.
    void click(const QString &button) { control<QPushButton>(button)->click(); }

private slots:
    // Runs before every test. The settings file names /bin/sh as both LAME and AACP, so checks for
    // those programs pass unless a test changes them.
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        paths_ = ProgramPaths::ForFolders(folder_->path(), folder_->path());
        ui_ = FakeUi();
        view_ = FakeSettingsView();
        start(QByteArray("[ENCODING]\nLAME=") + kPresentProgram.toUtf8() + "\nAACP=" + kPresentProgram.toUtf8() + "\n");
    }

    // The active upload path is shared process-wide state that OK changes, so it goes back to the
    // default to keep one test from leaking into the next.
    void cleanup()
    {
        dialog_.reset();
        SetActiveUploadPath(DefaultUploadPath());
    }

    // Checks the fixed make-up of the dialog rather than any behaviour: object name, title,
    // tool-window flag, default button and the entries of its lists.
    void isTheOptionsWindow()
    {
        QCOMPARE(dialog_->objectName(), QStringLiteral("Form2"));
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Options"));
        QVERIFY(dialog_->windowFlags().testFlag(Qt::Tool));
        QVERIFY(control<QPushButton>("btnOK")->isDefault());
        // The rename-template list comes with eight preset templates.
        QCOMPARE(control<QComboBox>("comboRNTO")->count(), 8);
        QCOMPARE(control<QComboBox>("comboShowTracksAs")->itemText(7), QStringLiteral("<filename>"));
        QCOMPARE(control<QComboBox>("ComboCBRMP3")->itemText(0), QStringLiteral("56"));
        QCOMPARE(control<QComboBox>("comboM4A_VBR_Quality")->currentText(), QStringLiteral("normal"));
        QVERIFY(!control<QComboBox>("comboLang")->isEditable());
        // The hidden controls are there and hold their settings.
        QVERIFY(!shown("cbCheckSpace"));
        // edAACExt is hidden from the user, yet it still carries ".m4a" from the settings, and the
        // round-trip test below writes ".mp4" through it.
        QVERIFY(!shown("edAACExt"));
        QCOMPARE(control<QLineEdit>("edAACExt")->text(), QStringLiteral(".m4a"));
    }

    // Each control writes its setting; OK puts them into effect; exit and restart keep them.
    void everyControlKeepsItsSettingThroughOkExitAndRestart()
    {
        // The dialog writes each change into settings_ at once, before OK. The two comparisons
        // below check that for an editable list and for a fixed one.
        for (const auto &[name, value] : ChangedControls())
            SetControl(control(name), value);
        // Both programs the format change looks for exist, so no warning is raised.
        QVERIFY(ui_.warnings.isEmpty());
        QCOMPARE(settings_.renameTo, QStringLiteral("<#> - <title><ext>"));
        QCOMPARE(settings_.defaultConverterSet.aacVbr, 6);

        // OK is what applies the settings: one refresh of the fake Ui, the new active upload path,
        // and the detection, hint and converter calls to the view.
        click("btnOK");
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
        QCOMPARE(ui_.refreshCount, 1);
        QCOMPARE(ActiveUploadPath(), QStringLiteral("\\Музыка\\"));
        QVERIFY(view_.calls.contains("detectionTimer 1"));
        QVERIFY(view_.calls.contains("hintDelays 700 5000"));
        QVERIFY(view_.calls.contains("converterGroups 1"));
        // A copy of the applied settings, taken before saving, to compare with what a reload
        // gives.
        const Settings applied = settings_;

        // With no `ini`, start() reloads the file SaveSettings just wrote.
        QVERIFY(SaveSettings(settings_, paths_));
        start();
        Settings expected = applied;
        // A load from a saved file leaves firstRun false, so the copy is adjusted in that one
        // field before the whole settings are compared.
        expected.firstRun = false;
        QCOMPARE(settings_, expected);
        // After the restart, every control reads back the value that was set before the save.
        for (const auto &[name, value] : ChangedControls())
            QCOMPARE(ControlValue(control(name)), value);
        // ComboFormat came back as 1, which shows the AAC group again.
        QVERIFY(shown("gbAAC"));
    }

    // Each row names a control, the value to set, and the widgets that should then be shown and
    // those that should be hidden.
    void visibilityFollowsTheControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("hidden");
        // Ticking automatic detection hides the "only removable" box, which is shown while
        // detection is off.
        QTest::newRow("auto detection on") << "cbAutoDetect"
                                           << "1" << QStringList() << QStringList{"cbOnlyRemovable"};
        QTest::newRow("format AAC") << "ComboFormat"
                                    << "1" << QStringList{"gbAAC", "gbMP3"} << QStringList();
        QTest::newRow("MP3 CBR") << "ComboMP3BitrateMode"
                                 << "0" << QStringList{"pnlMP3CBR"} << QStringList{"pnlMP3VBR"};
        QTest::newRow("MP3 VBR") << "ComboMP3BitrateMode"
                                 << "1" << QStringList{"pnlMP3VBR"} << QStringList{"pnlMP3CBR"};
        // ABR uses the same panel as CBR: index 2 shows pnlMP3CBR and keeps the VBR panel hidden.
        QTest::newRow("MP3 ABR") << "ComboMP3BitrateMode"
                                 << "2" << QStringList{"pnlMP3CBR"} << QStringList{"pnlMP3VBR"};
        // The AAC VBR panel is shown, and the CBR panel stays shown under it rather than being
        // hidden.
        QTest::newRow("AAC VBR covers CBR") << "ComboM4ABitrateMode"
                                            << "1" << QStringList{"pnlM4AVBR", "pnlM4ACBR"} << QStringList();
    }

    // Sets one control, checks its effect on visibility, then sets it to "0" and checks that the
    // opening layout comes back.
    void visibilityFollowsTheControls()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, hidden);
        // As the dialog opens: both detection boxes, the MP3 group alone, the CBR parts.
        QVERIFY(shown("cbOnlyRemovable"));
        QVERIFY(!shown("gbAAC"));
        QVERIFY(shown("pnlMP3CBR") && !shown("pnlMP3VBR") && !shown("pnlM4AVBR"));

        // For boxes, "0" in the undo step unticks; for fixed lists it picks the first entry.
        SetControl(control(name), value);
        for (const QString &widget : visible)
            QVERIFY2(shown(widget), qPrintable(widget));
        for (const QString &widget : hidden)
            QVERIFY2(!shown(widget), qPrintable(widget));

        // And back to the first entry or an empty box undoes it.
        SetControl(control(name), "0");
        QVERIFY(shown("cbOnlyRemovable"));
        QVERIFY(!shown("gbAAC"));
        QVERIFY(shown("pnlMP3CBR") && !shown("pnlMP3VBR") && !shown("pnlM4AVBR"));
        // AACP exists, so choosing AAC in the "format AAC" row raises no warning.
        QVERIFY(ui_.warnings.isEmpty());
    }

    // The program makes the dialog before it loads the settings; the dialog shows them as it opens.
    void bothDetectionBoxesShowWhenTheDialogFirstOpens()
    {
        // Builds the dialog before LoadSettings, bypassing start(). The dialog has to pick up the
        // loaded values when it is shown, not when it is made.
        QFile file(paths_.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[SETTINGS]\nAutoDetect=1\n");
        file.close();
        settings_ = Settings();
        dialog_ = std::make_unique<OptionsDialog>(settings_, paths_, ui_, view_);
        LoadSettings(settings_, paths_, [](const QString &) {});
        // Showing the dialog is what fills the controls from the loaded settings here.
        dialog_->show();
        QVERIFY(control<QCheckBox>("cbAutoDetect")->isChecked());
        QVERIFY(shown("cbOnlyRemovable"));

        // From then on the box follows the user's clicks, and a reset that clears detection shows it.
        control<QCheckBox>("cbAutoDetect")->click();
        // Ticked at first, so one click unticks detection and shows the box. A second click ticks
        // it again and hides the box.
        QVERIFY(shown("cbOnlyRemovable"));
        control<QCheckBox>("cbAutoDetect")->click();
        QVERIFY(!shown("cbOnlyRemovable"));
        // A close and show must not reset the box's visibility from the settings; it stays as the
        // user's last click left it.
        dialog_->close();
        dialog_->show();
        QVERIFY(!shown("cbOnlyRemovable"));
        // The callback is set here because this test made the dialog without start().
        dialog_->setOpenFile([](const QString &) {});
        // Defaults turns detection off, and the box follows that change too.
        click("btnDefaults");
        QVERIFY(!control<QCheckBox>("cbAutoDetect")->isChecked());
        QVERIFY(shown("cbOnlyRemovable"));
    }

    // Each row names a control whose change makes the dialog look for LAME.
    void aMissingLameWarnsAndTurnsAutoEncodeOff_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("format") << "ComboFormat"
                                << "1";
        QTest::newRow("MP3 mode") << "ComboMP3Mode"
                                  << "2";
        QTest::newRow("AAC mode") << "ComboM4AMode"
                                  << "1";
    }

    void aMissingLameWarnsAndTurnsAutoEncodeOff()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        // The path is written into settings_ as typed. Auto-encode is still ticked from the
        // settings, so the check has something to turn off.
        SetControl(control("editLame"), kMissingProgram);
        QVERIFY(control<QCheckBox>("cbAutoEncode")->isChecked());
        // Exactly one warning, and auto-encode is unticked both in the box and in settings_.
        SetControl(control(name), value);
        QCOMPARE(ui_.warnings, QStringList{LameMissingText()});
        QVERIFY(!control<QCheckBox>("cbAutoEncode")->isChecked());
        QVERIFY(!settings_.autoEncode);
        // The path stays as typed.
        QCOMPARE(settings_.lame, kMissingProgram);
    }

    // A missing AACP gets different handling from a missing LAME: the format falls back to index
    // 0, the AAC group stays hidden, and auto-encode is left ticked.
    void aMissingAacpSendsTheFormatBackToMp3()
    {
        SetControl(control("editAACP"), "brindle-no-such-encoder");
        SetControl(control("ComboFormat"), "1");
        QCOMPARE(ui_.warnings, QStringList{AacpMissingText()});
        QCOMPARE(control<QComboBox>("ComboFormat")->currentIndex(), 0);
        QCOMPARE(settings_.convertToFormat, 0);
        QVERIFY(!shown("gbAAC"));
        QVERIFY(control<QCheckBox>("cbAutoEncode")->isChecked());

        // A bare name that the PATH finds is a program that is there.
        SetControl(control("editAACP"), "sh");
        // With AACP found by its bare name, choosing AAC again adds no second warning and shows
        // the AAC group.
        SetControl(control("ComboFormat"), "1");
        QCOMPARE(ui_.warnings.size(), 1);
        QVERIFY(shown("gbAAC"));
    }

    // The two .lng files are empty; only their names in the program folder matter for the list.
    void choosingALanguageLoadsItAtOnce()
    {
        for (const char *name : {"English.lng", "German.lng"}) {
            QFile file(folder_->filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // start() builds a new dialog, which lists the language files found in the folder.
        // Building it does not make any view call.
        start();
        auto *languages = control<QComboBox>("comboLang");
        QCOMPARE(languages->count(), 2);
        QCOMPARE(languages->currentText(), QStringLiteral("English.lng"));
        QVERIFY(view_.calls.isEmpty());

        // Choosing an entry applies it at once, without OK. The view gets the full path, and the
        // settings keep only the file name.
        languages->setCurrentIndex(languages->findText("German.lng"));
        QCOMPARE(view_.calls, QStringList{"language " + folder_->filePath("German.lng")});
        QCOMPARE(settings_.language, QStringLiteral("German.lng"));
    }

    // ui_.files holds the answers the fake file chooser gives, one per browse, in order.
    void browseFillsTheProgramBox()
    {
        ui_.files.push_back({"/opt/encoders/lame"});
        // The first browse takes the queued path and writes it into both the box and settings_.
        // The second finds the queue empty and counts as cancelled.
        click("btnBrowseLame");
        QCOMPARE(control<QLineEdit>("editLame")->text(), QStringLiteral("/opt/encoders/lame"));
        QCOMPARE(settings_.lame, QStringLiteral("/opt/encoders/lame"));
        // Cancelled: the box keeps its path.
        click("btnBrowseLame");
        QCOMPARE(settings_.lame, QStringLiteral("/opt/encoders/lame"));
    }

    // Closing is neither OK nor a reset: the edits stay in the controls, but nothing reaches the
    // view, the Ui or the active upload path.
    void closingKeepsTheEditsWithoutApplyingThem()
    {
        dialog_->show();
        SetControl(control("edUpload"), "\\music\\");
        SetControl(control("cbShowPanel"), "0");
        dialog_->close();
        QVERIFY(view_.calls.isEmpty());
        QCOMPARE(ui_.refreshCount, 0);
        QCOMPARE(ActiveUploadPath(), DefaultUploadPath());
        // Shown again, the controls hold the edits, and the next OK applies them.
        dialog_->show();
        QCOMPARE(control<QLineEdit>("edUpload")->text(), QStringLiteral("\\music\\"));
        // The OK after the reopen applies the edits made before the close.
        click("btnOK");
        QVERIFY(view_.calls.contains("buttonPanel 0"));
        QCOMPARE(ActiveUploadPath(), QStringLiteral("\\music\\"));
    }

    // OK normalises the upload folder, or refuses it with a message: the folder in effect comes
    // back into the box, nothing is applied and the dialog stays open.
    void okFollowsTheUploadPathRule_data()
    {
        // `problem` is the text of the reason the rule gives, which becomes part of the warning.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("applied"); // empty when refused
        QTest::addColumn<QString>("problem");
        // Forward slashes become backslashes, the doubled separator collapses to one, and a
        // trailing backslash is added: "/Новое//audio" gives "\Новое\audio\".
        QTest::newRow("slashes, doubled") << "/Новое//audio"
                                          << "\\Новое\\audio\\"
                                          << "";
        // A ".." part would leave the card's folder, so the rule refuses it.
        QTest::newRow("off the card") << "\\..\\esc"
                                      << "" << MsgWith(u"upload_path_dots", "..");
        // A folder name holding "|" is refused by the card-name rule.
        QTest::newRow("a name the card refuses") << "\\a|b\\"
                                                 << "" << MsgWith(u"upload_path_card_name", "a|b");
    }

    void okFollowsTheUploadPathRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, applied);
        QFETCH(QString, problem);
        // "music" in the file is normalised on load as well, to "\music\", and becomes the active
        // folder at once.
        start("[SETTINGS]\nUploadPath=music\n");
        QCOMPARE(ActiveUploadPath(), QStringLiteral("\\music\\"));
        dialog_->show();
        SetControl(control("edUpload"), typed);
        click("btnOK");

        // Accepted: the normalised text is what goes into the active path, the settings and the
        // box.
        if (!applied.isEmpty()) {
            QVERIFY(ui_.warnings.isEmpty());
            QCOMPARE(dialog_->result(), int(QDialog::Accepted));
            QCOMPARE(ActiveUploadPath(), applied);
            QCOMPARE(settings_.uploadPath, applied);
            QCOMPARE(control<QLineEdit>("edUpload")->text(), applied);
            return;
        }
        // Refused: one warning that combines the typed text, the reason and the folder kept. The
        // box is reset to "\music\", and nothing is applied.
        QCOMPARE(ui_.warnings, QStringList{MsgWith(u"options_bad_upload_path", {typed, problem, "\\music\\"})});
        QVERIFY(dialog_->isVisible());
        QVERIFY(view_.calls.isEmpty());
        QCOMPARE(ui_.refreshCount, 0);
        QCOMPARE(ActiveUploadPath(), QStringLiteral("\\music\\"));
        QCOMPARE(settings_.uploadPath, QStringLiteral("\\music\\"));
        QCOMPARE(control<QLineEdit>("edUpload")->text(), QStringLiteral("\\music\\"));
        // The next OK applies the rest with the kept folder.
        click("btnOK");
        // With the box back at the kept folder, the second OK passes and adds no warning.
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
        QCOMPARE(ui_.warnings.size(), 1);
        QCOMPARE(ActiveUploadPath(), QStringLiteral("\\music\\"));
    }

    // Defaults resets both the controls and settings_, closes the dialog and rewrites the file. It
    // applies nothing to the view until the next OK.
    void resetBringsBackTheDefaultsWithoutApplyingThem()
    {
        // A [DRIVES] section sits next to [SETTINGS], to show that the reset rewrites only the
        // settings section.
        start("[SETTINGS]\nAutoDetect=1\nUploadPath=\\music\\\n[DRIVES]\nE=/media/card\n");
        dialog_->show();
        QVERIFY(control<QCheckBox>("cbAutoDetect")->isChecked());
        click("btnDefaults");
        // Defaults closes the dialog.
        QVERIFY(!dialog_->isVisible());
        QVERIFY(!control<QCheckBox>("cbAutoDetect")->isChecked());
        QCOMPARE(control<QLineEdit>("edUpload")->text(), DefaultUploadPath());
        QVERIFY(!settings_.autoDetect);
        // Not applied: the detection timer keeps running until OK.
        QVERIFY(view_.calls.isEmpty());
        // The file on disk loses [SETTINGS] but keeps the drive entry.
        IniFile ini(paths_.settingsFile());
        QVERIFY(ini.load());
        QCOMPARE(ini.readString("DRIVES", "E", {}), QStringLiteral("/media/card"));
        QVERIFY(!ini.sections().contains("SETTINGS"));

        // Opened again and confirmed, the reset turns the detection timer off.
        dialog_->show();
        click("btnOK");
        QVERIFY(view_.calls.contains("detectionTimer 0"));
    }

    // `applied` is the view call OK must make: invalid text keeps the value from the settings,
    // which is 2000 for the interval and 1000/4000 for the hints here.
    void numberBoxesShowTextThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<QString>("applied");
        QTest::newRow("interval, letters") << "edTFTime"
                                           << "abc" << true << "detectionInterval 2000";
        // A zero interval counts as invalid, while a zero "show after" delay (below) is accepted.
        QTest::newRow("interval, 0") << "edTFTime"
                                     << "0" << true << "detectionInterval 2000";
        // Spaces around the number are ignored, so " 2500 " applies 2500. The text itself is not
        // trimmed.
        QTest::newRow("interval, a number") << "edTFTime"
                                            << " 2500 " << false << "detectionInterval 2500";
        QTest::newRow("show after, letters") << "edHintShowAfter"
                                             << "1s" << true << "hintDelays 1000 4000";
        QTest::newRow("show after, 0") << "edHintShowAfter"
                                       << "0" << false << "hintDelays 0 4000";
        QTest::newRow("hide after, empty") << "edHintHide"
                                           << "" << true << "hintDelays 1000 4000";
    }

    // Every box starts valid and without a tooltip. A tooltip appears exactly when the text is
    // marked invalid.
    void numberBoxesShowTextThatIsNoNumber()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, invalid);
        QFETCH(QString, applied);
        auto *box = control<NumberBox>(name);
        QVERIFY(!box->isInvalid());
        QVERIFY(box->toolTip().isEmpty());
        box->setText(text);
        QCOMPARE(box->isInvalid(), invalid);
        QCOMPARE(box->toolTip().isEmpty(), !invalid);
        click("btnOK");
        // If the call is missing, the failure message lists every call the view did get.
        QVERIFY2(view_.calls.contains(applied), qPrintable(view_.calls.join(", ")));
        // The text stays as typed.
        QCOMPARE(box->text(), text);
    }

    // Every control listed must be the buddy of some QLabel in the dialog, which is how its label
    // names it.
    void labelsNameTheirControls()
    {
        for (const char *name : {"edUpload",
                                 "comboLang",
                                 "comboShowTracksAs",
                                 "edHintHide",
                                 "edHintShowAfter",
                                 "cbBitrate",
                                 "editLame",
                                 "editAACD",
                                 "editAACP",
                                 "ComboFormat",
                                 "edParallelConversions",
                                 "ComboMP3BitrateMode",
                                 "ComboCBRMP3",
                                 "ComboVBRMP3MIN",
                                 "ComboVBRMP3MAX",
                                 "ComboMP3Mode",
                                 "ComboM4ABitrateMode",
                                 "ComboM4aBitrate",
                                 "comboM4A_VBR_Quality",
                                 "ComboM4AProfile",
                                 "ComboM4AMode"}) {
            // Scans all labels of the dialog. Any label whose buddy is this control counts.
            QWidget *widget = control(name);
            bool labelled = false;
            for (const QLabel *label : dialog_->findChildren<QLabel *>())
                labelled = labelled || label->buddy() == widget;
            QVERIFY2(labelled, name);
        }
        // These two have no label buddy and are named through their accessible name instead.
        for (const char *name : {"edTFTime", "comboRNTO"})
            QVERIFY2(!control(name)->accessibleName().isEmpty(), name);
    }
};

// The test class declares Q_OBJECT inside this .cpp, so the moc output for it is included right
// after.
BRINDLE_TEST(OptionsDialogTest)
#include "OptionsDialogTest.moc"
