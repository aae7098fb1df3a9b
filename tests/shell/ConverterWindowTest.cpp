// The "Music converter" side panel in the window: its place, its controls found by name within
// the panel, the visibility rules, the settings its controls edit, and "Convert selected..."
// with the real lame on files made at test time.

#include "common/AudioFixture.h"
#include "common/FakeUi.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "shell/WindowLookup.h"

#include "intake/Mp3Track.h"
#include "platform/DriveTable.h"
#include "shell/CollapsiblePanel.h"
#include "shell/ConverterController.h"
#include "shell/MainWindow.h"
#include "shell/PhoneController.h"
#include "shell/SidePanelBar.h"
#include "shell/TrackListView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

class ConverterWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir programFolder_;
    QTemporaryDir work_;
    QTemporaryDir pc_;
    FakeUi ui_;
    std::unique_ptr<MainWindow> window_;

    void openWindow()
    {
        window_ =
            std::make_unique<MainWindow>(ProgramPaths::ForFolders(programFolder_.path(), programFolder_.path()), &ui_);
        window_->phone().setVolumeSource([] { return QList<Volume>(); });
        window_->start();
        window_->settings().aacd = AudioFixture::Tool("brindle-aacd");
        window_->settings().aacp = AudioFixture::Tool("brindle-aacp");
        window_->show();
    }

    SidePanelBar *sideBar() { return Named<SidePanelBar>(window_.get(), "sbSidePanels"); }
    CollapsiblePanel *panel() { return sideBar()->panel("JvGroupConverter"); }
    // A control of the converter panel; the options dialog has controls of the same names.
    template <typename T> T *control(const char *name) { return Named<T>(panel(), name); }

    // An MP3 file of one second at 192 kbit/s in the PC folder, as a tracklist row.
    void addMp3(const QString &name)
    {
        const QString wav = work_.filePath("tone.wav");
        const QString path = pc_.filePath(name);
        QVERIFY(AudioFixture::WriteWav(wav, 1.0));
        QVERIFY(AudioFixture::MakeMp3(wav, path, {"-b", "192"}));
        TrackStore &store = window_->store();
        store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Artist, "Artist"},
                                                    {TrackColumn::Title, name},
                                                    {TrackColumn::Time, "0:01"},
                                                    {TrackColumn::Size, QString::number(QFileInfo(path).size())},
                                                    {TrackColumn::BitRate, "192"},
                                                    {TrackColumn::FileName, path}});
        store.PlaylistRows(0) << QString::number(store.TrackCount() - 1);
    }

    // One track "a.mp3" selected for replacing, with an encoder that writes its process id into
    // the returned file and then waits a minute.
    QString prepareSlowReplace()
    {
        addMp3("a.mp3");
        window_->RefreshViews();
        const QString pidFile = work_.filePath("lame.pid");
        window_->settings().lame = AudioFixture::WriteScript(
            work_.filePath("slowlame"), QStringLiteral("echo $$ > '%1'\nexec sleep 60\n").arg(pidFile).toUtf8());
        control<QCheckBox>("cbReplaceSourceFiles")->setChecked(true);
        Named<QAction>(window_.get(), "Selectall1")->trigger();
        ui_.answers.push_back(Ui::Answer::Yes); // may replace a.mp3
        return pidFile;
    }

    // Clicks "Convert selected..." and waits for the run's end.
    WorkerOutcome convert()
    {
        QSignalSpy finished(&window_->converter().run(), &ConvertSelected::finished);
        control<QPushButton>("btnConvertSelected")->click();
        if (!finished.wait(60000))
            return WorkerOutcome::Failed("did not finish");
        return finished.first().at(0).value<WorkerOutcome>();
    }

private slots:
    void init()
    {
        DriveTable::Instance().setDrive(u'C', work_.path(), DriveType::Fixed);
        QFile::remove(QDir(programFolder_.path()).filePath("brindle.ini"));
        ui_ = FakeUi();
        openWindow();
    }

    void cleanup()
    {
        window_.reset();
        DriveTable::Instance().clear();
    }

    // "Music converter" sits between "MediaPlayer" and "Log", opens like the others (closing the
    // rest), and holds every control of the panel once. The folder box starts at the Music
    // folder's "Converted"; "Browse..." fills it.
    void panelAndItsControls()
    {
        const QList<CollapsiblePanel *> panels = sideBar()->findChildren<CollapsiblePanel *>();
        auto position = [&](const char *name) {
            return std::find_if(panels.begin(), panels.end(), [&](auto *p) { return p->objectName() == name; }) -
                   panels.begin();
        };
        QVERIFY(position("jvGroupMediaPlayer") < position("JvGroupConverter"));
        QVERIFY(position("JvGroupConverter") < position("jvGroupLog"));
        QCOMPARE(panel()->caption(), QString("Music converter"));
        sideBar()->open(sideBar()->panel("jvGroupLog"));
        sideBar()->open(panel());
        QVERIFY(panel()->isExpanded());
        QVERIFY(!sideBar()->isPanelOpen("jvGroupLog"));

        for (const char *name :
             {"ComboFormat", "ComboMP3BitrateMode", "ComboCBRMP3", "ComboVBRMP3MIN", "ComboVBRMP3MAX", "ComboMP3Mode",
              "ComboM4ABitrateMode", "ComboM4aBitrate", "comboM4A_VBR_Quality", "ComboM4AProfile", "ComboM4AMode"})
            QVERIFY2(control<QComboBox>(name), name);
        QCOMPARE(control<QSlider>("TrackMP3Qual")->maximum(), 9);
        QCOMPARE(control<QSlider>("TrackAACQual")->maximum(), 1);
        QVERIFY(control<QCheckBox>("cbM4AWriteTags"));
        QCOMPARE(control<QCheckBox>("cbCustomConvert")->toolTip(),
                 QString("If NOT checked then settings from \"options\" dialog are used"));
        QCOMPARE(control<QLabel>("lblDestinationDir")->text(), QString("Put new files into directory:"));

        QLineEdit *folder = control<QLineEdit>("DestinationDirEdit");
        QVERIFY2(folder->text().endsWith("/Converted/"), qPrintable(folder->text()));
        ui_.folders = {pc_.filePath("chosen"), QString()};
        control<QPushButton>("btnBrowseDestinationDir")->click();
        QCOMPARE(folder->text(), pc_.filePath("chosen"));
        control<QPushButton>("btnBrowseDestinationDir")->click(); // cancelled: the box keeps its folder
        QCOMPARE(folder->text(), pc_.filePath("chosen"));
    }

    // Which controls show for "Replace source files", "Custom settings", the format and the two
    // bitrate modes, applied on each change and again when the panel is collapsed and expanded.
    void visibilityRules_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("mp3Mode");
        QTest::addColumn<int>("aacMode");
        QTest::addColumn<QStringList>("shown");
        const QStringList folder = {"lblDestinationDir", "DestinationDirEdit"};
        const QStringList format = {"lblEncodeTo", "ComboFormat"};
        QTest::newRow("replace, dialog's set") << true << false << 1 << 1 << 1 << QStringList();
        QTest::newRow("folder, dialog's set") << false << false << 0 << 0 << 0 << folder;
        QTest::newRow("MP3 CBR") << true << true << 0 << 0 << 1 << format + QStringList{"GroupMP3", "ComboCBRMP3"};
        QTest::newRow("MP3 VBR") << false << true << 0 << 1 << 0
                                 << folder + format + QStringList{"GroupMP3", "ComboVBRMP3MIN", "ComboVBRMP3MAX"};
        QTest::newRow("MP3 ABR") << true << true << 0 << 2 << 0 << format + QStringList{"GroupMP3", "ComboCBRMP3"};
        QTest::newRow("AAC CBR") << true << true << 1 << 1 << 0 << format + QStringList{"GroupAAC", "ComboM4aBitrate"};
        // The VBR quality list lies over the bitrate box, which stays shown underneath.
        QTest::newRow("AAC VBR") << false << true << 1 << 0 << 1
                                 << folder + format +
                                        QStringList{"GroupAAC", "ComboM4aBitrate", "comboM4A_VBR_Quality"};
    }
    void visibilityRules()
    {
        QFETCH(bool, replace);
        QFETCH(bool, custom);
        QFETCH(int, format);
        QFETCH(int, mp3Mode);
        QFETCH(int, aacMode);
        QFETCH(QStringList, shown);
        sideBar()->open(panel());
        // From the opposite of each value, so that every change is one the panel sees.
        control<QCheckBox>("cbReplaceSourceFiles")->setChecked(!replace);
        control<QCheckBox>("cbCustomConvert")->setChecked(!custom);
        control<QComboBox>("ComboFormat")->setCurrentIndex(1 - format);
        control<QComboBox>("ComboMP3BitrateMode")->setCurrentIndex((mp3Mode + 1) % 3);
        control<QComboBox>("ComboM4ABitrateMode")->setCurrentIndex(1 - aacMode);
        control<QComboBox>("ComboM4ABitrateMode")->setCurrentIndex(aacMode);
        control<QComboBox>("ComboMP3BitrateMode")->setCurrentIndex(mp3Mode);
        control<QComboBox>("ComboFormat")->setCurrentIndex(format);
        control<QCheckBox>("cbCustomConvert")->setChecked(custom);
        control<QCheckBox>("cbReplaceSourceFiles")->setChecked(replace);

        const QStringList all = {"lblDestinationDir", "DestinationDirEdit", "lblEncodeTo",         "ComboFormat",
                                 "GroupMP3",          "GroupAAC",           "ComboCBRMP3",         "ComboVBRMP3MIN",
                                 "ComboVBRMP3MAX",    "ComboM4aBitrate",    "comboM4A_VBR_Quality"};
        auto visible = [&] {
            QStringList names;
            for (const QString &name : all) {
                if (Named<QWidget>(panel(), qPrintable(name))->isVisibleTo(panel()))
                    names << name;
            }
            return names;
        };
        QStringList expected = shown;
        std::sort(expected.begin(), expected.end(),
                  [&](const QString &a, const QString &b) { return all.indexOf(a) < all.indexOf(b); });
        QCOMPARE(visible(), expected);
        sideBar()->close(panel());
        sideBar()->open(panel());
        QCOMPARE(visible(), expected);
    }

    // The panel's controls edit ENCODING's panel keys and the custom set, never the dialog's
    // set; they show the settings file's values at start, and what the user left survives an
    // exit and a new start.
    void controlsEditTheirSettings()
    {
        window_.reset();
        FileFixture::WriteAll(QDir(programFolder_.path()).filePath("brindle.ini"),
                              "[SETTINGS]\r\nFirstRun=0\r\n[ENCODING]\r\nCustomReplace=0\r\nCustomConvert=0\r\n"
                              "ConvertToFormatCustom=1\r\n[AAC CUSTOM]\r\nVBR=6\r\nWriteTags=0\r\n"
                              "[MP3 CUSTOM]\r\nBitrateMode=1\r\nVBR_MIN=96\r\nVBR_MAX=160\r\nQuality=5\r\n");
        openWindow();
        QVERIFY(!control<QCheckBox>("cbReplaceSourceFiles")->isChecked());
        QVERIFY(!control<QCheckBox>("cbCustomConvert")->isChecked());
        QCOMPARE(control<QComboBox>("ComboFormat")->currentIndex(), 1);
        QCOMPARE(control<QComboBox>("ComboMP3BitrateMode")->currentIndex(), 1);
        QCOMPARE(control<QComboBox>("ComboVBRMP3MIN")->currentText(), QString("96"));
        QCOMPARE(control<QComboBox>("ComboVBRMP3MAX")->currentText(), QString("160"));
        QCOMPARE(control<QSlider>("TrackMP3Qual")->value(), 5);
        QCOMPARE(control<QComboBox>("comboM4A_VBR_Quality")->currentText(), QString("audiophile"));
        QVERIFY(!control<QCheckBox>("cbM4AWriteTags")->isChecked());

        const ConverterSet dialogSet = window_->settings().defaultConverterSet;
        control<QCheckBox>("cbReplaceSourceFiles")->setChecked(true);
        control<QComboBox>("ComboFormat")->setCurrentIndex(0);
        control<QComboBox>("ComboMP3BitrateMode")->setCurrentIndex(0);
        QComboBox *bitrate = control<QComboBox>("ComboCBRMP3");
        bitrate->lineEdit()->clear();
        QTest::keyClicks(bitrate, "112");
        control<QSlider>("TrackMP3Qual")->setValue(7);
        control<QComboBox>("ComboM4AProfile")->setCurrentIndex(1);
        const Settings &settings = window_->settings();
        QVERIFY(settings.customReplace);
        QCOMPARE(settings.convertToFormatCustom, 0);
        QCOMPARE(settings.customConverterSet.mp3BitrateMode, 0);
        QCOMPARE(settings.customConverterSet.mp3Cbr, QString("112"));
        QCOMPARE(settings.customConverterSet.mp3Quality, 7);
        QCOMPARE(settings.customConverterSet.aacProfile, 1);
        QVERIFY(settings.defaultConverterSet == dialogSet);

        window_->close();
        window_->finish();
        window_.reset();
        openWindow();
        QVERIFY(control<QCheckBox>("cbReplaceSourceFiles")->isChecked());
        QVERIFY(!control<QCheckBox>("cbCustomConvert")->isChecked());
        QCOMPARE(control<QComboBox>("ComboCBRMP3")->currentText(), QString("112"));
        QCOMPARE(control<QSlider>("TrackMP3Qual")->value(), 7);
    }

    // As a new user would: select three tracks, choose custom MP3 VBR settings, convert them into
    // a folder and then in place. The run locks the track list, opens the Log panel and holds
    // the run gate (a second start is refused) until it ends.
    void convertSelectedIntoAFolderThenInPlace()
    {
        for (const char *name : {"one.mp3", "two.mp3", "three.mp3"})
            addMp3(name);
        window_->RefreshViews();
        sideBar()->open(panel());
        control<QCheckBox>("cbCustomConvert")->setChecked(true);
        control<QComboBox>("ComboFormat")->setCurrentIndex(0);
        control<QComboBox>("ComboMP3BitrateMode")->setCurrentIndex(1);
        control<QComboBox>("ComboVBRMP3MIN")->setCurrentText("96");
        control<QComboBox>("ComboVBRMP3MAX")->setCurrentText("160");
        control<QCheckBox>("cbReplaceSourceFiles")->setChecked(false);
        const QString out = pc_.filePath("out");
        control<QLineEdit>("DestinationDirEdit")->setText(out);
        Named<QAction>(window_.get(), "Selectall1")->trigger();

        TrackListView *list = Named<TrackListView>(window_.get(), "JvPlaylist");
        QSignalSpy finished(&window_->converter().run(), &ConvertSelected::finished);
        control<QPushButton>("btnConvertSelected")->click();
        QVERIFY(!list->isEnabled());
        QVERIFY(window_->gate().held());
        QVERIFY(sideBar()->isPanelOpen("jvGroupLog"));
        QVERIFY(Named<QPushButton>(window_.get(), "btnCancel")->isEnabled());
        control<QPushButton>("btnConvertSelected")->click();
        QVERIFY(ui_.log.contains("Please wait until \"Convert selected\" has finished."));
        QVERIFY(finished.wait(60000));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().done());
        QVERIFY(list->isEnabled());
        QVERIFY(!window_->gate().held());

        const TrackTable &tracks = window_->store().TrackListHolder();
        QCOMPARE(tracks.column(TrackColumn::FileName),
                 QStringList({out + "/one.mp3", out + "/two.mp3", out + "/three.mp3"}));
        QCOMPARE(tracks.column(TrackColumn::BitRate), QStringList({"128", "128", "128"}));
        for (int row = 0; row < 3; ++row) {
            const QString file = tracks.value(TrackColumn::FileName, row);
            QCOMPARE(tracks.value(TrackColumn::Size, row), QString::number(QFileInfo(file).size()));
            QVERIFY(ReadMp3Info(file).row.seconds >= 1);
        }
        QVERIFY(QFile::exists(pc_.filePath("one.mp3")));

        // Now in place of the converted files, CBR 96. The run asks once before it replaces
        // them; No converts nothing and leaves every file and row as it was.
        control<QCheckBox>("cbReplaceSourceFiles")->setChecked(true);
        control<QComboBox>("ComboMP3BitrateMode")->setCurrentIndex(0);
        control<QComboBox>("ComboCBRMP3")->setCurrentText("96");
        Named<QAction>(window_.get(), "Selectall1")->trigger();
        const QByteArray converted = FileFixture::ReadAll(out + "/two.mp3");
        const QString question = "3 source files will be replaced by their converted copies; the originals are lost "
                                 "for good. Convert and replace?";
        ui_.answers.push_back(Ui::Answer::No);
        control<QPushButton>("btnConvertSelected")->click();
        QCOMPARE(ui_.questions, QStringList{question});
        QVERIFY(list->isEnabled());
        QVERIFY(!window_->gate().held());
        QCOMPARE(ui_.log.last(), QString("Nothing was converted; the source files are as they were."));
        QCOMPARE(tracks.column(TrackColumn::BitRate), QStringList({"128", "128", "128"}));
        QCOMPARE(FileFixture::ReadAll(out + "/two.mp3"), converted);

        ui_.answers.push_back(Ui::Answer::Yes);
        QVERIFY(convert().done());
        QCOMPARE(ui_.questions, QStringList({question, question}));
        QCOMPARE(tracks.column(TrackColumn::FileName),
                 QStringList({out + "/one.mp3", out + "/two.mp3", out + "/three.mp3"}));
        QCOMPARE(tracks.column(TrackColumn::BitRate), QStringList({"96", "96", "96"}));
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 3);
        QCOMPARE(ReadMp3Info(out + "/two.mp3").row.bitRate, 96);
    }

    // Abort ends the encoder; the track list stays locked until the run has ended, and the
    // source is as it was.
    void abortKeepsTheListLockedUntilTheEnd()
    {
        const QString pidFile = prepareSlowReplace();
        const QByteArray before = FileFixture::ReadAll(pc_.filePath("a.mp3"));

        TrackListView *list = Named<TrackListView>(window_.get(), "JvPlaylist");
        QSignalSpy finished(&window_->converter().run(), &ConvertSelected::finished);
        control<QPushButton>("btnConvertSelected")->click();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 20000);
        Named<QPushButton>(window_.get(), "btnCancel")->click();
        QVERIFY(!list->isEnabled());
        QVERIFY(finished.wait(20000));
        QVERIFY(finished.first().at(0).value<WorkerOutcome>().aborted());
        QVERIFY(list->isEnabled());
        QCOMPARE(FileFixture::ReadAll(pc_.filePath("a.mp3")), before);
        QVERIFY(ui_.log.contains("Conversion aborted: 1 file is left as it was: a.mp3"));
    }

    // Closing the window during a run ends the encoder and leaves the source as it was.
    void closingTheWindowEndsTheRun()
    {
        const QString pidFile = prepareSlowReplace();
        const QByteArray before = FileFixture::ReadAll(pc_.filePath("a.mp3"));
        control<QPushButton>("btnConvertSelected")->click();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 20000);
        window_->close();
        window_->finish();
        window_.reset();
        QCOMPARE(FileFixture::ReadAll(pc_.filePath("a.mp3")), before);
#ifdef Q_OS_UNIX
        const int pid = FileFixture::ReadAll(pidFile).trimmed().toInt();
        QVERIFY(pid > 0);
        QVERIFY(::kill(pid, 0) != 0); // ended
#endif
    }
};

BRINDLE_TEST(ConverterWindowTest)
#include "ConverterWindowTest.moc"
