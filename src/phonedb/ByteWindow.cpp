/*
 * Serves bytes to forward scans either straight from memory or from a file through one reused
 * buffer that reach refills on demand.
 */
#include "ByteWindow.h"

#include "i18n/MessageTexts.h"

#include <QFile>

#include <algorithm>
#include <cstring>

ByteWindow::ByteWindow(QByteArrayView bytes)
    : data_(reinterpret_cast<const uchar *>(bytes.data()))
    , end_(bytes.size())
    , size_(bytes.size())
{
}

ByteWindow::ByteWindow(QFile &file, qint64 blockSize)
    : file_(&file)
    , blockSize_(blockSize)
    , size_(file.size())
{
}

QByteArrayView ByteWindow::from(qint64 position) const
{
    return QByteArrayView(at(position), end_ - position);
}

bool ByteWindow::reach(qint64 position, qint64 want)
{
    // Clamped to what the file holds from `position` on: wanting 100 at position 990 of a
    // 1000-byte file needs 10.
    const qint64 needed = std::max<qint64>(0, std::min(want, size_ - position));
    if (position >= start_ && position + needed <= end_)
        return true;
    if (!file_) // memory holds everything there is
        return true;

    // Keep what is held from `position` on, then fill the rest of the buffer from the file.
    // A small file needs no more buffer than its own size.
    const qint64 capacity = std::max(std::min(blockSize_, size_), needed);
    if (buffer_.size() < capacity)
        buffer_.resize(capacity);
    char *buffer = buffer_.data();
    qint64 held = 0;
    // Bytes already held from `position` on slide to the buffer's front so only the rest is read;
    // otherwise the file seeks, unless it is already there.
    if (position >= start_ && position < end_) {
        held = end_ - position;
        std::memmove(buffer, buffer + (position - start_), size_t(held));
    } else if (file_->pos() != position && !file_->seek(position)) {
        error_ = file_->errorString();
        return false;
    }
    start_ = position;
    end_ = position + held;
    data_ = reinterpret_cast<const uchar *>(buffer);
    while (end_ - start_ < needed) {
        // Reads stop at the size taken when the window was made; a read of zero bytes means the
        // file ended early.
        const qint64 read = file_->read(buffer + (end_ - start_), std::min(capacity - (end_ - start_), size_ - end_));
        if (read <= 0) {
            error_ = read < 0 ? file_->errorString() : MsgWith(u"file_ended_early", QString::number(end_));
            return false;
        }
        end_ += read;
    }
    return true;
}
