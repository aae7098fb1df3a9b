#pragma once

#include "DatabaseReader.h"
#include "RecordLine.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace iTunesDB {

// The description of one read: the path, the file's bytes and the positions the read met.
// Lines are made when asked for, so keeping a description of a large database costs its bytes
// and eight bytes per line, never the text of its lines. A description made without its lines
// (see DescriptionCollector::setKeepLines) has only the path, the size and the error. Not
// changed once handed over; any thread may read it.
class DatabaseDescription
{
public:
    DatabaseDescription(QString path, QByteArray bytes, bool keepsLines);

    const QString &path() const { return path_; }
    // Whether the read kept the bytes and positions that the lines are made from.
    bool keepsLines() const { return keepsLines_; }
    qsizetype lineCount() const { return qsizetype(positions_.size()); }
    qint64 position(qsizetype line) const { return positions_.at(size_t(line)); }
    QByteArray lineUtf8(qsizetype line) const;
    QString line(qsizetype line) const;

    // The size of the file when the read reached its end; -1 when it stopped before.
    qint64 fileSize() const { return fileSize_; }
    // Why the read stopped; empty when it reached the end.
    const QString &error() const { return error_; }

    void addPosition(qint64 position) { positions_.push_back(position); }
    void finish(qint64 fileSize) { fileSize_ = fileSize; }
    void stop(const QString &error) { error_ = error; }

private:
    QString path_;
    QByteArray bytes_;
    std::vector<qint64> positions_;
    qint64 fileSize_ = -1;
    QString error_;
    bool keepsLines_ = true;
};

// Makes a description of every read its sink is given to and hands each one over when the read
// ends, at its end or where it stopped. A read that could not open its file gives none. While
// it keeps lines (the default) the sink asks the reader for the whole file, which the
// description keeps with the positions; otherwise a read costs the reader nothing but two
// calls. Lives on the thread that reads; not copyable, since the sink refers to it.
class DescriptionCollector
{
public:
    using Ended = std::function<void(std::shared_ptr<const DatabaseDescription> description)>;

    explicit DescriptionCollector(Ended ended);
    DescriptionCollector(const DescriptionCollector &) = delete;
    DescriptionCollector &operator=(const DescriptionCollector &) = delete;

    const DatabaseReadSink *sink() const { return &sink_; }
    // Whether later reads keep what their lines are made from.
    void setKeepLines(bool keep);
    bool keepsLines() const { return bool(sink_.contents); }

private:
    void end();

    Ended ended_;
    DatabaseReadSink sink_;
    QByteArray bytes_;
    std::shared_ptr<DatabaseDescription> current_;
};

} // namespace iTunesDB
