// The "Statistics" panel offscreen, with a drive whose figures the test sets.

#include "common/TestRegistry.h"

#include "i18n/MessageTexts.h"
#include "settings/Settings.h"
#include "shell/StatisticsPanel.h"
#include "trackstore/TrackStore.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Appends one row to the store's track list with only the four columns the panel reads. Every
// value is passed as text, so a test can build rows whose time or size is not a number.
void AddRow(TrackStore &store, const QString &time, const QString &bitRate, const QString &size,
            const QString &fileName)
{
    store.AppendTrack(store.TrackListHolder(), {{TrackColumn::Time, time},
                                                {TrackColumn::BitRate, bitRate},
                                                {TrackColumn::Size, size},
                                                {TrackColumn::FileName, fileName}});
}

} // namespace

class StatisticsPanelTest : public QObject
{
    Q_OBJECT

    TrackStore store_;
    // If a test changes settings_ after the panel is built, the next refresh shows the change. The
    // AutoEncode and bit-rate cases rely on this.
    Settings settings_;
    // The drive the panel measures. The lambda given in init reads it at each refresh, so a test
    // can switch drives between two refreshes.
    QChar drive_ = u'E';
    // What the figures source reports for drive E. The expectations treat the first value as the
    // total and the second as the free space, both in bytes.
    DriveFigures space_;
    std::unique_ptr<StatisticsPanel> panel_;

    // These helpers find the panel's widgets by object name.
    QString readout(const char *name) { return panel_->findChild<QLabel *>(name)->text(); }
    QProgressBar *bar() { return panel_->findChild<QProgressBar *>("pbUsedSpace"); }
    void refresh() { panel_->findChild<QPushButton *>("btnRefreshStat")->click(); }

private slots:
    void init()
    {
        // Each test gets a fresh store, fresh settings and fresh figures, because the panel built
        // below keeps working with these members.
        store_ = TrackStore();
        settings_ = Settings();
        drive_ = u'E';
        // 1048576000 / 1024 = 1,024,000 KB total and 262144000 / 1024 = 256,000 KB free. That
        // leaves 768,000 KB used, which is 75%.
        space_ = {1048576000, 262144000};
        panel_ = std::make_unique<StatisticsPanel>(store_, settings_, [this] { return drive_; });
        // Only E has figures. Any other letter gets a default DriveFigures, which the panel must
        // show as a card it cannot reach.
        panel_->setDriveFiguresSource([this](QChar letter) { return letter == u'E' ? space_ : DriveFigures(); });
        // A fixed US English locale makes the digit grouping in "4,200 KB" the same on every
        // machine.
        panel_->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Before any refresh the labels keep their design texts, including the raw format "%d%%".
    void showsPlaceholdersUntilTheFirstRefresh()
    {
        QCOMPARE(readout("lblDrive"), QStringLiteral("drive"));
        QCOMPARE(readout("lblUsedSpace"), QStringLiteral("%d%%"));
        QCOMPARE(readout("lblTotalDuration"), QStringLiteral("duration"));
        QCOMPARE(readout("lblNeededSpace"), QStringLiteral("size"));
    }

    void refreshShowsTheCardAndTheTracklist()
    {
        // The first row lies off the card and the second is already on E:. Only the first counts
        // toward the space still needed.
        AddRow(store_, "3:20", "320", "8192000", "/music/a.mp3");
        AddRow(store_, "0:40", "128", "1024000", "E:\\mobile\\audio\\b.mp3");
        refresh();
        QCOMPARE(readout("lblDrive"), QStringLiteral("E:"));
        QCOMPARE(readout("lblUsedSpace"), QStringLiteral("75%"));
        QCOMPARE(bar()->maximum(), 1024000);
        QCOMPARE(bar()->value(), 768000);
        QCOMPARE(readout("lblFreeSpace"), QStringLiteral("256000 kb"));
        QCOMPARE(readout("lblTotalFiles"), QStringLiteral("2"));
        // 3:20 plus 0:40 makes four minutes.
        QCOMPARE(readout("lblTotalDuration"), QStringLiteral("00:04:00"));
        // 4,200 KB is the 3,200 KB counted for the off-card row plus the on-card row's Size,
        // 1024000 / 1024 = 1,000 KB.
        QCOMPARE(readout("lblAllFilesSize"), QStringLiteral("4,200 KB"));
        QCOMPARE(readout("lblNeededSpace"), QStringLiteral("3,200 KB"));
        QVERIFY(panel_->findChild<QLabel *>("lblStatisticsNote")->isHidden());

        // AutoEncode as it stands in the options dialog, even before OK.
        settings_.autoEncode = false;
        // With AutoEncode off, the off-card row counts by its Size instead: 8192000 / 1024 = 8,000
        // KB.
        refresh();
        QCOMPARE(readout("lblNeededSpace"), QStringLiteral("8,000 KB"));
    }

    void aCardThatCannotBeReachedShowsZeroAndSaysSo()
    {
        AddRow(store_, "1:00", "128", "1024", "/music/a.mp3");
        refresh();
        // The figures source has nothing for F, so this refresh meets a card it cannot reach.
        drive_ = u'F'; // the source cannot measure F
        refresh();
        QCOMPARE(readout("lblDrive"), QStringLiteral("F:"));
        QCOMPARE(readout("lblUsedSpace"), QStringLiteral("0%"));
        QCOMPARE(bar()->value(), 0);
        QCOMPARE(readout("lblFreeSpace"), QStringLiteral("0 kb"));
        // The track list figures are still counted when the card is out of reach.
        QCOMPARE(readout("lblTotalFiles"), QStringLiteral("1"));
        auto *note = panel_->findChild<QLabel *>("lblStatisticsNote");
        QVERIFY(!note->isHidden());
        QCOMPARE(note->text(), Msg(u"stat_not_reachable").replace("%s", "F:"));

        // A drive that answers but reports a zero total also reads 0%, and the note stays shown.
        space_ = {0, 0};
        drive_ = u'E';
        refresh();
        QCOMPARE(readout("lblUsedSpace"), QStringLiteral("0%"));
        QVERIFY(!note->isHidden());
    }

    void rowsThatCannotBeCountedAreNamedAndTheRestIsCounted()
    {
        // The time "abc" is not a number. The note counts this row once, and its time adds 0 to
        // the total duration.
        AddRow(store_, "abc", "128", "2048", "/music/a.mp3");
        AddRow(store_, "1:00", "128", "3072", "/music/b.mp3");
        refresh();
        QCOMPARE(readout("lblTotalFiles"), QStringLiteral("2"));
        QCOMPARE(readout("lblTotalDuration"), QStringLiteral("00:01:00"));
        // (2048 + 3072) / 1024 = 5 KB.
        QCOMPARE(readout("lblAllFilesSize"), QStringLiteral("5 KB"));
        QCOMPARE(panel_->findChild<QLabel *>("lblStatisticsNote")->text(),
                 QStringLiteral("1 row has a play time or size that is not a number; that value counts as 0."));

        // A row to convert without a play time counts by its Size, as the update's space check
        // counts it, and the note says so.
        AddRow(store_, "x:y", "320", "4096", "/music/c.mp3");
        refresh();
        // 2 + 3 + 4 KB. The c.mp3 row has no readable time, so it counts by its 4096-byte Size.
        QCOMPARE(readout("lblNeededSpace"), QStringLiteral("9 KB"));
        QCOMPARE(panel_->findChild<QLabel *>("lblStatisticsNote")->text(),
                 MsgCount(u"stat_rows_not_counted", 2) + '\n' + MsgCount(u"stat_rows_by_size", 1));
    }

    void aBitrateLimitThatIsNoNumberKeepsTheEstimates()
    {
        AddRow(store_, "3:20", "320", "8192000", "/music/a.mp3");
        refresh();
        // A bit-rate limit that is not a number. The panel keeps counting and names the value in
        // the note.
        settings_.maxBitrate = "fast";
        AddRow(store_, "1:00", "128", "1024", "/music/b.mp3");
        refresh();
        QCOMPARE(readout("lblTotalFiles"), QStringLiteral("2"));
        QCOMPARE(readout("lblAllFilesSize"), QStringLiteral("3,200 KB"));
        QCOMPARE(panel_->findChild<QLabel *>("lblStatisticsNote")->text(),
                 Msg(u"stat_bad_max_bitrate").replace("%s", "fast"));
    }
};

BRINDLE_TEST(StatisticsPanelTest)
#include "StatisticsPanelTest.moc"
