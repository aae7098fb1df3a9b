#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QFile;

// A window over the bytes of a file, read in large blocks into one reused buffer, or over bytes
// already in memory. For scans that move forward and look a bounded distance ahead: a file of
// any size costs one buffer, and a file that shrinks or fails while it is read is an error,
// never a read past the end.
class ByteWindow
{
public:
    // Over bytes in memory; they must outlive the window.
    explicit ByteWindow(QByteArrayView bytes);
    // Over an open file, from its start to its size when the window is made, read in blocks of
    // `blockSize` bytes (or what one reach wants, when that is more).
    explicit ByteWindow(QFile &file, qint64 blockSize = 4 * 1024 * 1024);

    qint64 size() const { return size_; }

    // Makes the window hold the bytes from `position` on, at least `want` of them or up to the
    // end. False when the file could not be read; error() says why.
    bool reach(qint64 position, qint64 want);

    // The byte at `position`, which reach has brought into the window.
    const uchar *at(qint64 position) const { return data_ + (position - start_); }
    // The end of the bytes the window holds.
    qint64 end() const { return end_; }
    // The bytes held from `position` to the end of the window.
    QByteArrayView from(qint64 position) const;

    QString error() const { return error_; }

private:
    QFile *file_ = nullptr;
    qint64 blockSize_ = 0;
    QByteArray buffer_;
    const uchar *data_ = nullptr;
    qint64 start_ = 0; // file position of data_[0]
    qint64 end_ = 0;
    qint64 size_ = 0;
    QString error_;
};
