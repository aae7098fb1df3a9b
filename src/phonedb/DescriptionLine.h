#pragma once

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <charconv>
#include <string>

// The pieces of the diagnostic description's lines (see RecordLine.h), shared by the files that
// describe the record kinds.
namespace iTunesDB::Lines {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// Appends the parts of one line to a UTF-8 text. Labels are UTF-8 literals.
class DescriptionLine
{
public:
    explicit DescriptionLine(std::string &out)
        : out_(out)
    {
    }

    DescriptionLine &operator<<(const char *label)
    {
        out_ += label;
        return *this;
    }
    DescriptionLine &operator<<(char ch)
    {
        out_ += ch;
        return *this;
    }
    DescriptionLine &number(quint64 value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out_.append(digits, size_t(end - digits));
        return *this;
    }
    // The bytes from..to (inclusive) as hexadecimal pairs, run together or each followed by " ".
    DescriptionLine &hex(const uchar *p, int from, int to, bool spaced = false)
    {
        for (int i = from; i <= to; ++i) {
            out_ += kHexDigits[p[i] >> 4];
            out_ += kHexDigits[p[i] & 15];
            if (spaced)
                out_ += ' ';
        }
        return *this;
    }
    // A text in UTF-8; bytes that are no UTF-8 become replacement characters.
    DescriptionLine &text(QByteArrayView utf8)
    {
        const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char ch) { return uchar(ch) < 0x80; });
        if (!ascii && !utf8.isValidUtf8())
            return escaped(QString::fromUtf8(utf8).toUtf8());
        return escaped(utf8);
    }
    // The tag bytes, each byte one character.
    DescriptionLine &latin1(QByteArrayView bytes)
    {
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char ch) { return uchar(ch) < 0x80; });
        return ascii ? escaped(bytes) : escaped(QString::fromLatin1(bytes).toUtf8());
    }

private:
    DescriptionLine &escaped(QByteArrayView utf8)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            const char ch = utf8[i];
            if (ch != '\t' && ch != '\r' && ch != '\n')
                continue;
            out_.append(utf8.data() + start, size_t(i - start));
            out_ += ch == '\t' ? "\\t" : ch == '\r' ? "\\r" : "\\n";
            start = i + 1;
        }
        out_.append(utf8.data() + start, size_t(utf8.size() - start));
        return *this;
    }

    std::string &out_;
};

// The description of a string or other mhod record ("dohm") at `p`, whose fields the caller
// has checked are there; StringLabel gives the label of its type ("" for an unknown one).
void DescribeString(DescriptionLine &line, const uchar *p);
const char *StringLabel(int type);

} // namespace iTunesDB::Lines
