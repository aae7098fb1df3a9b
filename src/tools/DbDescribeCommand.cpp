/*
 * Implements brindle-db describe. After its arguments are parsed, iTunesDB::ReadDatabase reads the
 * file into a scratch TrackStore while a sink hands each record to LineWriter, which buffers
 * description lines and writes them to the device in blocks. A file that holds no database gets an
 * error and no lines. Otherwise the remaining lines are flushed before any read error is reported,
 * so a damaged file still shows its lines up to the damage.
 */
#include "DbDescribeCommand.h"

#include "phonedb/DatabaseDescription.h"
#include "trackstore/TrackStore.h"

namespace {

const char kDescribeUsage[] =
    "usage: brindle-db describe FILE\n"
    "\n"
    "  Prints the diagnostic description of the iTunesDB FILE, as \"Tools\" -> \"Parse iTunesDB\" shows\n"
    "  it, UTF-8 with LF line ends: one line per record position, the position, a tab, the record's\n"
    "  tag, a tab and its labelled fields. A damaged file gets its lines up to the damaged record,\n"
    "  whose line says so.\n"
    "\n"
    "  Exit status: 0 described; 1 the command line is wrong, or FILE cannot be read, holds no\n"
    "  database or is damaged.\n";

// The lines go out in blocks of about this many bytes.
constexpr qsizetype kBlockSize = 1 << 20;

// Writes each line while the reader meets its record, from the bytes the reader holds then, so
// the file is read once in blocks. Lines wait in the block until the file has shown a record,
// so a file that holds no database prints nothing.
class LineWriter
{
public:
    explicit LineWriter(QIODevice &out)
        : out_(out)
    {
        // The extra 128 KiB leaves room for the line that pushes a block past kBlockSize before it
        // is flushed.
        block_.reserve(size_t(kBlockSize) + (1 << 17));
    }

    void add(const iTunesDB::RecordView &record)
    {
        iTunesDB::AppendRecordLine(block_, record);
        block_ += '\n';
        // Once a known tag has been seen it stays seen.
        sawRecord_ = sawRecord_ || IsKnown(record.bytes);
        // Until a known record appears, the block grows without limit and is never flushed from
        // here.
        if (qsizetype(block_.size()) >= kBlockSize && sawRecord_)
            flush();
    }

    bool flush()
    {
        // After one failed or short write, nothing more is written, but the block is still
        // cleared.
        if (!failed_ && !block_.empty())
            failed_ = out_.write(block_.data(), qint64(block_.size())) != qint64(block_.size());
        block_.clear();
        return !failed_;
    }

    bool failed() const { return failed_; }

private:
    static bool IsKnown(QByteArrayView bytes)
    {
        static const QByteArrayView kTags[] = {"dbhm", "dshm", "tlhm", "tihm", "dohm", "plhm", "pyhm", "pihm"};
        for (const QByteArrayView tag : kTags) {
            // Looks only at the first four bytes of the record.
            if (bytes.first(4) == tag)
                return true;
        }
        return false;
    }

    QIODevice &out_;
    std::string block_;
    bool sawRecord_ = false;
    bool failed_ = false;
};

} // namespace

int RunDbDescribe(const QStringList &arguments, QIODevice &out, QTextStream &err)
{
    QString file;
    QString error;
    for (const QString &arg : arguments) {
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out.write(kDescribeUsage);
            return 0;
        }
        // The first argument without a leading dash is the file. Any later one, or any dash-led
        // argument, is an error, and the last such message is the one reported.
        if (file.isEmpty() && !arg.startsWith(u'-'))
            file = arg;
        else
            error = QStringLiteral("unexpected argument %1").arg(arg);
    }
    if (error.isEmpty() && file.isEmpty())
        error = QStringLiteral("describe wants the database file");
    if (!error.isEmpty()) {
        err << "brindle-db: " << error << Qt::endl;
        return 1;
    }

    LineWriter lines(out);
    iTunesDB::DatabaseReadSink sink;
    sink.record = [&lines](const iTunesDB::RecordView &record) { lines.add(record); };
    TrackStore store;
    // The drive letter 'E' and the filled store serve only the reading; the store is discarded
    // afterwards.
    const iTunesDB::DatabaseReadResult read = iTunesDB::ReadDatabase(file, store, u'E', &sink);
    // Returns before the flush, so the buffered lines are never printed.
    if (read.ok() && !read.holdsDatabase) {
        err << "brindle-db: " << file << " holds no iTunesDB: no database header and no record" << Qt::endl;
        return 1;
    }
    if (!lines.flush()) {
        err << "brindle-db: cannot write the lines: " << out.errorString() << Qt::endl;
        return 1;
    }
    // Checked after the flush, so the lines read before the damage are already out when the error
    // is printed.
    if (!read.ok()) {
        err << "brindle-db: " << read.error << Qt::endl;
        return 1;
    }
    return 0;
}
