/*
 * Reads iTunesDB bytes for tests. Be32 and Be16 read big-endian numbers, and Walk steps from
 * record to record using those reads. The other helpers locate fields by fixed offsets from a
 * record's start.
 */
#include "DatabaseFixture.h"

namespace DatabaseFixture {

quint32 Be32(const QByteArray &bytes, qsizetype offset)
{
    // No bounds check is made: the caller must make sure four bytes exist at offset.
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + offset);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

quint16 Be16(const QByteArray &bytes, qsizetype offset)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + offset);
    return quint16(p[0] << 8 | p[1]);
}

QList<Record> Walk(const QByteArray &bytes)
{
    QList<Record> records;
    qsizetype pos = 0;
    // Twelve bytes are needed for the tag and the two lengths.
    while (pos + 12 <= bytes.size()) {
        Record r{pos, bytes.mid(pos, 4), Be32(bytes, pos + 4), Be32(bytes, pos + 8)};
        records << r;
        const qsizetype step = r.tag == "dohm" ? r.totalLength : r.headerLength;
        // A zero length would never advance pos, so the walk stops there.
        if (step <= 0)
            break;
        pos += step;
    }
    return records;
}

QByteArray WithoutRandomBytes(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    for (const Record &r : Walk(bytes)) {
        if (r.tag == "pihm") {
            // Bytes 22 and 23 of each playlist item are zeroed so two databases can be compared
            // byte for byte.
            copy[r.offset + 22] = 0;
            copy[r.offset + 23] = 0;
        }
    }
    return copy;
}

QString StringText(const QByteArray &bytes, qsizetype offset)
{
    // The text length is stored at byte 28 and the text itself begins at byte 40.
    return QString::fromUtf8(bytes.mid(offset + 40, Be32(bytes, offset + 28)));
}

} // namespace DatabaseFixture
