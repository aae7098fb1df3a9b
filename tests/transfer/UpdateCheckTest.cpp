// The checks an update run passes before it copies anything, through the real run on a card
// folder: an upload folder off the card or one the card refuses, a value the database cannot
// hold, a MaxBitrate that is no number, a missing encoder program. A refused run changes nothing; a run the checks let
// through goes on as before.

#include "UpdateRunFixture.h"

#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "i18n/MessageTexts.h"

#include <QFile>
#include <QTest>

#include <functional>

namespace {

// The tracklist of every case: a.mp3 on the computer (row 0, 128 kbps, to copy) and b.mp3 on the
// card (row 1). `change` sets a case up; `faults` are the refusal's lines.
struct CheckCase
{
    const char *name;
    // Sets a case up by editing the filled tracklist and the settings before the run is started.
    std::function<void(UpdateRunFixture &, UploadSettings &)> change;
    // Builds the refusal's expected lines in the order the test expects them; refusedBeforeCopying
    // joins them with '\r' after the update_refused text, and the passing cases leave it null and
    // never call it.
    std::function<QStringList(const UpdateRunFixture &, const UploadSettings &)> faults;
};

// Wraps a value fault in the update_value_of_file message together with the file it belongs to, as
// the refusal names it.
QString OfFile(const QString &fault, const QString &fileName)
{
    return MsgWith(u"update_value_of_file", {fault, fileName});
}

// Card path of the b.mp3 that Fill writes into the upload folder and adds as row 1; the fault
// lines of a card row name the file by this path.
const QString kOnCard = QStringLiteral("E:\\mobile\\audio\\b.mp3");

// Writes one tracklist cell, addressed by column name and row index, with no check of the value.
void Set(UpdateRunFixture &t, int row, const QString &column, const QString &value)
{
    t.store.TrackListHolder().setValue(column, row, value);
}

QList<CheckCase> RefusedCases()
{
    using namespace TrackColumn;
    return {
        {"values of rows on the card and to copy, every one named",
         [](UpdateRunFixture &t, UploadSettings &) {
             // Row 1 is already on the card, so its Time is checked as well; the expected lines
             // still list row 0's Size and BitRate before row 1's Time.
             Set(t, 1, Time, "x:y");
             Set(t, 0, Size, "n/a");
             Set(t, 0, BitRate, "n/a");
         },
         [](const UpdateRunFixture &t, const UploadSettings &) {
             return QStringList{
                 OfFile(MsgWith(u"value_not_a_number", {"0", Size, "n/a"}), t.fileName(0)),
                 OfFile(MsgWith(u"value_not_a_number", {"0", BitRate, "n/a"}), t.fileName(0)),
                 OfFile(MsgWith(u"value_not_a_play_time", {"1", "x:y"}), kOnCard),
             };
         }},
        {"the Time of a row to convert",
         [](UpdateRunFixture &t, UploadSettings &) {
             // BitRate 320 puts row 0 above MaxBitrate, so it becomes a row to convert and its
             // Time must be a play time; "3:" is not one.
             Set(t, 0, BitRate, "320");
             Set(t, 0, Time, "3:");
         },
         [](const UpdateRunFixture &t, const UploadSettings &) {
             return QStringList{OfFile(MsgWith(u"value_not_a_play_time", {"0", "3:"}), t.fileName(0))};
         }},
        {"a playlist item that names no row",
         [](UpdateRunFixture &t, UploadSettings &) {
             t.store.PlaylistNames() << "Road";
             // Only rows 0 and 1 exist, so the second item of "Road" names row 7, which is not
             // there; the message gives the playlist, the item's position 2 and the value 7.
             t.store.PlaylistRows(1) = {"1", "7"};
         },
         [](const UpdateRunFixture &, const UploadSettings &) {
             return QStringList{MsgWith(u"item_names_no_row", {"Road", "2", "7"})};
         }},
        {"an upload path off the card, before MaxBitrate",
         [](UpdateRunFixture &, UploadSettings &s) {
             // Both faults are set at once; the expected lines put the upload path's fault first
             // and the MaxBitrate fault after it.
             s.uploadPath = "\\..\\..\\esc\\";
             s.maxBitrate = "fast";
         },
         [](const UpdateRunFixture &, const UploadSettings &) {
             return QStringList{
                 MsgWith(u"update_bad_upload_path", {"\\..\\..\\esc\\", MsgWith(u"upload_path_dots", "..")}),
                 MsgWith(u"update_bad_max_bitrate", "fast")};
         }},
        {"an upload folder name the card refuses",
         [](UpdateRunFixture &, UploadSettings &s) { s.uploadPath = "/mobile/audio?/"; },
         [](const UpdateRunFixture &, const UploadSettings &) {
             // The message names the folder part the card refuses, "audio?", inside the path it
             // came from.
             return QStringList{
                 MsgWith(u"update_bad_upload_path", {"/mobile/audio?/", MsgWith(u"upload_path_card_name", "audio?")})};
         }},
        {"MaxBitrate not a whole number", [](UpdateRunFixture &, UploadSettings &s) { s.maxBitrate = "128kbps"; },
         [](const UpdateRunFixture &, const UploadSettings &) {
             return QStringList{MsgWith(u"update_bad_max_bitrate", "128kbps")};
         }},
        {"LAME missing for a row to convert",
         [](UpdateRunFixture &t, UploadSettings &s) {
             Set(t, 0, BitRate, "320");
             // A path in the work folder where no file exists; the message names the program, that
             // path and a.mp3 as the row needing it.
             s.programs.lame = t.files.work.filePath("no lame here");
         },
         [](const UpdateRunFixture &, const UploadSettings &s) {
             return QStringList{MsgWith(u"update_program_missing", {"LAME", s.programs.lame, "a.mp3"})};
         }},
        {"AACP missing for the AAC target",
         [](UpdateRunFixture &t, UploadSettings &s) {
             Set(t, 0, BitRate, "320");
             s.encoder.targetFormat = EncoderSettings::Format::Aac;
             // With the AAC target a row to convert needs AACP rather than LAME, so only that
             // program's absence is reported.
             s.programs.aacp = "no-such-aacp-program";
         },
         [](const UpdateRunFixture &, const UploadSettings &) {
             return QStringList{MsgWith(u"update_program_missing", {"AACP", "no-such-aacp-program", "a.mp3"})};
         }},
    };
}

QList<CheckCase> PassingCases()
{
    using namespace TrackColumn;
    return {
        // The conversion gives the row its Size and BitRate.
        {"a row to convert with no Size", [](UpdateRunFixture &t, UploadSettings &) { Set(t, 0, Size, "n/a"); },
         nullptr},
        {"MaxBitrate not a number with AutoEncode off",
         [](UpdateRunFixture &, UploadSettings &s) {
             s.maxBitrate = "128kbps";
             s.autoEncode = false;
         },
         nullptr},
        {"MaxBitrate not a number with nothing to put on the card",
         [](UpdateRunFixture &t, UploadSettings &s) {
             s.maxBitrate = "128kbps";
             // Removes the computer row, leaving only the card row, so MaxBitrate is never needed.
             t.store.DeleteTrack(0, false);
         },
         nullptr},
        {"LAME missing with nothing to convert",
         [](UpdateRunFixture &t, UploadSettings &s) {
             // At 128 the row is not above MaxBitrate and goes to the copy worker, so no encoder
             // is looked for.
             Set(t, 0, BitRate, "128");
             s.programs.lame = t.files.work.filePath("no lame here");
         },
         nullptr},
    };
}

} // namespace

class UpdateCheckTest : public QObject
{
    Q_OBJECT

    // a.mp3 (made by lame at 192 kbps, the row says 128) on the computer, b.mp3 on the card.
    static void Fill(UpdateRunFixture &t)
    {
        // The row claims 128 kbps, so by default a.mp3 is copied as it is; passesAndRuns raises
        // the row to 192 to make it a row to convert.
        t.addRow(t.files.makeMp3("a.mp3", 192), "128");
        FileFixture::WriteAll(t.files.uploaded("b.mp3"), "on the card");
        t.addRow(kOnCard, "128");
    }

    // Each data row carries only the case's position; the test function builds the list again and
    // takes the case by that index, so both lists must keep their order.
    static void AddCases(const QList<CheckCase> &cases)
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases.at(i).name) << i;
    }

private slots:
    void refusedBeforeCopying_data() { AddCases(RefusedCases()); }

    // The message names every fault; nothing is copied, written or locked, and the tracklist
    // and the gate are as they were.
    void refusedBeforeCopying()
    {
        QFETCH(int, index);
        const CheckCase c = RefusedCases().at(index);
        UpdateRunFixture t;
        Fill(t);
        // Known content that lets the test prove the database was neither rewritten nor backed up.
        FileFixture::WriteAll(t.databaseFile(), "old database");
        UploadSettings s = t.settings();
        c.change(t, s);
        // Snapshot of the FileName column, used to show that no row was re-pointed at the card.
        const QStringList before = t.store.TrackListHolder().column(TrackColumn::FileName);

        QVERIFY(!t.start(s));

        // A single warning: the update_refused text, then every fault on its own '\r'-separated
        // line.
        QCOMPARE(t.ui.warnings, QStringList{Msg(u"update_refused") + '\r' + c.faults(t, s).join('\r')});
        QVERIFY(t.ui.questions.isEmpty());
        // Only the b.mp3 that Fill placed is there, so a.mp3 was never copied.
        QCOMPARE(t.files.uploadFolderFiles(), QStringList{"b.mp3"});
        QCOMPARE(FileFixture::ReadAll(t.databaseFile()), QByteArray("old database"));
        QCOMPARE(t.store.TrackListHolder().column(TrackColumn::FileName), before);
        QVERIFY(t.locks.isEmpty());
        QVERIFY(t.timer.isEmpty());
        // The run gave back its Background ticket, so the gate is free for other work.
        QVERIFY(!t.gate.held());
        QVERIFY(!t.run.running());
    }

    void passesAndRuns_data() { AddCases(PassingCases()); }

    void passesAndRuns()
    {
        QFETCH(int, index);
        const CheckCase c = PassingCases().at(index);
        UpdateRunFixture t;
        Fill(t);
        // Above MaxBitrate: converted with AutoEncode on.
        t.store.TrackListHolder().setValue(TrackColumn::BitRate, 0, "192");
        UploadSettings s = t.settings();
        c.change(t, s);

        const auto outcome = t.runToEnd(s);
        // On failure the message shows the warnings and the log, so a passing case that was
        // refused shows why.
        QVERIFY2(outcome && outcome->done(), qPrintable(t.ui.warnings.join('\n') + t.ui.log.join('\n')));
        QVERIFY(t.ui.warnings.isEmpty());
        // Every row left in the tracklist must now point at a file on drive E.
        for (int row = 0; row < t.store.TrackCount(); ++row)
            QVERIFY(FilePaths::IsOnDrive(t.fileName(row), u'E'));
        QVERIFY(QFile::exists(t.databaseFile()));
    }
};

BRINDLE_TEST(UpdateCheckTest)
#include "UpdateCheckTest.moc"
