/*
 * Tests how AAC files become track rows. ParseAacInfo turns a decoder's information lines into
 * play time and tags. AacRowTags picks artist and title, falling back to the file name.
 * AddAacTrack runs the decoder, reads the file size and appends one row to the tracklist or the
 * media library. The decoder is the executable named in IntakeSettings, built by WithDecoder with
 * a time limit: either a shell script that replays recorded output or the real brindle-aacd tool.
 * Scripted runs never read the file, so sparse files of a chosen size fix the Size and BitRate
 * columns, and a failure must append nothing and explain itself in one message.
 */
#include "common/AudioFixture.h"
#include "common/TestRegistry.h"

#include "intake/AacTrack.h"
#include "platform/DriveTable.h"
#include "trackstore/TrackStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// A stand-in decoder that prints a recorded information output for any file.
QString RecordedDecoder(const QString &path, const QByteArray &output)
{
    // The quoted here-document marker stops the shell from expanding $ or backquotes in the
    // output. Every recorded output ends with a line break, so END stands on a line of its own.
    return AudioFixture::WriteScript(path, "cat <<'END'\n" + output + "END\n");
}

// resize extends the new file to size bytes without writing them. Only the size matters, since the
// scripted decoder never reads the file.
bool MakeSparseFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

} // namespace

class AacTrackTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    // 30 s is ample for every run here; failuresAppendNothing passes 300 ms so that the hanging
    // decoder is ended quickly.
    IntakeSettings WithDecoder(const QString &decoder, std::chrono::milliseconds limit = 30s)
    {
        IntakeSettings settings;
        settings.aacd = decoder;
        settings.aacdTimeLimit = limit;
        return settings;
    }

private slots:
    // Each row feeds lines to ParseAacInfo and states whether it succeeds, and if so the whole
    // seconds and the tags it must yield.
    void parsesTheInformationLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("album");
        // Seconds are cut, not rounded, so 215.387 gives 215, and tag values lose their trailing
        // spaces.
        QTest::newRow("ours") << QStringList{"  215.387 secs", "title: Song", "artist: Band ", "album: LP"} << true
                              << qint64(215) << "Band"
                              << "Song"
                              << "LP";
        // The time may follow other text on its line, and lines that match nothing are ignored.
        QTest::newRow("faad's time line")
            << QStringList{"junk", "LC AAC\t215.410 secs, 2 ch, 44100 Hz"} << true << qint64(215) << ""
            << ""
            << "";
        // A secs line without a decimal point still counts as found, but it yields 0 seconds.
        QTest::newRow("no decimal point") << QStringList{"215 secs"} << true << qint64(0) << ""
                                          << ""
                                          << "";
        // Every digit before the point is taken, even those of the format name: in "HE AACv2",
        // tab, "3.5" the digits 2 and 3 give 23.
        QTest::newRow("every digit before the point counts")
            << QStringList{"HE AACv2\t3.5 secs"} << true << qint64(23) << ""
            << ""
            << "";
        // A line that holds a time is not read as a tag as well: the first line gives 2 seconds
        // and the title comes from the later line.
        QTest::newRow("time line is not a tag line")
            << QStringList{"title: 2.5 secs", "title: Real"} << true << qint64(2) << ""
            << "Real"
            << "";
        // Labels must be lower case and start the line, the space after the colon is optional, and
        // the first match wins, so artist:C beats the later artist: D.
        QTest::newRow("labels as written, at the start")
            << QStringList{"1.0 secs", " artist: A", "Artist: B", "artist:C", "artist: D"} << true << qint64(1) << "C"
            << ""
            << "";
        // Tags without a time line are not enough, and the result is empty.
        QTest::newRow("no secs") << QStringList{"artist: Band", "error"} << false << qint64(0) << ""
                                 << ""
                                 << "";
        // A time too large for qint64 makes the whole result empty rather than wrapping around.
        QTest::newRow("absurd time") << QStringList{"99999999999999999999999.0 secs"} << false << qint64(0) << ""
                                     << ""
                                     << "";
    }

    void parsesTheInformationLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, ok);
        QFETCH(qint64, seconds);
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, album);
        const std::optional<AacInfo> info = ParseAacInfo(lines);
        QCOMPARE(info.has_value(), ok);
        // Rows that must fail carry placeholder values that are never compared.
        if (!ok)
            return;
        QCOMPARE(info->seconds, seconds);
        QCOMPARE(info->artist, artist);
        QCOMPARE(info->title, title);
        QCOMPARE(info->album, album);
    }

    // Each row sets only the tags and the path, then gives the artist and title the row must get.
    // The flag picks the tracklist's naming variant.
    void artistAndTitleRules_data()
    {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("tracklist");
        QTest::addColumn<QString>("rowArtist");
        QTest::addColumn<QString>("rowTitle");
        QTest::newRow("both") << "Band"
                              << "Song"
                              << "x.m4a" << true << "Band"
                              << "Song";
        // Without an artist, both come from the file name even though a title tag exists.
        // Underscores become spaces and " - " splits artist from title; the backslash ends the
        // drive part.
        QTest::newRow("no artist: the file name") << ""
                                                  << "Song"
                                                  << "D:\\Band_X - Song_Y.m4a" << true << "Band X"
                                                  << "Song Y";
        // Here the name splits at a bare dash, and the library variant keeps the spaces that the
        // underscores became.
        QTest::newRow("no artist, library variant") << ""
                                                    << ""
                                                    << "_Band-Song_.m4a" << false << " Band"
                                                    << "Song ";
        // The tracklist variant trims those same spaces away.
        QTest::newRow("no artist, tracklist variant") << ""
                                                      << ""
                                                      << "_Band-Song_.m4a" << true << "Band"
                                                      << "Song";
        // Without a title, the whole file name, extension included, becomes the title, and the
        // artist tag stays.
        QTest::newRow("no title: the whole name") << "Band"
                                                  << ""
                                                  << "E:\\a\\track01.m4a" << true << "Band"
                                                  << "track01.m4a";
        // With no tags and no dash in a slash-separated path, the artist is Unknown Artist and the
        // title is the name without its extension.
        QTest::newRow("no tags at all") << ""
                                        << ""
                                        << "/music/Intro.mp4" << true << "Unknown Artist"
                                        << "Intro";
    }

    void artistAndTitleRules()
    {
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, path);
        QFETCH(bool, tracklist);
        QFETCH(QString, rowArtist);
        QFETCH(QString, rowTitle);
        AacInfo info;
        info.artist = artist;
        info.title = title;
        // The tracklist uses NameVariant::Second and the library uses NameVariant::First.
        const NameTags tags = AacRowTags(info, path, tracklist ? NameVariant::Second : NameVariant::First);
        QCOMPARE(tags.artist, rowArtist);
        QCOMPARE(tags.title, rowTitle);
    }

    void rowsFromRecordedOutput()
    {
        // Replays 215.387 seconds and three tags, the same lines as the parser's first row.
        const QString decoder =
            RecordedDecoder(dir_.filePath("aacd-band"), "  215.387 secs\ntitle: Song\nartist: Band \nalbum: LP\n");
        const QString file = dir_.filePath("song.m4a");
        // For 3481600 bytes: 3481600 / 1024 = 3400, times 8 = 27200, and divided by 215 seconds
        // this is 126 after integer division, the BitRate checked below.
        QVERIFY(MakeSparseFile(file, 3481600));

        TrackStore store;
        QString error;
        // The same file goes into both tables, and the decoder runs once for each.
        QVERIFY(AddAacTrack(store, store.TrackListHolder(), file, WithDecoder(decoder), &error));
        QVERIFY(AddAacTrack(store, store.MediaDB(), file, WithDecoder(decoder), &error));

        const TrackTable &list = store.TrackListHolder();
        QCOMPARE(list.value(u"Artist", 0), QString("Band"));
        QCOMPARE(list.value(u"Title", 0), QString("Song"));
        QCOMPARE(list.value(u"Album", 0), QString("LP"));
        // 215 seconds is 3 minutes 35 seconds; minutes and seconds are written without padding.
        QCOMPARE(list.value(u"Time", 0), QString("3:35"));
        QCOMPARE(list.value(u"Size", 0), QString("3481600"));
        QCOMPARE(list.value(u"BitRate", 0), QString("126"));
        // The first row's UID is 0, and a new row starts with no plays.
        QCOMPARE(list.value(u"UID", 0), QString("0"));
        QCOMPARE(list.value(u"PlayCounts", 0), QString("0"));
        QCOMPARE(list.value(u"FileName", 0), file);
        // Library rows get a bit rate of 0 but the same play time.
        QCOMPARE(store.MediaDB().value(u"BitRate", 0), QString("0"));
        QCOMPARE(store.MediaDB().value(u"Time", 0), QString("3:35"));
    }

    // Under one second the bit rate would divide by zero: it is 0.
    void zeroSecondsGiveBitRateZero()
    {
        // 0.400 seconds is cut to 0 whole seconds; the file size is 5000 bytes.
        const QString decoder = RecordedDecoder(dir_.filePath("aacd-short"), "0.400 secs\nartist: A\ntitle: B\n");
        const QString file = dir_.filePath("short.m4a");
        QVERIFY(MakeSparseFile(file, 5000));
        TrackStore store;
        // A null error pointer is passed, and a successful add must not need one.
        QVERIFY(
            AddAacTrack(store, store.TrackListHolder(), file, WithDecoder(decoder), static_cast<QString *>(nullptr)));
        // 0 seconds is written 0:0, again without padding.
        QCOMPARE(store.TrackListHolder().value(u"Time", 0), QString("0:0"));
        QCOMPARE(store.TrackListHolder().value(u"BitRate", 0), QString("0"));
    }

    void failuresAppendNothing_data()
    {
        QTest::addColumn<QByteArray>("script"); // empty: no decoder at that path
        QTest::addColumn<QString>("reason");
        // This path names no file, so the decoder cannot be found, and the reason comes from the
        // intake rather than from a script.
        QTest::newRow("decoder missing") << QByteArray() << "Cannot find";
        // The decoder's own words on stderr become the reason.
        QTest::newRow("no play time") << QByteArray("echo 'cannot open file' >&2\nexit 1\n") << "cannot open file";
        // The error text contains a time, but the failed run must not be read as a time line.
        QTest::newRow("error line naming a time")
            << QByteArray("echo \"cannot read Live 1.5 secs.m4a\" >&2\nexit 1\n") << "Live 1.5 secs";
        // $2 is the file path handed to the decoder. This output repeats the path and starts with
        // the script's name, and the message must drop both while keeping the decoder's words.
        QTest::newRow("decoder naming the file twice")
            << QByteArray("echo \"aacd-fails: cannot read $2: $2: Invalid data found\" >&2\nexit 1\n")
            << ": Invalid data found.";
        // When the decoder's words are nothing but the path, a fixed reason replaces them.
        QTest::newRow("decoder naming only the file")
            << QByteArray("echo \"cannot read $2\" >&2\nexit 1\n") << ": the decoder cannot read it.";
        // exec replaces the shell with sleep, so the 300 ms limit must end that process itself.
        QTest::newRow("decoder hangs") << QByteArray("exec sleep 60\n") << "did not finish";
        // The run prints a valid time, but the file has been deleted by then, so its size cannot
        // be read.
        QTest::newRow("file gone after the run") << QByteArray("rm -f \"$2\"\necho '3.0 secs'\n") << "gone";
    }

    void failuresAppendNothing()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, reason);
        // An empty script means a decoder path where nothing was written.
        const QString decoder = script.isEmpty() ? dir_.filePath("no-such-aacd")
                                                 : AudioFixture::WriteScript(dir_.filePath("aacd-fails"), script);
        // The name has the artist - title form, so a row could be built from the name alone; none
        // may be.
        const QString file = dir_.filePath("Band - Song.m4a");
        QVERIFY(MakeSparseFile(file, 1000));
        TrackStore store;
        QString error;
        QVERIFY(!AddAacTrack(store, store.TrackListHolder(), file, WithDecoder(decoder, 300ms), &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Every message names the file, except the one about the missing decoder.
        QVERIFY(error.contains(file) || script.isEmpty());
        // The message names the file once, without the decoder's name in front of its own words.
        QVERIFY2(error.count(file) <= 1 && !error.contains("aacd-fails:"), qPrintable(error));
        // No trace of a row may remain, neither in the count nor as a stray PlayCounts cell.
        QCOMPARE(store.TrackCount(), 0);
        QCOMPARE(store.TrackListHolder().column(u"PlayCounts").size(), 0);
    }

    // A real file made by our encoder and read by our decoder, through a card path.
    void realM4aFiles()
    {
        // A second temporary folder plays the memory card and is mapped to drive E below.
        QTemporaryDir card;
        const QString wav = dir_.filePath("tone.wav");
        // 3 seconds of tone, so Time reads 0:3 and the bit rate is divided by 3.
        QVERIFY(AudioFixture::WriteWav(wav, 3));
        QString error;
        // The first file has Cyrillic artist and title tags and a Cyrillic name. This puts
        // non-ASCII text in both the path and the decoder's output.
        QVERIFY2(AudioFixture::MakeM4a(wav, card.filePath("Кино - Группа крови.m4a"),
                                       {"-cbr", "128", "-artist", "Кино", "-title", "Группа крови"}, &error),
                 qPrintable(error));
        // The second file has no tags, so its row falls back to its file name.
        QVERIFY(AudioFixture::MakeM4a(wav, card.filePath("Band_X - Song_Y.m4a"), {"-cbr", "64"}, &error));
        // The drive-form paths E:\... below resolve through this mapping to the card folder.
        DriveTable::Instance().setDrive('E', card.path());

        TrackStore store;
        const IntakeSettings settings = WithDecoder(AudioFixture::Tool("brindle-aacd"));
        const bool tagged =
            AddAacTrack(store, store.TrackListHolder(), "E:\\Кино - Группа крови.m4a", settings, &error);
        const bool untagged = AddAacTrack(store, store.TrackListHolder(), "E:\\Band_X - Song_Y.m4a", settings, &error);
        // The mapping is removed before any check, so a failing check cannot leave drive E mapped.
        DriveTable::Instance().removeDrive('E');
        QVERIFY2(tagged && untagged, qPrintable(error));

        const TrackTable &list = store.TrackListHolder();
        QCOMPARE(list.value(u"Artist", 0), QString("Кино"));
        QCOMPARE(list.value(u"Title", 0), QString("Группа крови"));
        QCOMPARE(list.value(u"Album", 0), QString());
        QCOMPARE(list.value(u"Time", 0), QString("0:3"));
        const qint64 size = QFileInfo(card.filePath("Кино - Группа крови.m4a")).size();
        // The same integer formula as for the recorded run, applied to the encoder's real size:
        // size / 1024 * 8 / 3.
        QCOMPARE(list.value(u"BitRate", 0), QString::number(size / 1024 * 8 / 3));
        QCOMPARE(list.value(u"Artist", 1), QString("Band X"));
        QCOMPARE(list.value(u"Title", 1), QString("Song Y"));
    }
};

BRINDLE_TEST(AacTrackTest)
#include "AacTrackTest.moc"
