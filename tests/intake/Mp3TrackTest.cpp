#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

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
    return TagLib::String(text.toStdWString());
}

// Adds a text frame; `latin1Bytes` writes the bytes as they are into a frame marked Latin-1.
void AddFrame(TagLib::ID3v2::Tag &tag, const char *id, const QStringList &values,
              TagLib::String::Type encoding = TagLib::String::UTF16)
{
    auto *frame = new TagLib::ID3v2::TextIdentificationFrame(id, encoding);
    TagLib::StringList list;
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
        body += id + char(n >> 16) + char((n >> 8) & 0xff) + char(n & 0xff) + data;
    }
    const int size = int(body.size());
    QByteArray header("ID3\x02\x00\x00", 6);
    header += char((size >> 21) & 0x7f);
    header += char((size >> 14) & 0x7f);
    header += char((size >> 7) & 0x7f);
    header += char(size & 0x7f);
    return header + body;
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
        QFile::remove(path);
        return QFile::copy(plain_, path) ? path : QString();
    }

    Mp3Info Tagged(const std::function<void(TagLib::MPEG::File &)> &edit,
                   TagLib::ID3v2::Version version = TagLib::ID3v2::v4)
    {
        const QString path = Copy("tagged.mp3");
        {
            TagLib::MPEG::File file(QFile::encodeName(path).constData());
            edit(file);
            int tags = 0;
            if (file.hasID3v2Tag() || file.ID3v2Tag())
                tags |= TagLib::MPEG::File::ID3v2;
            if (file.ID3v1Tag())
                tags |= TagLib::MPEG::File::ID3v1;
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
        QVERIFY2(AudioFixture::MakeMp3(wav, plain_, {"-b", "128"}, &error), qPrintable(error));
    }

    void id3v2TagsComeFirst()
    {
        const Mp3Info info = Tagged([](TagLib::MPEG::File &file) {
            AddFrame(*file.ID3v2Tag(true), "TPE1", {"Artist A"});
            AddFrame(*file.ID3v2Tag(true), "TIT2", {"Song"});
            file.ID3v1Tag(true)->setArtist("V1 Artist");
        });
        QCOMPARE(info.source, Mp3TagSource::Id3v2);
        QCOMPARE(info.row.artist, QString("Artist A"));
        QCOMPARE(info.row.title, QString("Song"));
        QCOMPARE(info.row.album, QString()); // an empty album stays empty
    }

    void firstPerformerOnly_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("artist");
        QTest::newRow("slash separates (2.3)") << QStringList{"AC/DC"} << 3 << "AC";
        QTest::newRow("separate values (2.4)") << QStringList{"First", "Second"} << 4 << "First";
        QTest::newRow("blanks trimmed") << QStringList{"  Band \t/ Other"} << 4 << "Band";
        QTest::newRow("Cyrillic in UTF-16 (2.3)") << QStringList{"Кино"} << 3 << "Кино";
    }

    void firstPerformerOnly()
    {
        QFETCH(QStringList, values);
        QFETCH(int, version);
        QFETCH(QString, artist);
        const Mp3Info info = Tagged(
            [&](TagLib::MPEG::File &file) {
                AddFrame(*file.ID3v2Tag(true), "TPE1", values);
                AddFrame(*file.ID3v2Tag(true), "TALB", {" LP\t"});
            },
            version == 3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4);
        QCOMPARE(info.row.artist, artist);
        QCOMPARE(info.row.title, QString());
        QCOMPARE(info.row.album, QString("LP"));
    }

    void blankId3v2FallsBackToId3v1()
    {
        const Mp3Info info = Tagged([](TagLib::MPEG::File &file) {
            AddFrame(*file.ID3v2Tag(true), "TPE1", {"  "});
            AddFrame(*file.ID3v2Tag(true), "TIT2", {"\t"});
            AddFrame(*file.ID3v2Tag(true), "TALB", {"V2 Album"});
            file.ID3v1Tag(true)->setArtist("X");
            file.ID3v1Tag(true)->setAlbum("Old Album ");
        });
        QCOMPARE(info.source, Mp3TagSource::Id3v1);
        QCOMPARE(info.row.artist, QString("X"));
        QCOMPARE(info.row.title, QString());
        QCOMPARE(info.row.album, QString("Old Album"));
    }

    // Many taggers write UTF-8 into frames marked Latin-1; real Latin-1 stays Latin-1.
    void latin1FramesHoldingUtf8()
    {
        const Mp3Info info = Tagged([](TagLib::MPEG::File &file) {
            const QByteArray utf8 = QString("Песня").toUtf8();
            AddFrame(*file.ID3v2Tag(true), "TIT2", {QString::fromLatin1(utf8)}, TagLib::String::Latin1);
            AddFrame(*file.ID3v2Tag(true), "TPE1", {QString::fromLatin1("Caf\xe9")}, TagLib::String::Latin1);
        });
        QCOMPARE(info.row.title, QString("Песня"));
        QCOMPARE(info.row.artist, QString("Café"));
    }

    void id3v22Tags()
    {
        const QString path = dir_.filePath("v22.mp3");
        FileFixture::WriteAll(path, Id3v22Tag({{"TP1", "Old Band/Guest"}, {"TT2", "Old Song"}, {"TAL", "Old LP"}}) +
                                        FileFixture::ReadAll(plain_));
        const Mp3Info info = ReadMp3Info(path);
        QCOMPARE(info.source, Mp3TagSource::Id3v2);
        QCOMPARE(info.row.artist, QString("Old Band"));
        QCOMPARE(info.row.title, QString("Old Song"));
        QCOMPARE(info.row.album, QString("Old LP"));
        QCOMPARE(info.row.seconds, 3);
        QCOMPARE(info.row.bitRate, 128);
    }

    void lameWrittenCyrillicTags()
    {
        const QString path = dir_.filePath("cyr.mp3");
        QVERIFY(
            AudioFixture::MakeMp3(dir_.filePath("tone.wav"), path,
                                  {"-b", "128", "--ta", "Группа", "--tt", "Песня", "--tl", "Альбом", "--add-id3v2"}));
        const Mp3Info info = ReadMp3Info(path);
        QCOMPARE(info.row.artist, QString("Группа"));
        QCOMPARE(info.row.title, QString("Песня"));
        QCOMPARE(info.row.album, QString("Альбом"));
    }

    void untaggedFilesUseTheirName()
    {
        const QString path = Copy("Some_Band - Best_Song.mp3");
        const Mp3Info info = ReadMp3Info(path);
        QCOMPARE(info.source, Mp3TagSource::FileName);
        QCOMPARE(info.row.artist, QString("Some Band"));
        QCOMPARE(info.row.title, QString("Best Song"));
        QCOMPARE(info.row.album, QString("Unknown Album"));
        QCOMPARE(info.row.seconds, 3);
        QCOMPARE(info.row.bitRate, 128);
        QCOMPARE(info.row.size, QFileInfo(path).size());
    }

    void bitRates_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("expected"); // 0: the average of the file
        QTest::newRow("CBR 192") << QStringList{"-b", "192"} << 192;
        QTest::newRow("CBR 64 mono") << QStringList{"-b", "64", "-m", "m"} << 64;
        QTest::newRow("VBR with a Xing header") << QStringList{"-V", "2"} << 0;
    }

    void bitRates()
    {
        QFETCH(QStringList, options);
        QFETCH(int, expected);
        // Half silence, half noise: the first frames are the cheapest, so their rate is no average.
        const QString wav = dir_.filePath("mixed.wav");
        QVERIFY(AudioFixture::WriteWav(wav, 4, AudioFixture::Sound::SilenceThenNoise));
        const QString path = dir_.filePath("rate.mp3");
        QVERIFY(AudioFixture::MakeMp3(wav, path, options));
        const Mp3Info info = ReadMp3Info(path);
        QCOMPARE(info.row.seconds, 4);
        if (expected) {
            QCOMPARE(info.row.bitRate, expected);
        } else {
            const double average = QFileInfo(path).size() * 8.0 / 4.0 / 1000.0;
            QVERIFY2(qAbs(info.row.bitRate - average) < average * 0.1,
                     qPrintable(QString("%1 against %2").arg(info.row.bitRate).arg(average)));
            QVERIFY(info.row.bitRate > 64);
        }
    }

    void filesWithoutSound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("This is no audio at all, just some words.\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("tag claims more than the file") << QByteArray("ID3\x04\x00\x00\x7f\x7f\x7f\x7fTIT2", 14);
    }

    void filesWithoutSound()
    {
        QFETCH(QByteArray, bytes);
        const QString path = dir_.filePath("Band - Nothing.mp3");
        FileFixture::WriteAll(path, bytes);
        const Mp3Info info = ReadMp3Info(path);
        QCOMPARE(info.row.seconds, 0);
        QCOMPARE(info.row.bitRate, 0);
        QCOMPARE(info.row.artist, QString("Band"));
        QCOMPARE(info.row.title, QString("Nothing"));
        QCOMPARE(info.row.size, qint64(bytes.size()));
    }

    void rowsAreAppendedWhole()
    {
        QTemporaryDir card;
        QVERIFY(QDir(card.path()).mkpath("Музыка"));
        QVERIFY(QFile::copy(plain_, card.path() + "/Музыка/Группа - Песня.mp3"));
        DriveTable::Instance().setDrive('E', card.path());

        TrackStore store;
        const QString onCard = "E:\\Музыка\\Группа - Песня.mp3";
        AddMp3Track(store, store.TrackListHolder(), onCard);
        AddMp3Track(store, store.TrackListHolder(), dir_.filePath("missing.mp3"));
        AddMp3Track(store, store.MediaDB(), onCard);
        DriveTable::Instance().removeDrive('E');

        const TrackTable &list = store.TrackListHolder();
        QCOMPARE(list.rowCount(), 2);
        const QStringList first = {
            "Группа", "Песня", "Unknown Album", "0:3", QString::number(QFileInfo(plain_).size()), onCard, "128",
            "0",      "0"};
        const QStringList columns = {"Artist",   "Title",   "Album", "Time",      "Size",
                                     "FileName", "BitRate", "UID",   "PlayCounts"};
        for (int c = 0; c < columns.size(); ++c)
            QCOMPARE(list.value(columns.at(c), 0), first.at(c));
        // A file that cannot be read still gets a whole row from its name.
        QCOMPARE(list.value(u"UID", 1), QString("1"));
        QCOMPARE(list.value(u"Time", 1), QString("0:0"));
        QCOMPARE(list.value(u"BitRate", 1), QString("0"));
        QCOMPARE(list.value(u"Title", 1), QString("missing"));
        for (const QString &column : columns)
            QCOMPARE(list.column(column).size(), 2);

        const TrackTable &library = store.MediaDB();
        QCOMPARE(library.rowCount(), 1);
        QCOMPARE(library.value(u"UID", 0), QString("0"));
        QCOMPARE(library.value(u"Time", 0), QString("0:3"));
        QVERIFY(!library.hasColumn(u"PlayCounts"));
    }
};

BRINDLE_TEST(Mp3TrackTest)
#include "Mp3TrackTest.moc"
