/*
 * Tests the text that track templates build from one row. This covers play-time formatting,
 * tracklist and library display lines, upload names for renaming, hint text, and file-name
 * cleaning. Text puts a Fields value into row 2 of a three-row table and calls the formatter that
 * the Use selects. CompareWithFormatter then checks that TrackLineFormatter, built for a whole
 * table, gives the same line and ok flag as FormatTrackLine. The bad-play-time cases check that
 * only templates which show the time report failure.
 */
#include "common/TestRegistry.h"

#include "trackstore/TrackStore.h"
#include "trackstore/TrackTemplates.h"

#include <QTest>

namespace {

// Selects which formatter Text calls for row 2.
enum class Use { TrackList, Library, Rename, Hint };

// The defaults produce "Foo - Bar (03:05)" under the default display template, and "3:5" is a time
// that must be padded.
struct Fields
{
    QString artist = "Foo";
    QString title = "Bar";
    QString album = "X";
    QString time = "3:5";
    QString fileName = "x.mp3";
    QString bitRate = "128";
    QString size = "1000";
};

// A table whose third row (row 2) carries the fields; the rows before it are fillers.
TrackTable TableWith(const Fields &f)
{
    TrackStore store;
    // The table is a copy, so it outlives the local store and keeps the tracklist's declared
    // columns.
    TrackTable table = store.TrackListHolder();
    for (int i = 0; i < 2; ++i)
        table.appendRow({{TrackColumn::Time, "1:0"}, {TrackColumn::FileName, QString("/f%1.mp3").arg(i)}});
    table.appendRow({{TrackColumn::Artist, f.artist},
                     {TrackColumn::Title, f.title},
                     {TrackColumn::Album, f.album},
                     {TrackColumn::Time, f.time},
                     {TrackColumn::Size, f.size},
                     {TrackColumn::FileName, f.fileName},
                     {TrackColumn::BitRate, f.bitRate},
                     {TrackColumn::UID, "2"}});
    return table;
}

} // namespace

Q_DECLARE_METATYPE(Use)
Q_DECLARE_METATYPE(Fields)

class TrackTemplatesTest : public QObject
{
    Q_OBJECT

    // The text of row 2 for a use; All Music lists the rows in order 0, 1, 2.
    static QString Text(Use use, const QString &templ, const Fields &fields, bool *ok = nullptr)
    {
        const TrackTable table = TableWith(fields);
        TrackTexts texts;
        texts.displayTemplate = templ;
        texts.renameTemplate = templ;
        switch (use) {
        case Use::TrackList:
            return FormatTrackLine(table, 2, TrackLineKind::TrackList, texts, ok);
        case Use::Library:
            return FormatTrackLine(table, 2, TrackLineKind::Library, texts, ok);
        case Use::Rename:
            // All Music order {"0","1","2"} makes row 2 the third entry, so `<#>` gives 3.
            return BuildUploadName(table, {"0", "1", "2"}, 2, texts, ok);
        case Use::Hint:
            // An empty template leaves hintTemplate at its default. Data rows with "" therefore
            // expect the default hint layout.
            if (!templ.isEmpty())
                texts.hintTemplate = templ;
            // A missing value means no hint. It becomes empty text with ok false.
            const auto hint = FormatHintText(table, 2, texts);
            if (ok)
                *ok = hint.has_value();
            return hint.value_or(QString());
        }
        return {};
    }

    // The same line from the formatter that lists use for many rows.
    static void CompareWithFormatter(Use use, const QString &templ, const Fields &fields)
    {
        // Only display lines have a many-row formatter to compare with.
        if (use != Use::TrackList && use != Use::Library)
            return;
        const TrackTable table = TableWith(fields);
        TrackTexts texts;
        texts.displayTemplate = templ;
        const TrackLineKind kind = use == Use::TrackList ? TrackLineKind::TrackList : TrackLineKind::Library;
        bool expectedOk = false;
        const QString expected = FormatTrackLine(table, 2, kind, texts, &expectedOk);
        // ok starts opposite to the expected flag, so the comparison shows that line() writes it.
        bool ok = !expectedOk;
        QCOMPARE(TrackLineFormatter(table, kind, texts).line(2, &ok), expected);
        QCOMPARE(ok, expectedOk);
    }

private slots:
    void formatPlayTime_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("ok");

        QTest::newRow("3:5") << "3:5"
                             << "03:05" << true;
        QTest::newRow("0:59") << "0:59"
                              << "00:59" << true;
        // Seconds past 59 carry into minutes: 2 min 75 s becomes 3 min 15 s, shown as "03:15".
        // Minutes are padded to two digits but never cut, so "125" stays.
        QTest::newRow("seconds above 59 carry") << "2:75"
                                                << "03:15" << true;
        QTest::newRow("three-digit minutes") << "125:30"
                                             << "125:30" << true;
        QTest::newRow("leading zero kept out") << "10:05"
                                               << "10:05" << true;
        QTest::newRow("zero") << "0:0"
                              << "00:00" << true;
        // Only the first two seconds characters are read, so "3:123" gives 3:12.
        QTest::newRow("at most two seconds characters") << "3:123"
                                                        << "03:12" << true;
        // Failed input comes back unchanged with ok false.
        QTest::newRow("no colon") << "185"
                                  << "185" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("no minutes") << ":5"
                                    << ":5" << false;
        QTest::newRow("no seconds") << "3:"
                                    << "3:" << false;
        QTest::newRow("text") << "3:ab"
                              << "3:ab" << false;
    }

    void formatPlayTime()
    {
        QFETCH(QString, time);
        QFETCH(QString, expected);
        QFETCH(bool, ok);
        bool converted = !ok;
        QCOMPARE(FormatPlayTime(time, &converted), expected);
        QCOMPARE(converted, ok);
    }

    void templates_data()
    {
        QTest::addColumn<Use>("use");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("expected");

        Fields plain;
        QTest::newRow("display, default")
            << Use::TrackList << "<artist> - <title> (<time>)" << plain << "Foo - Bar (03:05)";
        // Switch names ignore case. Bitrate gets " kbps" in the tracklist but stays bare in the
        // library line.
        QTest::newRow("display, letter case, track list")
            << Use::TrackList << "<ARTIST> [<Bitrate>]" << plain << "Foo [128 kbps]";
        QTest::newRow("display, letter case, media library")
            << Use::Library << "<ARTIST> [<Bitrate>]" << plain << "Foo [128]";
        Fields titled;
        titled.title = "Best of <album>";
        // Title is replaced first, inserting "<album>", which the later album pass then replaces
        // as well.
        QTest::newRow("display, a later pass replaces inserted text")
            << Use::TrackList << "<title> / <album>" << titled << "Best of X / X";
        Fields albumed;
        albumed.album = "<title>";
        // Album is replaced after title, so the "<title>" it inserts is left alone.
        QTest::newRow("display, an earlier pass does not") << Use::TrackList << "<album>" << albumed << "<title>";
        Fields joined;
        joined.artist = "title";
        // Replacing the inner `<artist>` with "title" forms "<title>", which a later pass turns
        // into "Bar".
        QTest::newRow("display, a switch made of template and value")
            << Use::Library << "<<artist>>" << joined << "Bar";
        // `<ext>`, `<#>` and `<type>` aren't display switches and stay in the text.
        QTest::newRow("display, other switches stay")
            << Use::TrackList << "<ext> <#> <type>" << plain << "<ext> <#> <type>";
        QTest::newRow("display, size and file name")
            << Use::Library << "<filename> [<size>] <time>" << plain << "x.mp3 [1000] 03:05";

        Fields third;
        third.fileName = "C:\\music\\a.MP3";
        // `<#>` is the 1-based position in All Music, and `<ext>` keeps the extension's letter
        // case.
        QTest::newRow("rename, All Music position and extension case")
            << Use::Rename << "<#> - <artist> - <title><ext>" << third << "3 - Foo - Bar.MP3";
        Fields acdc;
        acdc.title = "AC/DC: Live?";
        // Cleaning turns "/" and "?" into spaces and ":" into ".", so "AC/DC: Live?" becomes "AC
        // DC. Live ".
        QTest::newRow("rename, cleaned") << Use::Rename << "<title><ext>" << acdc << "AC DC. Live .mp3";
        // The time is formatted as 03:05 first, and cleaning then turns its colon into a dot.
        QTest::newRow("rename, the time's colon becomes a dot")
            << Use::Rename << "<artist> - <title> (<time>)<ext>" << plain << "Foo - Bar (03.05).mp3";
        // `<filename>` isn't a rename switch, so only its angle brackets are cleaned, into spaces.
        QTest::newRow("rename, not a rename switch") << Use::Rename << "<filename>" << plain << " filename ";
        QTest::newRow("rename, bitrate with unit")
            << Use::Rename << "<artist> (<bitrate>) <ext>" << plain << "Foo (128 kbps) .mp3";
        Fields quoted;
        quoted.title = "Say \"Hi\" | *now*";
        // The double quotes become apostrophes, and "|" and both "*" become spaces. That gives
        // four spaces before "now".
        QTest::newRow("rename, double quotes become apostrophes")
            << Use::Rename << "<title><ext>" << quoted << "Say 'Hi'    now .mp3";
        Fields bare;
        bare.fileName = "/music/README";
        // A file name without an extension makes `<ext>` empty.
        QTest::newRow("rename, no extension") << Use::Rename << "<title><ext>" << bare << "Bar";
        Fields cyrillic;
        cyrillic.artist = "Кино";
        cyrillic.title = "Звезда по имени Солнце";
        QTest::newRow("rename, Cyrillic")
            << Use::Rename << "<artist> - <title><ext>" << cyrillic << "Кино - Звезда по имени Солнце.mp3";

        // The default hint joins its lines with \r\n. The .mp3 extension gives "MPEG Audio", and
        // the size is followed by " b.".
        QTest::newRow("info hint, default, MP3") << Use::Hint << "" << plain
                                                 << "Artist: Foo\r\nAlbum: X\r\nTitle: Bar\r\nTime: 03:05\r\nMPEG "
                                                    "Audio\r\nBitrate: 128 kbps\r\nSize: 1000 b.";
        Fields m4a;
        m4a.fileName = "song.M4A";
        // Extensions are matched regardless of case, and .mp4 is treated like .m4a.
        QTest::newRow("info hint, AAC") << Use::Hint << "<type>" << m4a << "AAC Audio";
        Fields mp4;
        mp4.fileName = "song.mp4";
        QTest::newRow("info hint, MP4") << Use::Hint << "<type>" << mp4 << "AAC Audio";
        Fields wav;
        wav.fileName = "song.wav";
        QTest::newRow("info hint, WAV") << Use::Hint << "" << wav
                                        << "Artist: Foo\r\nAlbum: X\r\nTitle: Bar\r\nTime: 03:05\r\nWAV "
                                           "Audio\r\nBitrate: 128 kbps\r\nSize: 1000 b.";
        for (const auto &[name, type] : {std::pair{"a.FLAC", "FLAC Audio"},
                                         {"a.ogg", "Ogg Vorbis Audio"},
                                         {"a.oga", "Ogg Vorbis Audio"},
                                         {"a.opus", "Opus Audio"},
                                         {"a.aif", "AIFF Audio"},
                                         {"a.aiff", "AIFF Audio"},
                                         {"a.wma", "Windows Media Audio"}}) {
            Fields other;
            other.fileName = name;
            // addRow builds each row name printf-style from the file name.
            QTest::addRow("info hint, %s", name) << Use::Hint << "<type>" << other << type;
        }
        Fields unknown;
        unknown.fileName = "notes.txt";
        // An unknown extension leaves `<type>` in place.
        QTest::newRow("info hint, other type stays") << Use::Hint << "<type>" << unknown << "<type>";
    }

    void templates()
    {
        QFETCH(Use, use);
        QFETCH(QString, templ);
        QFETCH(Fields, fields);
        QFETCH(QString, expected);
        bool ok = false;
        QCOMPARE(Text(use, templ, fields, &ok), expected);
        // Every row of this table expects success.
        QVERIFY(ok);
        CompareWithFormatter(use, templ, fields);
    }

    void uploadNumberCountsInAllMusicOrder()
    {
        const TrackTable table = TableWith({});
        TrackTexts texts;
        texts.renameTemplate = "<#>";
        // In the order {"2","0","1"}, row 1 is third, giving "3", and row 2 is first, giving "1".
        QCOMPARE(BuildUploadName(table, {"2", "0", "1"}, 1, texts), QStringLiteral("3"));
        QCOMPARE(BuildUploadName(table, {"2", "0", "1"}, 2, texts), QStringLiteral("1"));
        // Row 2 isn't in the list at all, which gives "0".
        QCOMPARE(BuildUploadName(table, {"0", "x"}, 2, texts), QStringLiteral("0"));
    }

    void aBadPlayTimeFailsOnlyWhereItIsUsed_data()
    {
        QTest::addColumn<Use>("use");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("ok");

        // With an empty time, a rename fails only when the template uses `<time>`, and the time is
        // then left out. The tracklist inserts the stored empty text and reports false. A library
        // line without time succeeds, and the hint is not produced.
        QTest::newRow("rename without time") << Use::Rename << "<artist><ext>"
                                             << "Foo.mp3" << true;
        QTest::newRow("rename with time") << Use::Rename << "<time><ext>"
                                          << ".mp3" << false;
        QTest::newRow("track list shows the text as stored") << Use::TrackList << "<title> (<time>)"
                                                             << "Bar ()" << false;
        QTest::newRow("library line") << Use::Library << "<title>"
                                      << "Bar" << true;
        QTest::newRow("hint not shown") << Use::Hint << ""
                                        << "" << false;
    }

    void aBadPlayTimeFailsOnlyWhereItIsUsed()
    {
        QFETCH(Use, use);
        QFETCH(QString, templ);
        QFETCH(QString, expected);
        QFETCH(bool, ok);
        Fields fields;
        fields.time = "";
        bool converted = !ok;
        QCOMPARE(Text(use, templ, fields, &converted), expected);
        QCOMPARE(converted, ok);
        CompareWithFormatter(use, templ, fields);
    }

    void cleanFileName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("each character") << "a/b|c\\d*e:f?g>h<i\"j"
                                        << "a b c d e.f g h i'j";
        // Replacements are one-for-one: six characters in, six spaces out, with no trimming.
        QTest::newRow("nothing trimmed or merged") << "  //  "
                                                   << "      ";
        QTest::newRow("everything else stays") << "Ärzte & Co. (live) [1999] #1 'x' ~ %"
                                               << "Ärzte & Co. (live) [1999] #1 'x' ~ %";
    }

    void cleanFileName()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(CleanFileName(text), expected);
    }
};

BRINDLE_TEST(TrackTemplatesTest)
#include "TrackTemplatesTest.moc"
