/*
 * Tests how settings are loaded from, saved to and reset in the settings file, how they are put
 * into effect, and how encoder paths are checked. init gives each test a fresh temporary folder as
 * both program and install folder, empties opened_ and puts the default upload path into effect,
 * since a load changes that process-wide value. load() reads through LoadSettings with
 * recordOpen_, so a first-run discovery script shows up in opened_. A load problem only becomes a
 * warning, which leaves each test to judge the values. FakeSettingsView records what ApplySettings
 * asks of the windows and FakeUi records the warnings; cleanup clears the DriveTable singleton
 * that a [DRIVES] section fills.
 */
#include "FakeSettingsView.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "platform/DriveTable.h"
#include "platform/IniFile.h"
#include "settings/ActiveUploadPath.h"
#include "settings/ApplySettings.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Every field set away from its default, the two converter sets different from each other.
Settings ChangedSettings(const Settings &defaults)
{
    // Starts from the defaults, so the restart test catches any field that is not written or not
    // read back; a value left at its default would pass unnoticed.
    Settings s = defaults;
    s.checkFreeSpace = true;
    s.autoDetect = true;
    s.onlyRemovableDevices = false;
    s.uploadPath = "\\Музыка\\";
    s.transFlashDetectInterval = "3000";
    s.autoReadDB = false;
    s.rename = false;
    s.renameTo = "<#> - <title><ext>";
    s.readDB = false;
    s.readFiles = false;
    s.showTracksAs = "<filename>";
    s.showPanel = false;
    s.infoHints = false;
    s.infoHintsShowAfter = "700";
    s.infoHintsHideAfter = "5000";
    s.multiLinePlaylist = true;
    s.lame = "/opt/lame/bin/lame";
    s.aacd = "/opt/aacd";
    s.aacp = "/opt/aacp";
    s.maxBitrate = "192";
    s.autoEncode = false;
    s.convertToFormat = 1;
    s.convertToFormatCustom = 1;
    s.customConvert = false;
    s.customReplace = false;
    s.parallelConversions = "3";
    ConverterSet &d = s.defaultConverterSet;
    // Brace lists fill each converter set in member order; the two sets differ in most members, so
    // a swap of sections on save or load shows up.
    d = {".mp4", 1, 1, "96", 6, 1, 1, false, 2, 7, "160", "56", "192", 3};
    ConverterSet &c = s.customConverterSet;
    c = {".aac", 1, 0, "64", 2, 0, 1, true, 1, 9, "112", "96", "160", 2};
    return s;
}

} // namespace

class SettingsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    ProgramPaths paths_;
    QStringList opened_;
    // Passed to LoadSettings and ResetSettings as the way to open a file; it only records the
    // path, so the discovery opens can be counted.
    OpenFileFunction recordOpen_ = [this](const QString &path) { opened_ << path; };

    QString file(const QString &name) const { return paths_.programFolder + name; }
    QByteArray settingsBytes() const { return FileFixture::ReadAll(paths_.settingsFile()); }
    Settings load()
    {
        Settings settings;
        // An empty text means the file was read; a damaged file still yields values, so the
        // problem is logged rather than failed on.
        const QString problem = LoadSettings(settings, paths_, recordOpen_);
        if (!problem.isEmpty())
            qWarning("%s", qPrintable(problem));
        return settings;
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        paths_ = ProgramPaths::ForFolders(dir_->path(), dir_->path());
        opened_.clear();
        // Loading puts the upload path into effect process-wide, so each test starts from the
        // default again.
        SetActiveUploadPath(DefaultUploadPath());
    }

    void cleanup() { DriveTable::Instance().clear(); }

    void noFileGivesTheDefaultsAndRunsDiscovery()
    {
        // A setup.sh in the program folder: with no settings file the load gives the defaults,
        // marks a first run and opens this script once.
        FileFixture::WriteAll(file("setup.sh"), "#!/bin/sh\n");
        const Settings settings = load();
        Settings expected = DefaultSettings(paths_);
        QCOMPARE(settings, expected);
        QVERIFY(settings.firstRun);
        QCOMPARE(opened_, QStringList({file("setup.sh")}));

        FakeUi ui;
        FakeSettingsView view;
        Settings applied = settings;
        // First-run defaults in effect: the drive selector shows, the detection timer is off and
        // its interval is 2000 ms.
        ApplySettings(applied, paths_, ui, &view);
        QVERIFY(view.calls.contains("driveSelectorVisible 1"));
        QVERIFY(view.calls.contains("detectionTimer 0"));
        QVERIFY(view.calls.contains("detectionInterval 2000"));
    }

    void encoderDefaultsFollowTheFolders()
    {
        // The folders are given without a trailing '/'; the expected paths show separators added.
        const Settings defaults = DefaultSettings(ProgramPaths::ForFolders("/data/brindle", "/opt/brindle/bin"));
#ifndef Q_OS_WIN
        // With no lame on PATH the default points into the data folder; aacd and aacp default to
        // prefixed names in the install folder.
        const QString lameOnPath = QStandardPaths::findExecutable("lame");
        QCOMPARE(defaults.lame, lameOnPath.isEmpty() ? QStringLiteral("/data/brindle/lame") : lameOnPath);
        QCOMPARE(defaults.aacd, QStringLiteral("/opt/brindle/bin/brindle-aacd"));
        QCOMPARE(defaults.aacp, QStringLiteral("/opt/brindle/bin/brindle-aacp"));
#endif
    }

    void aFileWrittenFromScratchHasEveryKeyInOrder()
    {
        // Saving with no file on disk writes every section and key in a fixed order; FirstRun is
        // written as 0, which is what makes the next load no first run.
        QVERIFY(SaveSettings(DefaultSettings(paths_), paths_));
        IniFile ini(paths_.settingsFile());
        QVERIFY(ini.load());
        QCOMPARE(ini.sections(),
                 QStringList({"SETTINGS", "INTERFACE", "ENCODING", "AAC", "MP3", "AAC CUSTOM", "MP3 CUSTOM"}));
        QCOMPARE(ini.keys("SETTINGS"),
                 QStringList({"CheckFreeSpace", "AutoDetect", "OnlyRemovableDevices", "UploadPath",
                              "TransFlashDetectInterval", "AutoReadDB", "Rename", "RenameTo", "ReadDB", "ReadFiles",
                              "FirstRun", "ShowTracksAs", "ConvertOtherFormats"}));
        QCOMPARE(ini.keys("INTERFACE"), QStringList({"ShowPanel", "Language", "InfoHints", "InfoHintsShowAfter",
                                                     "InfoHintsHideAfter", "MultiLinePlaylist"}));
        QCOMPARE(ini.keys("ENCODING"),
                 QStringList({"LAME", "AACD", "AACP", "MaxBitrate", "AutoEncode", "ConvertToFormat",
                              "ConvertToFormatCustom", "CustomConvert", "CustomReplace", "ParallelConversions"}));
        // The default and custom sets share one key list per format, so each custom section must
        // match its default one.
        const QStringList aac = {"Extention", "Quality", "BitrateMode", "CBR", "VBR", "Mode", "Profile", "WriteTags"};
        const QStringList mp3 = {"BitrateMode", "Quality", "CBR", "VBR_MIN", "VBR_MAX", "Mode"};
        QCOMPARE(ini.keys("AAC"), aac);
        QCOMPARE(ini.keys("AAC CUSTOM"), aac);
        QCOMPARE(ini.keys("MP3"), mp3);
        QCOMPARE(ini.keys("MP3 CUSTOM"), mp3);
        QCOMPARE(ini.readString("SETTINGS", "UploadPath"), QStringLiteral("\\mobile\\audio\\"));
        QCOMPARE(ini.readString("SETTINGS", "FirstRun"), QStringLiteral("0"));
        QCOMPARE(ini.readString("AAC", "VBR"), QStringLiteral("4"));
        QCOMPARE(ini.readString("MP3", "VBR_MIN"), QStringLiteral("64"));
    }

    void changedSettingsSurviveARestart()
    {
        const Settings changed = ChangedSettings(DefaultSettings(paths_));
        QVERIFY(SaveSettings(changed, paths_));
        Settings loaded = load();
        QVERIFY(!loaded.firstRun);
        QVERIFY(opened_.isEmpty());
        // A save writes FirstRun as 0, so the loaded flag differs; it is copied over before the
        // whole settings are compared.
        loaded.firstRun = changed.firstRun;
        // The converter sets are compared first, so a failure points at the set before the whole
        // struct is compared.
        QCOMPARE(loaded.defaultConverterSet, changed.defaultConverterSet);
        QCOMPARE(loaded.customConverterSet, changed.customConverterSet);
        QCOMPARE(loaded, changed);
        // Loading also puts UploadPath into effect, non-ASCII text included.
        QCOMPARE(ActiveUploadPath(), QStringLiteral("\\Музыка\\"));

        IniFile ini(paths_.settingsFile());
        QVERIFY(ini.load());
        // The Quality values 9 and 7 come from the custom and the default set, showing that each
        // set is written to its own section.
        QCOMPARE(ini.readInt("MP3 CUSTOM", "Quality", -1), 9);
        QCOMPARE(ini.readInt("MP3", "Quality", -1), 7);
        QCOMPARE(ini.readBool("ENCODING", "CustomReplace", true), false);
    }

    void linesTheProgramDoesNotOwnStayByteForByte()
    {
        QVERIFY(SaveSettings(DefaultSettings(paths_), paths_));
        // Added around the saved file: a leading comment, an unknown key and a comment line in
        // owned sections, a [DRIVES] section, and a trailing [Plugins] section without a final
        // line end.
        QByteArray original = "; my notes\r\n" + settingsBytes();
        original.replace("[INTERFACE]\n", "Mystery=42\n\n[INTERFACE]\n; hints in ms\n");
        original.replace("[AAC]\n", "[DRIVES]\nE=/media/ann/CARD\n\n[AAC]\n");
        original += "[Plugins]\nfoo=bar";
        FileFixture::WriteAll(paths_.settingsFile(), original);

        Settings settings = load();
        // A load then a save with nothing changed must give back every byte, lines the program
        // does not know included.
        QVERIFY(SaveSettings(settings, paths_));
        QCOMPARE(settingsBytes(), original);

        settings.maxBitrate = "160";
        QVERIFY(SaveSettings(settings, paths_));
        QByteArray expected = original;
        // Changing one value rewrites only that key's text; 128 is the default MaxBitrate, as the
        // damaged-file row also expects.
        expected.replace("MaxBitrate=128", "MaxBitrate=160");
        QCOMPARE(settingsBytes(), expected);
    }

    // A settings file saved as UTF-16 with its mark: its values are read, and a save writes the
    // changed key in UTF-16 again. One whose bytes are no UTF-16 text is named when loaded and
    // never written over.
    void aUtf16SettingsFileIsReadAndKept()
    {
        auto utf16 = [](const QString &text) -> QByteArray {
            // UTF-16 little-endian, with its byte order mark in front.
            return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(text);
        };
        const QString text = "[SETTINGS]\r\nUploadPath=\\Музыка\\\r\n[ENCODING]\r\nMaxBitrate=160\r\n";
        FileFixture::WriteAll(paths_.settingsFile(), utf16(text));
        Settings settings;
        QCOMPARE(LoadSettings(settings, paths_, recordOpen_), QString());
        QCOMPARE(settings.uploadPath, "\\Музыка\\");
        QCOMPARE(settings.maxBitrate, "160");
        settings.maxBitrate = "192";
        QVERIFY(SaveSettings(settings, paths_));
        Settings reloaded;
        QCOMPARE(LoadSettings(reloaded, paths_, recordOpen_), QString());
        QCOMPARE(reloaded.maxBitrate, "192");
        QCOMPARE(reloaded.uploadPath, "\\Музыка\\");
        // The rewritten file starts with the same UTF-16 bytes, so the encoding and the mark are
        // kept and the untouched key stays first.
        QVERIFY(settingsBytes().startsWith(utf16("[SETTINGS]\r\nUploadPath=\\Музыка\\\r\n")));

        // The mark and each character here take two bytes, so one more byte gives an odd length,
        // which cannot be UTF-16 text.
        const QByteArray damaged = utf16(text) + '\0';
        FileFixture::WriteAll(paths_.settingsFile(), damaged);
        Settings defaults;
        const QString problem = LoadSettings(defaults, paths_, recordOpen_);
        QVERIFY2(problem.contains(paths_.settingsFile()), qPrintable(problem));
        // The load falls back to the defaults and names the file in its problem text.
        QCOMPARE(defaults.uploadPath, DefaultUploadPath());
        QString error;
        // A file that could not be read is not written over: the save fails and the bytes stay.
        QVERIFY(!SaveSettings(defaults, paths_, &error));
        QCOMPARE(settingsBytes(), damaged);
    }

    // A value of UploadPath is put into effect in its normalised form; one the upload path rule
    // refuses stays as it is, for the update's check to name.
    void theActiveUploadPathIsNormalised_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("active");
        // Forward slashes become backslashes and a bare name gets a backslash at each end;
        // settings.uploadPath keeps the text as written in every row.
        QTest::newRow("slashes") << QByteArray("/music/") << "\\music\\";
        QTest::newRow("bare name") << QByteArray("music") << "\\music\\";
        QTest::newRow("off the card") << QByteArray("\\..\\..\\esc\\") << "\\..\\..\\esc\\";
    }

    void theActiveUploadPathIsNormalised()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, active);
        FileFixture::WriteAll(paths_.settingsFile(), "[SETTINGS]\nUploadPath=" + value + "\n");
        const Settings settings = load();
        QCOMPARE(settings.uploadPath, QString::fromUtf8(value));
        QCOMPARE(ActiveUploadPath(), active);
    }

    void missingAndMalformedValuesGiveDefaults_data()
    {
        QTest::addColumn<QByteArray>("fileText");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");

        // Field names pick a reader in the test below: the Ms names read the derived number, the
        // others read the stored text.
        QTest::newRow("interval not a number")
            << QByteArray("[SETTINGS]\nTransFlashDetectInterval=abc\n") << "intervalMs"
            << "2000";
        // Non-numeric interval text is replaced by the default text itself, unlike the hint delay
        // text below, which is kept while its number falls back.
        QTest::newRow("interval read as its default text")
            << QByteArray("[SETTINGS]\nTransFlashDetectInterval=x1\n") << "interval"
            << "2000";
        QTest::newRow("interval zero") << QByteArray("[SETTINGS]\nTransFlashDetectInterval=0\n") << "intervalMs"
                                       << "2000";
        QTest::newRow("show delay not a number") << QByteArray("[INTERFACE]\nInfoHintsShowAfter=soon\n") << "showMs"
                                                 << "1000";
        QTest::newRow("show delay text kept as typed") << QByteArray("[INTERFACE]\nInfoHintsShowAfter=soon\n") << "show"
                                                       << "soon";
        // A fraction is not rounded: 4.5 gives the 4000 default, while 5000 is taken as it is.
        QTest::newRow("hide delay a fraction") << QByteArray("[INTERFACE]\nInfoHintsHideAfter=4.5\n") << "hideMs"
                                               << "4000";
        QTest::newRow("hide delay a number") << QByteArray("[INTERFACE]\nInfoHintsHideAfter=5000\n") << "hideMs"
                                             << "5000";
        // Missing, negative or fractional counts all give 0 conversions at once; 3 is taken as it
        // is.
        QTest::newRow("conversions at once missing") << QByteArray("[ENCODING]\n") << "parallel"
                                                     << "0";
        QTest::newRow("conversions at once a number") << QByteArray("[ENCODING]\nParallelConversions=3\n") << "parallel"
                                                      << "3";
        QTest::newRow("conversions at once negative")
            << QByteArray("[ENCODING]\nParallelConversions=-2\n") << "parallel"
            << "0";
        QTest::newRow("conversions at once a fraction")
            << QByteArray("[ENCODING]\nParallelConversions=1.5\n") << "parallel"
            << "0";
        // A bool must be a number: yes reads as false while 2 reads as true, and a missing ReadDB
        // keeps its true default.
        QTest::newRow("bool as text") << QByteArray("[SETTINGS]\nAutoDetect=yes\n") << "autoDetect"
                                      << "0";
        QTest::newRow("bool as other number") << QByteArray("[SETTINGS]\nAutoDetect=2\n") << "autoDetect"
                                              << "1";
        QTest::newRow("bool missing, default true") << QByteArray("[SETTINGS]\n") << "readDB"
                                                    << "1";
        // Non-numeric or empty integers fall back to their default, 2 for MP3 Quality and 4 for
        // the custom AAC VBR.
        QTest::newRow("int as text") << QByteArray("[MP3]\nQuality=best\n") << "mp3Quality"
                                     << "2";
        QTest::newRow("int empty in custom set") << QByteArray("[AAC CUSTOM]\nVBR=\n") << "customAacVbr"
                                                 << "4";
        // An empty text value stays empty rather than taking its default.
        QTest::newRow("empty text stays empty") << QByteArray("[SETTINGS]\nUploadPath=\n") << "uploadPath"
                                                << "";
        QTest::newRow("Rename=0, RenameTo missing") << QByteArray("[SETTINGS]\nRename=0\n") << "rename"
                                                    << "0";
        // RenameTo takes its default even when Rename is off.
        QTest::newRow("RenameTo missing gets its default") << QByteArray("[SETTINGS]\nRename=0\n") << "renameTo"
                                                           << "<artist> - <title><ext>";
        // The explicit length 20 keeps the leading zero byte that would otherwise end the literal;
        // from this damaged file maxBitrate gets its default 128.
        QTest::newRow("damaged file") << QByteArray("\x00\xFF[SETTINGS\n==\n\x80\x81=\x82\n", 20) << "maxBitrate"
                                      << "128";
    }

    void missingAndMalformedValuesGiveDefaults()
    {
        QFETCH(QByteArray, fileText);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        FileFixture::WriteAll(paths_.settingsFile(), fileText);
        const Settings s = load();
        // Maps each row's field name to a reader of the loaded settings; the contains check turns
        // a misspelled row name into a failure, since calling the empty std::function that value()
        // returns would throw.
        const QHash<QString, std::function<QString()>> fields = {
            {"intervalMs", [&] { return QString::number(s.detectIntervalMs()); }},
            {"interval", [&] { return s.transFlashDetectInterval; }},
            {"showMs", [&] { return QString::number(s.hintShowAfterMs()); }},
            {"show", [&] { return s.infoHintsShowAfter; }},
            {"hideMs", [&] { return QString::number(s.hintHideAfterMs()); }},
            {"parallel", [&] { return QString::number(s.parallelConversionCount()); }},
            {"autoDetect", [&] { return QString::number(s.autoDetect); }},
            {"readDB", [&] { return QString::number(s.readDB); }},
            {"mp3Quality", [&] { return QString::number(s.defaultConverterSet.mp3Quality); }},
            {"customAacVbr", [&] { return QString::number(s.customConverterSet.aacVbr); }},
            {"uploadPath", [&] { return s.uploadPath; }},
            {"rename", [&] { return QString::number(s.rename); }},
            {"renameTo", [&] { return s.renameTo; }},
            {"maxBitrate", [&] { return s.maxBitrate; }},
        };
        QVERIFY(fields.contains(field));
        QCOMPARE(fields.value(field)(), expected);
    }

    void aNonNumericIntervalIsSavedAsItsDefault()
    {
        Settings settings = DefaultSettings(paths_);
        // An interval that is not a number is saved as its default text 2000, while numeric hint
        // delays are saved as they are; loading and applying then passes 700 and 5000 and the 2000
        // ms interval.
        settings.transFlashDetectInterval = "often";
        settings.infoHintsShowAfter = "700";
        settings.infoHintsHideAfter = "5000";
        QVERIFY(SaveSettings(settings, paths_));
        IniFile ini(paths_.settingsFile());
        QVERIFY(ini.load());
        QCOMPARE(ini.readString("SETTINGS", "TransFlashDetectInterval"), QStringLiteral("2000"));
        QCOMPARE(ini.readString("INTERFACE", "InfoHintsShowAfter"), QStringLiteral("700"));
        QCOMPARE(ini.readString("INTERFACE", "InfoHintsHideAfter"), QStringLiteral("5000"));

        FakeUi ui;
        FakeSettingsView view;
        Settings loaded = load();
        ApplySettings(loaded, paths_, ui, &view);
        QVERIFY(view.calls.contains("hintDelays 700 5000"));
        QVERIFY(view.calls.contains("detectionInterval 2000"));
    }

    void languageIsChosenByNameIgnoringCase_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("selected");

        QTest::newRow("other letter case")
            << QStringList({"German.lng", "English.lng"}) << QByteArray("german.lng") << "German.lng";
        // With no matching file another one found is taken; English.lng is expected although
        // German.lng was written first.
        QTest::newRow("file not there: first found")
            << QStringList({"German.lng", "English.lng"}) << QByteArray("French.lng") << "English.lng";
        QTest::newRow("upper-case extension")
            << QStringList({"Russian.LNG"}) << QByteArray("russian.lng") << "Russian.LNG";
        // Without any language file the stored name is kept as it is.
        QTest::newRow("no language files: the setting is kept")
            << QStringList({"notes.txt"}) << QByteArray("German.lng") << "German.lng";
    }

    void languageIsChosenByNameIgnoringCase()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, language);
        QFETCH(QString, selected);
        for (const QString &name : files)
            FileFixture::WriteAll(file(name), "<xml/>");
        FileFixture::WriteAll(paths_.settingsFile(), "[INTERFACE]\nLanguage=" + language + "\n");
        QCOMPARE(load().language, selected);
    }

    void languagesShippedBesideTheProgramAreOfferedOnce()
    {
        QTemporaryDir install;
        QDir(install.path()).mkdir("lang");
        FileFixture::WriteAll(install.filePath("lang/English.lng"), "<xml/>");
        FileFixture::WriteAll(install.filePath("lang/German.lng"), "<xml/>");
        // A program-folder file that differs only in case from a shipped one replaces it in the
        // list, so each language appears once, with the program folder's spelling.
        FileFixture::WriteAll(file("english.lng"), "<mine/>");
        paths_ = ProgramPaths::ForFolders(dir_->path(), install.path());
        const Settings settings = load();
        QCOMPARE(settings.languages, QStringList({"english.lng", "German.lng"}));
        QCOMPARE(settings.language, QStringLiteral("english.lng"));

        Settings again = settings;
        // Reset builds the same language list.
        QVERIFY(ResetSettings(again, paths_, recordOpen_).isEmpty());
        QCOMPARE(again.languages, settings.languages);

        FakeUi ui;
        FakeSettingsView view;
        again.language = "German.lng";
        ApplySettings(again, paths_, ui, &view);
        // German.lng exists only in the install folder's lang folder, so that is the file loaded.
        QVERIFY(view.calls.contains("language " + install.filePath("lang/German.lng")));
    }

    void discoveryRunsOnlyUntilTheFirstExit()
    {
        FileFixture::WriteAll(file("setup.sh"), "#!/bin/sh\n");
        Settings settings = load();
        QCOMPARE(opened_.size(), 1);
        // The save writes FirstRun=0, so the next load is no first run and does not open setup.sh
        // again.
        QVERIFY(SaveSettings(settings, paths_));
        settings = load();
        QVERIFY(!settings.firstRun);
        QCOMPARE(opened_.size(), 1);
    }

    void resetRestoresDefaultsAndKeepsTheDrives()
    {
        Settings settings = ChangedSettings(DefaultSettings(paths_));
        QVERIFY(SaveSettings(settings, paths_));
        // A [DRIVES] section is appended to a full saved file; reset must leave only that section,
        // restore the defaults, mark a first run and open setup.sh once.
        FileFixture::WriteAll(paths_.settingsFile(), settingsBytes() + "[DRIVES]\nE=/media/ann/CARD\n");
        FileFixture::WriteAll(file("setup.sh"), "#!/bin/sh\n");

        QVERIFY(ResetSettings(settings, paths_, recordOpen_).isEmpty());
        QCOMPARE(settingsBytes(), QByteArray("[DRIVES]\nE=/media/ann/CARD\n"));
        QVERIFY(settings.firstRun);
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(settings, DefaultSettings(paths_));

        // Without [DRIVES] nothing is left, and the file goes.
        QVERIFY(SaveSettings(settings, paths_));
        IniFile ini(paths_.settingsFile());
        QVERIFY(ini.load());
        ini.removeSection("DRIVES");
        QVERIFY(ini.save());
        QVERIFY(ResetSettings(settings, paths_, recordOpen_).isEmpty());
        QVERIFY(!QFile::exists(paths_.settingsFile()));
    }

    void applyPutsTheSettingsIntoEffect()
    {
        FileFixture::WriteAll(file("English.lng"), "<xml/>");
        Settings settings = load();
        settings.autoDetect = true;
        settings.onlyRemovableDevices = false;
        settings.showPanel = false;
        settings.multiLinePlaylist = true;
        settings.uploadPath = "\\music\\";
        settings.lame = "sh"; // a bare name on the PATH counts
        FakeUi ui;
        FakeSettingsView view;
        ApplySettings(settings, paths_, ui, &view);
        // The exact order of calls: autoDetect on hides the drive selector and starts the timer,
        // onlyRemovableDevices off offers five drive types, and the defaults give 2000 ms
        // detection, hint delays of 1000 and 4000, and converter group 0.
        QCOMPARE(view.calls, QStringList({"driveSelectorVisible 0", "detectionTimer 1", "buttonPanel 0", "driveTypes 5",
                                          "detectionInterval 2000", "language " + file("English.lng"), "wordWrap 1",
                                          "hintDelays 1000 4000", "converterGroups 0"}));
        QCOMPARE(ActiveUploadPath(), QStringLiteral("\\music\\"));
        QVERIFY(ui.warnings.isEmpty());
        // A lame path of sh is found on PATH, so no warning is given and autoEncode stays on.
        QVERIFY(settings.autoEncode);
    }

    void missingEncodersAreWarnedAbout_data()
    {
        QTest::addColumn<bool>("lameThere");
        QTest::addColumn<bool>("aacpThere");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<bool>("autoEncode");
        QTest::addColumn<int>("formatAfter");

        // A missing lame path warns and turns autoEncode off; a missing aacp path matters only
        // when convertToFormat is 1, where it warns and switches to 0; with both missing the lame
        // warning comes first.
        QTest::newRow("both there, AAC") << true << true << 1 << QStringList() << true << 1;
        QTest::newRow("LAME missing") << false << true << 0 << QStringList({LameMissingText()}) << false << 0;
        QTest::newRow("AACP missing, MP3") << true << false << 0 << QStringList() << true << 0;
        QTest::newRow("AACP missing, AAC") << true << false << 1 << QStringList({AacpMissingText()}) << true << 0;
        QTest::newRow("both missing, AAC")
            << false << false << 1 << QStringList({LameMissingText(), AacpMissingText()}) << false << 0;
    }

    void missingEncodersAreWarnedAbout()
    {
        QFETCH(bool, lameThere);
        QFETCH(bool, aacpThere);
        QFETCH(int, format);
        QFETCH(QStringList, warnings);
        QFETCH(bool, autoEncode);
        QFETCH(int, formatAfter);
        // A tool path with a space, and aacp given in double quotes, so the check must accept both
        // forms; the tool is made executable for its owner.
        const QString tool = file("tool with space");
        FileFixture::WriteAll(tool, "#!/bin/sh\n");
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Settings settings = DefaultSettings(paths_);
        settings.lame = lameThere ? tool : file("no-lame");
        settings.aacp = aacpThere ? "\"" + tool + "\"" : file("no-aacp");
        settings.convertToFormat = format;
        FakeUi ui;
        CheckEncoderPaths(settings, ui);
        QCOMPARE(ui.warnings, warnings);
        QCOMPARE(settings.autoEncode, autoEncode);
        QCOMPARE(settings.convertToFormat, formatAfter);
    }

    void aSettingsFileThatCannotBeWrittenIsReported()
    {
        FileFixture::WriteAll(file("plain"), "x");
        // The program folder is a plain file, so the settings file cannot be created, and the
        // error must name it.
        const ProgramPaths nowhere = ProgramPaths::ForFolders(file("plain"), dir_->path());
        QString error;
        QVERIFY(!SaveSettings(DefaultSettings(nowhere), nowhere, &error));
        QVERIFY(error.contains("brindle.ini"));
    }
};

BRINDLE_TEST(SettingsTest)
#include "SettingsTest.moc"
