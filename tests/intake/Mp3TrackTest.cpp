/*
 * Tests how MP3 files become track rows: tag reading through ReadMp3Info, and row building through
 * AddMp3Track and AddMp3TrackWithAudio. initTestCase encodes a 3-second tone into plain_ at 128
 * kbps, so it must run before any other slot. Each test then copies that file, edits its tags with
 * TagLib, prepends hand-built ID3 bytes, or encodes a new file. It reads the result back and
 * checks which source won, the trimmed text fields, the duration, the bit rate and the size. All
 * tests share dir_ and reuse fixed file names, overwriting earlier files.
 */
#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "i18n/MessageTexts.h"
#include "intake/Mp3Track.h"
#include "platform/DriveTable.h"
#include "trackstore/TrackStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

namespace {

TagLib::String Utf8(const QString &text)
{
    // Builds the TagLib string from the wide-character form, so Cyrillic and accented text keep
    // their code points instead of being taken as single bytes.
    return TagLib::String(text.toStdWString());
}

// Adds a text frame; `latin1Bytes` writes the bytes as they are into a frame marked Latin-1.
void AddFrame(TagLib::ID3v2::Tag &tag, const char *id, const QStringList &values,
              TagLib::String::Type encoding = TagLib::String::UTF16)
{
    // The tag takes ownership of the frame once it is added, so nothing here deletes it.
    auto *frame = new TagLib::ID3v2::TextIdentificationFrame(id, encoding);
    TagLib::StringList list;
    // Each value becomes its own string in the frame. On a v2.3 save they are joined with "/",
    // while v2.4 keeps them apart.
    for (const QString &value : values)
        list.append(Utf8(value));
    frame->setText(list);
    tag.addFrame(frame);
}

// An ID3v2.2 tag (three-letter frame ids, as old iTunes versions wrote them), by hand.
QByteArray Id3v22Tag(const QList<QPair<QByteArray, QByteArray>> &frames)
{
    QByteArray body;
    for (const auto &[id, text] : frames) {
        const QByteArray data = '\0' + text; // Latin-1
        const int n = int(data.size());
        // A v2.2 frame header is the 3-letter id and a 3-byte big-endian size, with no flags. For
        // example, "Old Song" plus its encoding byte gives 9, written as 00 00 09.
        body += id + char(n >> 16) + char((n >> 8) & 0xff) + char(n & 0xff) + data;
    }
    const int size = int(body.size());
    // Holds "ID3", version 2, revision 0 and zero flags, followed by the body size as four 7-bit
    // bytes. A body of 300 bytes is written as 0, 0, 2, 44, since 2*128+44 = 300.
    QByteArray header("ID3\x02\x00\x00", 6);
    header += char((size >> 21) & 0x7f);
    header += char((size >> 14) & 0x7f);
    header += char((size >> 7) & 0x7f);
    header += char(size & 0x7f);
    return header + body;
}

// An ID3v2.3 tag by hand: each frame is an id and its data (the encoding byte first). With
// `unsynchronised`, every 0xFF byte of the frames is followed by a 0x00, as the tag's flag says.
QByteArray Id3v23Tag(const QList<QPair<QByteArray, QByteArray>> &frames, bool unsynchronised = false)
{
    QByteArray body;
    for (const auto &[id, data] : frames) {
        const int n = int(data.size());
        // A v2.3 frame header is the 4-byte id, a plain 4-byte big-endian size (not 7-bit) and two
        // zero flag bytes.
        body +=
            id + char(n >> 24) + char((n >> 16) & 0xff) + char((n >> 8) & 0xff) + char(n & 0xff) + '\0' + '\0' + data;
    }
    if (unsynchronised)
        body.replace(QByteArray("\xff", 1), QByteArray("\xff\x00", 2));
    // The size is taken after unsynchronisation, so the tag header counts the added bytes.
    const int size = int(body.size());
    QByteArray header("ID3\x03\x00", 5);
    // Sets 0x80, the unsynchronisation bit of the flags byte.
    header += char(unsynchronised ? 0x80 : 0);
    header += char((size >> 21) & 0x7f);
    header += char((size >> 14) & 0x7f);
    header += char((size >> 7) & 0x7f);
    header += char(size & 0x7f);
    return header + body;
}

// UTF-16 text frame data: encoding byte 1, then the text in little-endian order, with the
// byte-order mark FF FE or without one.
QByteArray Utf16Le(const QString &text, bool bom)
{
    QByteArray data("\x01", 1);
    if (bom)
        data += "\xff\xfe";
    for (const QChar ch : text)
        data += char(ch.unicode() & 0xff) + QByteArray(1, char(ch.unicode() >> 8));
    return data;
}

} // namespace

class Mp3TrackTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString plain_; // a 3-second CBR 128 file without tags

    // A copy of the plain file under `name`.
    QString Copy(const QString &name)
    {
        const QString path = dir_.filePath(name);
        // QFile::copy fails when the target exists, so any copy left by an earlier test is removed
        // first.
        QFile::remove(path);
        return QFile::copy(plain_, path) ? path : QString();
    }

    Mp3Info Tagged(const std::function<void(TagLib::MPEG::File &)> &edit,
                   TagLib::ID3v2::Version version = TagLib::ID3v2::v4)
    {
        const QString path = Copy("tagged.mp3");
        {
            // The inner scope closes the TagLib file before ReadMp3Info opens it.
            TagLib::MPEG::File file(QFile::encodeName(path).constData());
            edit(file);
            int tags = 0;
            // Only tags that exist on disk or that edit created are saved, so a test that touches
            // only ID3v2 gets no empty ID3v1 tag.
            if (file.hasID3v2Tag() || file.ID3v2Tag())
                tags |= TagLib::MPEG::File::ID3v2;
            if (file.ID3v1Tag())
                tags |= TagLib::MPEG::File::ID3v1;
            // DoNotDuplicate keeps TagLib from copying one tag's fields into the other, so each
            // tag holds exactly what edit wrote.
            file.save(tags, TagLib::File::StripNone, version, TagLib::File::DoNotDuplicate);
        }
        return ReadMp3Info(path);
    }

private slots:
    void initTestCase()
    {
        const QString wav = dir_.filePath("tone.wav");
        QVERIFY(AudioFixture::WriteWav(wav, 3));
        plain_ = dir_.filePath("plain.mp3");
        QString error;
        // On failure the encoder's error text is shown.
        QVERIFY2(AudioFixture::MakeMp3(wav, plain_, {"-b", "128"}, &error), qPrintable(error));
    }

    void id3v2TagsComeFirst()
    {
        const Mp3Info info = Tagged([](TagLib::MPEG::File &file) {
            AddFrame(*file.ID3v2Tag(true), "TPE1", {"Artist A"});
            AddFrame(*file.ID3v2Tag(true), "TIT2", {"Song"});
            // The ID3v1 artist must lose to the ID3v2 one.
            file.ID3v1Tag(true)->setArtist("V1 Artist");
        });
        QCOMPARE(info.source, Mp3TagSource::Id3v2);
        QCOMPARE(info.row.artist, QString("Artist A"));
        QCOMPARE(info.row.title, QString("Song"));
        QCOMPARE(info.row.album, QString()); // an empty album stays empty
    }

    // ID3v2.3 separates several values with "/", ID3v2.4 keeps them apart: either way the row gets
    // the frame's whole text, values joined with "/".
    void wholeFrameText_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("artist");
        // A single value containing "/" must come back unchanged, not split.
        QTest::newRow("AC/DC (2.3)") << QStringList{"AC/DC"} << 3 << "AC/DC";
        QTest::newRow("two artists (2.3)") << QStringList{"Simon", "Garfunkel"} << 3 << "Simon/Garfunkel";
        QTest::newRow("two artists (2.4)") << QStringList{"First", "Second"} << 4 << "First/Second";
        // Only the outer blanks go; the tab inside the text stays.
        QTest::newRow("blanks trimmed") << QStringList{"  Band \t/ Other "} << 4 << "Band \t/ Other";
        QTest::newRow("Cyrillic in UTF-16 (2.3)") << QStringList{"Кино"} << 3 << "Кино";
    }

    void wholeFrameText()
    {
        QFETCH(QStringList, values);
        QFETCH(int, version);
        QFETCH(QString, artist);
        const Mp3Info info = Tagged(
            [&](TagLib::MPEG::File &file) {
                AddFrame(*file.ID3v2Tag(true), "TPE1", values);
                AddFrame(*file.ID3v2Tag(true), "TIT2", {"Either/Or"});
                // The album checks trimming of a leading space and a trailing tab: " LP 1/2\t"
                // must become "LP 1/2".
                AddFrame(*file.ID3v2Tag(true), "TALB", {" LP 1/2\t"});
            },
            version == 3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4);
        QCOMPARE(info.row.artist, artist);
        QCOMPARE(info.row.title, QString("Either/Or"));
        QCOMPARE(info.row.album, QString("LP 1/2"));
    }

    // Taggers write UTF-16LE without a byte-order mark into ID3v2.3 frames; TagLib reads such a
    // frame as empty. Its bytes are read as UTF-16LE; the tag's other frames stay as TagLib reads them.
    void utf16WithoutByteOrderMark_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("album");
        // The title carries a byte-order mark and is read normally, while the artist and album
        // lack one and must be recovered from their raw bytes.
        QTest::newRow("artist and album without BOM") << Id3v23Tag({{"TPE1", Utf16Le("Кино", false)},
                                                                    {"TIT2", Utf16Le("Группа крови", true)},
                                                                    {"TALB", Utf16Le("Альбом", false)}})
                                                      << "Кино"
                                                      << "Группа крови"
                                                      << "Альбом";
        // The trailing NUL code unit must be dropped. The album is a Latin-1 frame (encoding byte
        // 0), and the missing artist comes back empty.
        QTest::newRow("title alone, closing NUL")
            << Id3v23Tag({{"TIT2", Utf16Le(QString("Song") + QChar(0), false)}, {"TALB", QByteArray("\0LP", 3)}}) << ""
            << "Song"
            << "LP";
        // U+00FF encodes as FF 00, and unsynchronisation turns it into FF 00 00, so the reader
        // must undo the inserted byte before decoding, or "ÿ" would be corrupted.
        QTest::newRow("unsynchronised tag")
            << Id3v23Tag({{"TPE1", Utf16Le("Gr\u00fc\u00dfe \u00ff", false)}}, true) << "Grüße ÿ"
            << ""
            << "";
    }

    void utf16WithoutByteOrderMark()
    {
        QFETCH(QByteArray, tag);
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, album);
        // The file name has the "Artist - Title" form, so the source check proves that the tags
        // won over the name.
        const QString path = dir_.filePath("Name - FromFile.mp3");
        FileFixture::WriteAll(path, tag + FileFixture::ReadAll(plain_));
        const Mp3Info info = ReadMp3Info(path);
        QCOMPARE(info.source, Mp3TagSource::Id3v2);
        QCOMPARE(info.row.artist, artist);
        QCOMPARE(info.row.title, title);
        QCOMPARE(info.row.album, album);
        // The duration is still found, so the audio behind the prepended tag is located.
        QCOMPARE(info.row.seconds, 3);
    }

    void blankId3v2FallsBackToId3v1()
    {
        const Mp3Info info = Tagged([](TagLib::MPEG::File &file) {
            // Whitespace-only artist and title count as blank, so the whole row comes from ID3v1;
            // the v2 album is not mixed in.
            AddFrame(*file.ID3v2Tag(true), "TPE1", {"  "});
            AddFrame(*file.ID3v2Tag(true), "TIT2", {"\t"});
            AddFrame(*file.ID3v2Tag(true), "TALB", {"V2 Album"});
            file.ID3v1Tag(true)->setArtist("X");
            file.ID3v1Tag(true)->setAlbum("Old Album ");
        });
        QCOMPARE(info.source, Mp3TagSource::Id3v1);
        QCOMPARE(info.row.artist, QString("X"));
        QCOMPARE(info.row.title, QString());
        // The trailing space of the ID3v1 album is trimmed.
        QCOMPARE(info.row.album, QString("Old Album"));
    }

    // Many taggers write UTF-8 into frames marked Latin-1; real Latin-1 stays Latin-1.
    void latin1FramesHoldingUtf8()
    {
        const Mp3Info info = Tagged([](TagLib::MPEG::File &file) {
            const QByteArray utf8 = QString("Песня").toUtf8();
            // Each UTF-8 byte is stored as one Latin-1 character, so the frame holds raw UTF-8
            // that the reader must recognise.
            AddFrame(*file.ID3v2Tag(true), "TIT2", {QString::fromLatin1(utf8)}, TagLib::String::Latin1);
            // A lone E9 byte is not valid UTF-8, so it must stay Latin-1 "é".
            AddFrame(*file.ID3v2Tag(true), "TPE1", {QString::fromLatin1("Caf\xe9")}, TagLib::String::Latin1);
        });
        QCOMPARE(info.row.title, QString("Песня"));
        QCOMPARE(info.row.artist, QString("Café"));
    }

    void id3v22Tags()
    {
        const QString path = dir_.filePath("v22.mp3");
        // The slash in the v2.2 artist must survive, as in v2.3 and v2.4.
        FileFixture::WriteAll(path, Id3v22Tag({{"TP1", "Old Band/Guest"}, {"TT2", "Old Song"}, {"TAL", "Old LP"}}) +
                                        FileFixture::ReadAll(plain_));
        const Mp3Info info = ReadMp3Info(path);
        QCOMPARE(info.source, Mp3TagSource::Id3v2);
        QCOMPARE(info.row.artist, QString("Old Band/Guest"));
        QCOMPARE(info.row.title, QString("Old Song"));
        QCOMPARE(info.row.album, QString("Old LP"));
        QCOMPARE(info.row.seconds, 3);
        // The duration and the 128 kbps rate are still found behind the v2.2 tag.
        QCOMPARE(info.row.bitRate, 128);
    }

    void lameWrittenCyrillicTags()
    {
        const QString path = dir_.filePath("cyr.mp3");
        // The encoder writes the Cyrillic tags itself, so this checks real-world output rather
        // than TagLib's.
        QVERIFY(
            AudioFixture::MakeMp3(dir_.filePath("tone.wav"), path,
                                  {"-b", "128", "--ta", "Группа", "--tt", "Песня", "--tl", "Альбом", "--add-id3v2"}));
        const Mp3Info info = ReadMp3Info(path);
        QCOMPARE(info.row.artist, QString("Группа"));
        QCOMPARE(info.row.title, QString("Песня"));
        QCOMPARE(info.row.album, QString("Альбом"));

        const QString slash = dir_.filePath("acdc.mp3");
        // Writes ID3v2 only, with slashes in the artist and album that must not be split.
        QVERIFY(AudioFixture::MakeMp3(
            dir_.filePath("tone.wav"), slash,
            {"-b", "128", "--ta", "AC/DC", "--tt", "T.N.T.", "--tl", "High Voltage/EU", "--id3v2-only"}));
        QCOMPARE(ReadMp3Info(slash).row.artist, QString("AC/DC"));
        QCOMPARE(ReadMp3Info(slash).row.album, QString("High Voltage/EU"));
    }

    void untaggedFilesUseTheirName()
    {
        const QString path = Copy("Some_Band - Best_Song.mp3");
        const Mp3Info info = ReadMp3Info(path);
        QCOMPARE(info.source, Mp3TagSource::FileName);
        // Underscores become spaces and the name splits at " - " into artist and title, while the
        // album takes its default text.
        QCOMPARE(info.row.artist, QString("Some Band"));
        QCOMPARE(info.row.title, QString("Best Song"));
        QCOMPARE(info.row.album, QString("Unknown Album"));
        QCOMPARE(info.row.seconds, 3);
        QCOMPARE(info.row.bitRate, 128);
        // The size is the file's byte count on disk.
        QCOMPARE(info.row.size, QFileInfo(path).size());
    }

    void bitRates_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("expected"); // 0: the average of the file
        QTest::addColumn<int>("silence");  // the rate of the first, silent frames of a VBR file
        QTest::newRow("CBR 192") << QStringList{"-b", "192"} << 192 << 0;
        QTest::newRow("CBR 64 mono") << QStringList{"-b", "64", "-m", "m"} << 64 << 0;
        // An expected rate of 0 sends the check to the file-average branch below.
        QTest::newRow("VBR with a Xing header") << QStringList{"-V", "2"} << 0 << 32;
        // Without a Xing or Info header the first frame's rate is no average; the frames tell.
        QTest::newRow("VBR without a header") << QStringList{"-V", "0", "-t"} << 0 << 32;
        QTest::newRow("CBR 160 without a header") << QStringList{"-b", "160", "-t"} << 160 << 0;
        // At 22.05 kHz the silent frames drop to 8 kbps, a lower floor than at 44.1 kHz.
        QTest::newRow("MPEG-2 VBR without a header") << QStringList{"-V", "4", "-t", "--resample", "22.05"} << 0 << 8;
    }

    void bitRates()
    {
        QFETCH(QStringList, options);
        QFETCH(int, expected);
        QFETCH(int, silence);
        // Half silence, half noise: the first frames are the cheapest, so their rate is no average.
        const QString wav = dir_.filePath("mixed.wav");
        // A 4-second file with silence first, so the opening frames encode far below the average
        // rate.
        QVERIFY(AudioFixture::WriteWav(wav, 4, AudioFixture::Sound::SilenceThenNoise));
        const QString path = dir_.filePath("rate.mp3");
        QVERIFY(AudioFixture::MakeMp3(wav, path, options));
        const Mp3Info info = ReadMp3Info(path);
        QCOMPARE(info.row.seconds, 4);
        if (expected) {
            QCOMPARE(info.row.bitRate, expected);
        } else {
            // Average kbps is bytes * 8 / 4 s / 1000; a 96,000-byte file gives 192.
            const double average = QFileInfo(path).size() * 8.0 / 4.0 / 1000.0;
            // The reported rate must lie within 10% of the file average.
            QVERIFY2(qAbs(info.row.bitRate - average) < average * 0.1,
                     qPrintable(QString("%1 against %2").arg(info.row.bitRate).arg(average)));
            // More than twice the silent-frame rate, so a reader that reports the first frame's
            // rate fails here.
            QVERIFY(info.row.bitRate > 2 * silence);
        }
    }

    void filesWithoutSound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("This is no audio at all, just some words.\n");
        QTest::newRow("empty") << QByteArray();
        // A v2.4 header whose 7-bit size bytes 7F 7F 7F 7F claim 268,435,455 bytes in a 14-byte
        // file.
        QTest::newRow("tag claims more than the file") << QByteArray("ID3\x04\x00\x00\x7f\x7f\x7f\x7fTIT2", 14);
    }

    void filesWithoutSound()
    {
        QFETCH(QByteArray, bytes);
        const QString path = dir_.filePath("Band - Nothing.mp3");
        FileFixture::WriteAll(path, bytes);
        const Mp3Info info = ReadMp3Info(path);
        // Without audio, the duration and bit rate are 0, but the name still gives the artist and
        // title, and the size is the real byte count, 0 for the empty file.
        QCOMPARE(info.row.seconds, 0);
        QCOMPARE(info.row.bitRate, 0);
        QCOMPARE(info.row.artist, QString("Band"));
        QCOMPARE(info.row.title, QString("Nothing"));
        QCOMPARE(info.row.size, qint64(bytes.size()));
    }

    // A free-format stream gives no bit rate in its frame headers: it is named as what it is.
    void freeFormatIsNamed()
    {
        const QString wav = dir_.filePath("noise.wav");
        QVERIFY(AudioFixture::WriteWav(wav, 2, AudioFixture::Sound::SilenceThenNoise));
        const QString path = dir_.filePath("free.mp3");
        // Encodes at 400 kbps in free format, so the frame headers carry no bit-rate index.
        QVERIFY(AudioFixture::MakeMp3(wav, path, {"--freeformat", "-b", "400"}));
        QVERIFY(ReadMp3Info(path).noAudio.contains("free-format"));

        TrackStore store;
        QString error;
        // The add fails, the error names the path, and no row is appended.
        QVERIFY(!AddMp3TrackWithAudio(store, store.TrackListHolder(), path, &error));
        QCOMPARE(error, MsgWith(u"mp3_free_format", path));
        QCOMPARE(store.TrackListHolder().rowCount(), 0);

        // Text that only looks like a free-format frame once is no MP3 at all.
        const QString lone = dir_.filePath("lone.mp3");
        // One frame header followed by 3000 filler bytes and no second frame is reported as no
        // audio, not as free format.
        FileFixture::WriteAll(lone, QByteArray("\xff\xfb\x00\x64", 4) + QByteArray(3000, 'x'));
        QCOMPARE(ReadMp3Info(lone).noAudio, MsgWith(u"mp3_no_audio", lone));
    }

    void rowsAreAppendedWhole()
    {
        QTemporaryDir card;
        QVERIFY(QDir(card.path()).mkpath("Музыка"));
        QVERIFY(QFile::copy(plain_, card.path() + "/Музыка/Группа - Песня.mp3"));
        // Maps drive E to the temporary directory so the Windows-style path resolves. The mapping
        // is removed once the rows are added.
        DriveTable::Instance().setDrive('E', card.path());

        TrackStore store;
        const QString onCard = "E:\\Музыка\\Группа - Песня.mp3";
        // Three adds follow: a good file and a missing file to the track list, then the good file
        // to the library.
        AddMp3Track(store, store.TrackListHolder(), onCard);
        AddMp3Track(store, store.TrackListHolder(), dir_.filePath("missing.mp3"));
        AddMp3Track(store, store.MediaDB(), onCard);
        DriveTable::Instance().removeDrive('E');

        const TrackTable &list = store.TrackListHolder();
        QCOMPARE(list.rowCount(), 2);
        // Time is minutes:seconds without zero padding, and FileName keeps the path exactly as
        // passed.
        const QStringList first = {
            "Группа", "Песня", "Unknown Album", "0:3", QString::number(QFileInfo(plain_).size()), onCard, "128",
            "0",      "0"};
        const QStringList columns = {"Artist",   "Title",   "Album", "Time",      "Size",
                                     "FileName", "BitRate", "UID",   "PlayCounts"};
        for (int c = 0; c < columns.size(); ++c)
            QCOMPARE(list.value(columns.at(c), 0), first.at(c));
        // A file that cannot be read still gets a whole row from its name.
        QCOMPARE(list.value(u"UID", 1), QString("1"));
        // The unreadable file gets the next UID, 1, with zero time and rate.
        QCOMPARE(list.value(u"Time", 1), QString("0:0"));
        QCOMPARE(list.value(u"BitRate", 1), QString("0"));
        QCOMPARE(list.value(u"Title", 1), QString("missing"));
        // Every column holds exactly two entries, so no add left a column short.
        for (const QString &column : columns)
            QCOMPARE(list.column(column).size(), 2);

        const TrackTable &library = store.MediaDB();
        QCOMPARE(library.rowCount(), 1);
        // The library numbers its own rows from 0, apart from the track list.
        QCOMPARE(library.value(u"UID", 0), QString("0"));
        QCOMPARE(library.value(u"Time", 0), QString("0:3"));
        // The library has no PlayCounts column, so a row's columns depend on the table it goes
        // into.
        QVERIFY(!library.hasColumn(u"PlayCounts"));
    }
};

BRINDLE_TEST(Mp3TrackTest)
#include "Mp3TrackTest.moc"
