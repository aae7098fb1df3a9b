#include "PlayCounts.h"

#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace {

constexpr qint64 kHeaderEnd = 16;
constexpr qint64 kFirstEntry = 96;
constexpr quint32 kWrittenEntryLength = 16;
constexpr qint64 kBlock = 1 << 20;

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
        return MsgWith(u"cannot_open", {path, file.errorString()});

    const QByteArray header = file.read(kHeaderEnd);
    if (file.error() != QFileDevice::NoError)
        return MsgWith(u"cannot_read", {path, file.errorString()});
    if (header.size() < kHeaderEnd)
        return {};

    const quint64 entryLength = Be32(header, 8);
    const qsizetype count = qsizetype(std::min<quint64>(Be32(header, 12), quint64(std::max<qsizetype>(maxEntries, 0))));
    if (count == 0)
        return {};

    // The entries are read in blocks of at most kBlock bytes, so a file that claims long entries
    // (a count every gigabyte of a sparse file) costs no more memory than a short one; an entry
    // farther than a block from the previous one is read on its own.
    const qint64 fileSize = file.size();
    QByteArray block;
    qint64 blockStart = 0;
    list.reserve(count);
    const QString zero = QStringLiteral("0");
    std::array<QString, 256> smallCounts;
    for (qsizetype i = 0; i < count; ++i) {
        const quint64 offset = kFirstEntry + quint64(i) * entryLength;
        if (offset + 4 > quint64(fileSize)) {
            // The file ends before this entry; with entries in file order, so do all later ones.
            while (list.size() < count)
                list.append(zero);
            break;
        }
        if (offset < quint64(blockStart) || offset + 4 > quint64(blockStart + block.size())) {
            const quint64 dense = quint64(count - i - 1) * entryLength + 4;
            const qint64 want = entryLength >= quint64(kBlock) ? 4 : qint64(std::min<quint64>(dense, kBlock));
            if (!file.seek(qint64(offset)))
                block.clear();
            else
                block = file.read(want);
            blockStart = qint64(offset);
            if (file.error() != QFileDevice::NoError) {
                list.clear();
                if (present)
                    *present = 0;
                return MsgWith(u"cannot_read", {path, file.errorString()});
            }
            if (block.size() < 4) {
                // The file shrank while it was read: the rest counts as missing.
                while (list.size() < count)
                    list.append(zero);
                break;
            }
        }
        const quint32 plays = Be32(block, qint64(offset) - blockStart);
        if (plays < smallCounts.size()) {
            // Most counts are small: their texts are made once and shared.
            QString &text = smallCounts[plays];
            if (text.isNull())
                text = QString::number(plays);
            list.append(text);
        } else {
            list.append(QString::number(plays));
        }
        if (present)
            ++*present;
    }
    return {};
}
