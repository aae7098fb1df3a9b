#include "PlayCounts.h"

#include "platform/DriveTable.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr qint64 kHeaderEnd = 16;
constexpr qint64 kFirstEntry = 96;
constexpr quint32 kWrittenEntryLength = 16;

quint32 Be32(const QByteArray &bytes, qint64 offset)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + offset);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

void PutBe32(QByteArray &bytes, qint64 offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(value >> (24 - 8 * i));
}

} // namespace

QByteArray MakePlayCounts(const QList<quint32> &counts)
{
    QByteArray bytes(kFirstEntry + counts.size() * qint64(kWrittenEntryLength), '\0');
    bytes.replace(0, 4, "pdhm");
    PutBe32(bytes, 4, quint32(kFirstEntry));
    PutBe32(bytes, 8, kWrittenEntryLength);
    PutBe32(bytes, 12, quint32(counts.size()));
    for (qsizetype i = 0; i < counts.size(); ++i)
        PutBe32(bytes, kFirstEntry + i * qint64(kWrittenEntryLength), counts.at(i));
    return bytes;
}

QString ReadPlayCounts(const QString &path, QStringList &list, qsizetype maxEntries, qsizetype *present)
{
    list.clear();
    if (present)
        *present = 0;
    QFile file(HostPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());

    const QByteArray header = file.read(kHeaderEnd);
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
    if (header.size() < kHeaderEnd)
        return {};

    const quint64 entryLength = Be32(header, 8);
    const qsizetype count = qsizetype(std::min<quint64>(Be32(header, 12), quint64(std::max<qsizetype>(maxEntries, 0))));
    if (count == 0)
        return {};

    // Read only as far as the last entry needs (the file may be longer or shorter).
    const quint64 lastEnd = kFirstEntry + quint64(count - 1) * entryLength + 4;
    const qint64 wanted = qint64(std::min<quint64>(lastEnd, quint64(file.size())));
    const QByteArray bytes = header + file.read(std::max<qint64>(wanted - kHeaderEnd, 0));
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());

    list.reserve(count);
    const QString zero = QStringLiteral("0");
    for (qsizetype i = 0; i < count; ++i) {
        const quint64 offset = kFirstEntry + quint64(i) * entryLength;
        const bool inFile = offset + 4 <= quint64(bytes.size());
        list.append(inFile ? QString::number(Be32(bytes, qint64(offset))) : zero);
        if (inFile && present)
            ++*present;
    }
    return {};
}
