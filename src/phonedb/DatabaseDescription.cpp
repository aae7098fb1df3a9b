/*
 * Collects descriptions of database reads by wiring callbacks into a DatabaseReadSink. The
 * reader's contents call stores the file bytes, then started builds a description from those
 * bytes. Each record call adds that record's position. finished or stopped then records how the
 * read ended and hands the description to the Ended callback. Lines are made only when asked for,
 * from the kept bytes at those positions.
 */
#include "DatabaseDescription.h"

namespace iTunesDB {

DatabaseDescription::DatabaseDescription(QString path, QByteArray bytes, bool keepsLines)
    : path_(std::move(path))
    , bytes_(std::move(bytes))
    , keepsLines_(keepsLines)
{
}

QByteArray DatabaseDescription::lineUtf8(qsizetype line) const
{
    // positions_.at throws std::out_of_range for a line outside the read.
    return DescribePosition(bytes_, position(line));
}

QString DatabaseDescription::line(qsizetype line) const
{
    return QString::fromUtf8(lineUtf8(line));
}

DescriptionCollector::DescriptionCollector(Ended ended)
    : ended_(std::move(ended))
{
    setKeepLines(true);
    sink_.started = [this](const QString &path) {
        // The reader calls contents before scanning, so the bytes are here; exchange empties them
        // for the next read.
        current_ = std::make_shared<DatabaseDescription>(path, std::exchange(bytes_, {}), keepsLines());
    };
    sink_.finished = [this](qint64 fileSize) {
        if (current_)
            current_->finish(fileSize);
        end();
    };
    sink_.stopped = [this](const QString &error) {
        if (current_)
            current_->stop(error);
        end();
    };
}

void DescriptionCollector::setKeepLines(bool keep)
{
    if (!keep) {
        sink_.contents = nullptr;
        sink_.record = nullptr;
        return;
    }
    // keepsLines() tests contents, so these two callbacks are switched as one.
    sink_.contents = [this](const QByteArray &bytes) { bytes_ = bytes; };
    sink_.record = [this](const RecordView &record) {
        if (current_)
            current_->addPosition(record.position);
    };
}

void DescriptionCollector::end()
{
    // Exchanging clears current_, so each description is handed over at most once.
    if (std::shared_ptr<DatabaseDescription> done = std::exchange(current_, {}); done && ended_)
        ended_(std::move(done));
}

} // namespace iTunesDB
