/*
 * Turns one byte position of an iTunesDB into a tab-separated diagnostic line: the position, the
 * four tag bytes, and a labelled description of the record's fields. AppendRecordLine picks the
 * kind with TagAt and checks with RecordExtent that every field the describer reads lies within
 * the given bytes. Only then does it call the describer for that kind, which reads fixed offsets
 * without checks of its own. DescribePosition wraps this for a whole file held in memory. Tag
 * bytes and strings from the file go through DescriptionLine's escaping, so they never split a
 * line.
 */
#include "RecordLine.h"

#include "DescriptionLine.h"
#include "RecordLayout.h"
#include "i18n/MessageTexts.h"

namespace iTunesDB {

using namespace Lines;

namespace {

// The leading spaces belong to each name and indent the kinds in the view; Other has no name, so
// its line ends after the tab.
const char *RecordName(RecordTag tag)
{
    switch (tag) {
    case RecordTag::Database:
        return "база данных iTunes";
    case RecordTag::Section:
        return " раздел базы данных";
    case RecordTag::TrackList:
        return "  список треков";
    case RecordTag::Track:
        return "   отдельный трек";
    case RecordTag::String:
        return "     инф: ";
    case RecordTag::PlaylistList:
        return "  список плейлистов";
    case RecordTag::Playlist:
        return "   отдельный плейлист";
    case RecordTag::Item:
        return "     указ. на конкрет.песню";
    case RecordTag::Other:
        break;
    }
    return "";
}

// A count of days from 30 December 1899 (the epoch of the date numbers the view shows), as
// year-month-day in the Gregorian calendar.
void DateTime(DescriptionLine &line, quint32 days)
{
    // Days since 1 March of year 0, then whole 400-year eras, years, and the day in the year.
    const qint64 z = qint64(days) + 693899;
    // z is never negative because days is unsigned, so these integer divisions need no rounding
    // toward minus infinity. Days 0 gives z 693899, era 4, dayOfEra 109511, yearOfEra 299,
    // dayOfYear 304, mp 9, day 30, month 12 and year 1899, so 1899-12-30.
    const qint64 era = z / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // mp counts months from March (0 is March, 11 is February), so January and February belong to
    // the next calendar year, hence the +1 for the year.
    const qint64 mp = (5 * dayOfYear + 2) / 153;
    const qint64 day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const qint64 month = mp < 10 ? mp + 3 : mp - 9;
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    line.number(quint64(year));
    line << (month < 10 ? "-0" : "-");
    line.number(quint64(month));
    line << (day < 10 ? "-0" : "-");
    line.number(quint64(day));
    // The time is always midnight, since the count holds only whole days.
    line << " 00:00:00";
}

// Reads bytes up to 32, which the database extent of 33 guarantees. nextaddr is the position plus
// the be32 at 4: at position 0 with 104 there, it is 104.
void DescribeDatabase(DescriptionLine &line, const uchar *p, qint64 position)
{
    line << "база данных iTunes" << '\t' << "размер секции: ";
    line.number(Be32(p + 4)) << " nextaddr:";
    line.number(quint64(position) + Be32(p + 4)) << ", размер с подсекциями: ";
    line.number(Be32(p + 8));
    // Byte 19 picks the creator label; any value outside 9..15 reads vUnknown.
    switch (p[19]) {
    case 9:
        line << ", создан iTunes v4.2";
        break;
    case 10:
        line << ", создан iTunes v4.5";
        break;
    case 11:
        line << ", создан iTunes v4.7";
        break;
    case 12:
        line << ", создан iTunes v4.71/4.8";
        break;
    case 13:
        line << ", создан iTunes v4.9";
        break;
    case 14:
        line << ", создан iTunes v5";
        break;
    case 15:
        line << ", создан iTunes v6";
        break;
    default:
        line << ", создан iTunes vUnknown";
        break;
    }
    // Byte 23 is named only when it is 2 or 3; other values add nothing before the ID.
    if (p[23] == 2)
        line << ", число dshm=2 шт.  ";
    else if (p[23] == 3)
        line << ", число dshm=3 шт.  ";
    line << "ID: ";
    line.hex(p, 24, 31, true);
    if (p[32] == 2)
        line << "; флаг 2 на месте";
}

// Bytes 7, 10-11 and 15 lie within the section extent of 16; a purpose byte other than 1, 2 or 3
// reads Error type.
void DescribeSection(DescriptionLine &line, const uchar *p)
{
    line << " раздел базы данных" << '\t' << "размер:";
    line.number(p[7]) << "; размер с подсекциями:";
    line.number(Be16(p + 10)) << " назначение: ";
    line << (p[15] == 1 ? "Track list" : p[15] == 2 ? "PlayList list" : p[15] == 3 ? "Podcast list" : "Error type");
}

// Fits the 12-byte track-list extent: the size byte 7 and the song count be16 at 10.
void DescribeTrackList(DescriptionLine &line, const uchar *p)
{
    line << "  список треков"
         << "\t\t"
         << "размер:";
    line.number(p[7]) << "; число песен:";
    line.number(Be16(p + 10));
}

// Every offset read here, up to byte 211 for the menu, lies inside the 212 bytes that RecordExtent
// requires of a track.
void DescribeTrack(DescriptionLine &line, const uchar *p)
{
    line << "   отдельный трек"
         << "\t\t"
         << "размер:";
    line.number(p[7]) << " (надо244 или 156 для старых версий)"
                      << "; размер с дочерними dohm:";
    line.number(Be16(p + 10)) << " число dohm:";
    line.number(p[15]) << "; ID:";
    line.hex(p, 16, 19);
    line << (p[23] == 1 ? "флаг: НЕскрытый файл" : "флаг: скрытый файл");
    line << (Be32(p + 24) == 0 ? " Type: HDD" : " 4zeroError");
    // Bytes 28 and 29 name three type pairs; any other pair adds no type label.
    if (p[28] == 0 && p[29] == 1)
        line << " type: CBR MP3";
    else if (p[28] == 1 && p[29] == 1)
        line << " type: VBR MP3";
    else if (p[28] == 0 && p[29] == 0)
        line << " type: AAC";
    line << (p[30] == 1 ? " флаг компиляции ON" : " флаг компиляции OFF");
    line << " рейтинг*20:";
    line.number(p[31]) << " TimeAdd:";
    line.hex(p, 32, 35);
    line << " Размер песни ";
    line.number(Be32(p + 36)) << "Байт" << ' ';
    // The play time is shown in ms and then as minutes and seconds: 215000 shows 215000 and then
    // 3:35.
    const quint32 ms = Be32(p + 40);
    line.number(ms) << "мсек"
                    << " (";
    line.number(ms / 1000 / 60) << ':';
    line.number(ms / 1000 % 60) << " мин:сек)";
    line << " Трек№";
    line.number(Be32(p + 44)) << " из";
    line.number(Be32(p + 48)) << "(расхождение с док-цией?)"
                              << " year:";
    line.number(Be32(p + 52)) << " bitrate:";
    line.number(Be32(p + 56)) << " частота:";
    line.number(Be16(p + 60)) << "Hz";
    if (p[62] != 0 || p[63] != 0)
        line << " 2zeroError";
    line << " vol:";
    line.number(Be32(p + 64)) << " timestart:";
    line.number(Be32(p + 68)) << "ms"
                              << " timestop:";
    line.number(Be32(p + 72)) << "ms"
                              << " soundcheck(рег.громкости):";
    line.number(Be32(p + 76)) << " play count:";
    line.number(Be32(p + 80)) << " play count2: ";
    line.number(Be32(p + 84)) << " lastplayedtime: ";
    line.number(Be32(p + 88)) << "  Disk№(from multidisk): ";
    line.number(Be32(p + 92)) << "  Total Disks(from multidisk): ";
    line.number(Be32(p + 96)) << "; User_ID_from_DRM:";
    line.hex(p, 100, 103) << "; last modif.time of the track:";
    line.hex(p, 104, 107) << "; bookmark time:";
    line.number(Be32(p + 108)) << "ms"
                               << ", dbidID:";
    line.hex(p, 112, 115) << ' ';
    line.hex(p, 116, 119);
    line << (p[120] != 0 ? " checkedflagOFF" : " checkedflagON") << " рейтинг:";
    line.number(p[121]) << "; BPM:";
    line.number(Be16(p + 122)) << "; Число обложек:";
    line.number(Be16(p + 124)) << "; ArtSize:";
    line.number(Be32(p + 128)) << "ms"
                               << " sample_rate_2:";
    line.hex(p, 136, 139) << " Date_Released:";
    line.hex(p, 140, 143) << " Unk14():";
    // The mask keeps byte 145 and the lowest bit of byte 147: 0x010C0001 becomes 0x000C0001, which
    // is VBRMP3. An unmatched value adds only the hex that follows.
    switch (Be32(p + 144) & 0x00FF0001) {
    case 0x000C0000:
        line << " Unk14=CBRMP3";
        break;
    case 0x000C0001:
        line << " Unk14=VBRMP3";
        break;
    case 0x00330000:
        line << " Unk14=AAC(проверить)";
        break;
    case 0x00330001:
        line << " Unk14=AAC";
        break;
    case 0:
    case 1:
        line << " Unk14=WAV(проверить)";
        break;
    case 0x00290000:
        line << " Unk14=Audible(проверить)";
        break;
    case 0x00290001:
        line << " Unk14=Audible";
        break;
    default:
        break;
    }
    line << " Unk14HEX=";
    line.hex(p, 144, 147);
    // A byte 164 of 2 is the plain-track case; any other value is printed after the marker.
    if (p[164] == 2) {
        line << " Track(no podcast)";
    } else {
        line << " Track!!!:";
        line.number(p[164]);
    }
    line << (p[165] == 1 ? " SkipShuffingFlagON" : " SkipShuffingFlagOFF");
    line << (p[166] == 1 ? " RemPosFlagON" : " RemPosFlagOFF");
    line << (p[167] == 1 ? " PodcastFlagON" : " PodcastFlagOFF");
    line << " dbid2(?\?\?)=";
    line.hex(p, 168, 175) << "; Unk20=";
    line.number(Be32(p + 176)) << "; samplecount=";
    line.number(Be32(p + 188));
    switch (p[211]) {
    case 0:
        line << "; menu=Audio+Video";
        break;
    case 1:
        line << "; menu=Audio";
        break;
    case 2:
        line << "; menu=Video";
        break;
    default:
        break;
    }
}

// Maps the sort byte (byte 39 of a playlist) to its label; 2 and 19 share one, and an unknown
// value gives an empty text, so the line simply ends.
const char *SortLabel(uchar order)
{
    switch (order) {
    case 1:
        return " сортировка-нет";
    case 2:
    case 19:
        return " сортировка-неизвестно";
    case 3:
        return " сортировка-поназванию";
    case 4:
        return " сортировка-поальбому";
    case 5:
        return " сортировка-артист";
    case 6:
        return " сортировка-битрэйт";
    case 7:
        return " сортировка-стиль";
    case 8:
        return " сортировка-kind";
    case 9:
        return " сортировка-датамодификации";
    case 10:
        return " сортировка-номертрека";
    case 11:
        return " сортировка-размер";
    case 12:
        return " сортировка-время";
    case 13:
        return " сортировка-год";
    case 14:
        return " сортировка-частотадискретизации";
    case 15:
        return " сортировка-комментарий";
    case 16:
        return " сортировка-датадобавления";
    case 17:
        return " сортировка-эквалайзер";
    case 18:
        return " сортировка-композитор";
    case 20:
        return " сортировка-счетчикпрослушанных";
    case 21:
        return " сортировка-проигранныепоследними";
    case 22:
        return " сортировка-номердиска";
    case 23:
        return " сортировка-мойрейтинг";
    case 24:
        return " сортировка-датарелиза";
    case 25:
        return " сортировка-BPM(темп)";
    case 26:
        return " сортировка-группы";
    case 27:
        return " сортировка-категории";
    case 28:
        return " сортировка-описание";
    default:
        return "";
    }
}

void DescribePlaylistList(DescriptionLine &line, const uchar *p)
{
    line << "  список плейлистов" << '\t' << "размер:";
    line.number(p[7]) << "; число плейлистов:";
    line.number(Be16(p + 10));
}

// Reads bytes up to 41, covered by the 42-byte playlist extent; a be16 of 1 at 40 marks a podcast
// playlist, anything else a normal one.
void DescribePlaylist(DescriptionLine &line, const uchar *p)
{
    line << "   отдельный плейлист" << '\t' << "размер:";
    line.number(p[7]) << "; размер с дочерними:";
    line.number(Be16(p + 10)) << "; число объектов:";
    line.number(Be16(p + 14)) << "; число Playlist Items:";
    line.number(Be16(p + 18));
    line << (p[20] == 1 ? "флаг: скрытый плейлист" : "флаг: НЕскрытый плейлист") << " Time:";
    line.hex(p, 24, 27) << "; PL_ID:";
    line.hex(p, 28, 31) << " Число dohm типа <50::::";
    line.number(Be32(p + 36)) << "; число mhod52=::::";
    const quint16 indexes = Be16(p + 40);
    line.number(indexes) << (indexes == 1 ? " Podcat_плейлист" : " normal_плейлист") << SortLabel(p[39]);
}

// Uses bytes up to 31, the end of the 32-byte item extent. The be32 at 28 is shown twice: as a
// date counted in days, then as raw hex.
void DescribeItem(DescriptionLine &line, const uchar *p)
{
    line << "     указ. на конкрет.песню" << '\t' << "размер:";
    line.number(p[7]) << "; размер с дочерними:";
    line.number(Be16(p + 10)) << " число дочерних dohm:";
    line.number(p[15]);
    // The normal-file label appears only for a zero byte 19; other values print nothing.
    if (p[19] == 0)
        line << " CGFlag: normal file";
    line << " GroupID:";
    line.hex(p, 20, 23) << " TrackID:";
    line.hex(p, 24, 27) << " Время:";
    DateTime(line, Be32(p + 28));
    line << " Time:";
    line.hex(p, 28, 31);
}

} // namespace

// Looks up each nibble in kHexDigits: 0x0A gives "0A", 0xFF gives "FF".
QString ByteToHex(uchar byte)
{
    const char digits[2] = {kHexDigits[byte >> 4], kHexDigits[byte & 15]};
    return QString::fromLatin1(digits, 2);
}

void AppendRecordLine(std::string &out, const RecordView &record)
{
    // A shorter view cannot hold a tag, so nothing at all is appended, not even the position.
    if (record.bytes.size() < 4)
        return;
    const auto *p = reinterpret_cast<const uchar *>(record.bytes.data());
    // What the fields may use: the bytes given, never more than the file holds.
    const qint64 available = std::min<qint64>(record.available, record.bytes.size());
    // TagAt is asked only once "hm" is confirmed, since it looks at the first two bytes alone; any
    // other four bytes are described as Other.
    const RecordTag tag = p[2] == 'h' && p[3] == 'm' ? TagAt(p) : RecordTag::Other;

    DescriptionLine line(out);
    line.number(quint64(record.position)) << '\t';
    line.latin1(record.bytes.first(4));
    // The type is shown only when byte 15 is within reach; a shorter string record still gets its
    // tag.
    if (tag == RecordTag::String && available >= 16)
        line.number(p[15]);
    line << '\t';

    // The describers read fixed offsets without checks, so this gate is what keeps them inside the
    // bytes. A record cut short gets only its name, the string label when the type is readable,
    // and the translated past-end note.
    if (RecordExtent(tag, p, available) > available) {
        line << RecordName(tag);
        if (tag == RecordTag::String && available >= 16)
            line << StringLabel(p[15]);
        line << '\t' << Msg(u"record_past_end").toUtf8().constData();
        return;
    }
    switch (tag) {
    case RecordTag::Database:
        DescribeDatabase(line, p, record.position);
        break;
    case RecordTag::Section:
        DescribeSection(line, p);
        break;
    case RecordTag::TrackList:
        DescribeTrackList(line, p);
        break;
    case RecordTag::Track:
        DescribeTrack(line, p);
        break;
    case RecordTag::String:
        DescribeString(line, p);
        break;
    case RecordTag::PlaylistList:
        DescribePlaylistList(line, p);
        break;
    case RecordTag::Playlist:
        DescribePlaylist(line, p);
        break;
    case RecordTag::Item:
        DescribeItem(line, p);
        break;
    // An Other line ends after the second tab, with no description.
    case RecordTag::Other:
        break;
    }
}

// A position that is negative or leaves fewer than 4 bytes gives an empty array. The view reaches
// to the end of the file, so available equals the slice's size.
QByteArray DescribePosition(QByteArrayView file, qint64 position)
{
    std::string out;
    if (position >= 0 && position + 4 <= file.size())
        AppendRecordLine(out, RecordView{position, file.sliced(position), file.size() - position});
    return QByteArray(out.data(), qsizetype(out.size()));
}

} // namespace iTunesDB
