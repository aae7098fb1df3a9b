// The lines of the mhod records ("dohm"): strings and the other types.

#include "DatabaseReader.h"
#include "DescriptionLine.h"
#include "RecordLayout.h"

namespace iTunesDB::Lines {

namespace {

// " NameON", " NameOFF" or " NameError" by a flag byte.
void Switch(DescriptionLine &line, const char *name, uchar value)
{
    // Any flag value other than 0 or 1, such as 2, prints Error.
    line << ' ' << name << (value == 1 ? "ON" : value == 0 ? "OFF" : "Error");
}

} // namespace

const char *StringLabel(int type)
{
    // Types 10 and 11, and any other type not listed, give an empty label.
    switch (type) {
    case 1:
        return "название (Title)";
    case 2:
        return "путь (Location)";
    case 3:
        return "альбом (Album)";
    case 4:
        return "испольни.(Artist)";
    case 5:
        return "стиль (Genre)";
    case 6:
        return "тип файла   ";
    case 7:
        return "установки EQ";
    case 8:
        return "комментарий";
    case 9:
        return "категория";
    case 12:
        return "композитор";
    case 13:
        return "группа";
    case 14:
        return "описание";
    case 15:
        return "Podcast Enclosure URL";
    case 16:
        return "Podcast RSS URL";
    case 17:
        return "Chapter data. This is a m4a-style entry that is used to display subsongs within a mhit. "
               "Introduced in db version 0x0d";
    case 18:
        return "Подзаголовок (Subtitle). То же самое что описание";
    case 50:
        return "Smart Playlist Data";
    case 51:
        return "Smart Playlist Rules";
    case 52:
        return "Library Playlist Index";
    case 100:
        return "Seems to vary.";
    default:
        return "";
    }
}

void DescribeString(DescriptionLine &line, const uchar *p)
{
    // Fields are read from the low bytes of big-endian words: p[15] is the last byte of the 32-bit
    // type at offset 12, and p[7] is the last byte of the header length at offset 4.
    const int type = p[15];
    line << "     инф: " << StringLabel(type);
    // Text mhods are described through the low 16-bit halves of their 32-bit fields: the total
    // length at 8 (read at 10), the word at 24 (read at 26) and the text length at 28 (read at
    // 30).
    if (type < kFirstNonStringType) {
        const quint16 n = Be16(p + 30);
        const uchar encoding = p[32];
        line << '\t' << (p[7] != 24 ? "STypeError" : "") << " разм:";
        line.number(Be16(p + 10)) << " позиц:";
        line.number(Be16(p + 26)) << " длинстроки: ";
        line.number(n);
        const auto *text = reinterpret_cast<const char *>(p + kStringTextOffset);
        // UTF-8 text is printed as it is, while UTF-16 text is decoded and re-encoded, so the line
        // holds UTF-8 either way. Any other encoding byte prints no text at all.
        if (encoding == kEncodingUtf8) {
            line << " UTF-8 " << '"';
            line.text({text, n}) << '"';
        } else if (encoding == kEncodingUtf16) {
            line << " UTF-16 " << '"';
            line.text(DecodeUtf16Text({text, n}).toUtf8()) << '"';
        } else {
            line << " UTF-error ";
        }
        return;
    }
    switch (type) {
    case 15:
    case 16:
    case 17: {
        // The low 16 bits of the total length serve as the count of bytes printed from offset 24.
        const quint16 length = Be16(p + 10);
        line << '\t' << (p[7] != 24 ? "STypeError" : "") << " разм:";
        line.number(length) << '"';
        line.text({reinterpret_cast<const char *>(p + 24), length}) << '"';
        break;
    }
    case 50: {
        line << '\t' << "заголовок=";
        line.number(p[7]) << " разм:";
        line.number(Be16(p + 10));
        Switch(line, "LiveUpdate", p[24]);
        Switch(line, "RulesEnable", p[25]);
        Switch(line, "LimitsEnable", p[26]);
        // Limit units 1 to 5 print a name; any other byte prints nothing.
        switch (p[27]) {
        case 1:
            line << " Limit=Minutes";
            break;
        case 2:
            line << " Limit=Megabytes";
            break;
        case 3:
            line << " Limit=Songs";
            break;
        case 4:
            line << " Limit=Hours";
            break;
        case 5:
            line << " Limit=Gigabytes";
            break;
        default:
            break;
        }
        switch (p[28]) {
        case 2:
            line << " SortRandom";
            break;
        case 3:
            line << " SortSongName";
            break;
        case 4:
            line << " SortAlbum";
            break;
        case 5:
            line << " SortArtist";
            break;
        case 7:
            line << " SortGenre";
            break;
        case 16:
            line << " SortMostRecentlyAdded";
            break;
        case 20:
            line << " SortMostOftenPlayed";
            break;
        case 21:
            line << " SortMostRecentlyPlayed";
            break;
        case 23:
            line << " SortHighest Rating";
            break;
        default:
            break;
        }
        // Bytes 29 to 31 are expected to be zero, and the limit value follows as a 32-bit word at
        // offset 32.
        line << (p[29] == 0 && p[30] == 0 && p[31] == 0 ? "3zeroOK" : "3zeroError") << " Limit=";
        line.number(Be32(p + 32));
        Switch(line, "matchcheckedonly", p[36]);
        Switch(line, "RewersSort", p[37]);
        // Bytes 38 through 95 are checked, and each nonzero byte appends its own endzerosERR, so
        // three stray bytes print it three times.
        for (int i = 38; i < 38 + 58; ++i) {
            if (p[i] != 0)
                line << "endzerosERR";
        }
        break;
    }
    case 51:
        line << '\t' << "заголовок=";
        line.number(p[7]) << " разм:";
        line.number(Be16(p + 10)) << "если вы читаете это, обратитесь к автору";
        break;
    case 52: {
        const quint16 length = Be16(p + 10);
        line << '\t' << "заголовок=";
        line.number(p[7]) << " разм:";
        line.number(length);
        // The recognised codes are the same sort codes that playlistFixedBlock writes at offset
        // 24: 3, 4, 5, 7 and 18.
        switch (p[24]) {
        case 3:
            line << " ТипНазвание";
            break;
        case 4:
            line << " ТипАльбом";
            break;
        case 5:
            line << " ТипИсполнитель";
            break;
        case 7:
            line << " ТипСтиль";
            break;
        case 18:
            line << " ТипКомпозитор";
            break;
        default:
            break;
        }
        // The count is a single byte at offset 28, and bytes 29 through 68 are expected to be
        // zero.
        const int count = p[28];
        line << " ЧеслоПесен";
        line.number(count);
        for (int i = 29; i < 29 + 40; ++i) {
            if (p[i] != 0)
                line << "endzerosERR";
        }
        line << " сорт.индекс:";
        // The index is printed only when the low 16 bits of the total length equal 72 plus four
        // bytes per entry. A count of 2 needs 80, and entry i covers bytes 69+4i to 72+4i.
        if (length == 4 * count + 72) {
            for (int i = 0; i < count; ++i)
                line.hex(p, 69 + 4 * i, 69 + 4 * i + 3) << ' ';
        } else {
            line << " не определен, ошибка документации";
        }
        break;
    }
    case 100:
        line << '\t' << (p[7] != 24 ? "STypeError" : "") << " разм:";
        line.number(Be16(p + 10)) << " поз.песни в ПЛ:";
        // Only the last byte of the 32-bit word at offset 24 is shown, so the printed position
        // wraps after 255.
        line.number(p[27]);
        break;
    // Unknown non-string types print only their label.
    default:
        break;
    }
}

} // namespace iTunesDB::Lines
