#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Test helpers for iTunesDB bytes: a linear walk over the records and big-endian reads.
namespace DatabaseFixture {

struct Record
{
    qsizetype offset;
    QByteArray tag; // as stored, reversed ("tihm")
    quint32 headerLength;
    quint32 totalLength;
};

quint32 Be32(const QByteArray &bytes, qsizetype offset);
quint16 Be16(const QByteArray &bytes, qsizetype offset);

// Every record in file order. A string mhod ("dohm") is stepped over whole, every other record
// by its header length, so children follow their parent. Stops at the end or at a record that
// does not fit.
QList<Record> Walk(const QByteArray &bytes);

// The bytes with the two random bytes of every playlist item set to zero.
QByteArray WithoutRandomBytes(const QByteArray &bytes);

// The text of a string mhod at `offset`.
QString StringText(const QByteArray &bytes, qsizetype offset);

} // namespace DatabaseFixture
