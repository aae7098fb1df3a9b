#include "DbDescribeCommand.h"

#include "phonedb/DatabaseDescription.h"
#include "trackstore/TrackStore.h"

#include <memory>

namespace {

// The lines go out in blocks of about this many bytes.
constexpr qsizetype kBlockSize = 1 << 20;

bool WriteLines(const iTunesDB::DatabaseDescription &description, QIODevice &out)
{
    QByteArray block;
    block.reserve(kBlockSize + 4096);
    for (qsizetype i = 0; i < description.lineCount(); ++i) {
        block += description.lineUtf8(i);
        block += '\n';
        if (block.size() >= kBlockSize) {
            if (out.write(block) != block.size())
                return false;
            block.clear();
        }
    }
    return out.write(block) == block.size();
}

} // namespace

int RunDbDescribe(const QStringList &arguments, QIODevice &out, QTextStream &err)
{
    QString file;
    QString error;
    for (const QString &arg : arguments) {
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

    std::shared_ptr<const iTunesDB::DatabaseDescription> description;
    iTunesDB::DescriptionCollector collector([&](auto done) { description = std::move(done); });
    TrackStore store;
    const iTunesDB::DatabaseReadResult read = iTunesDB::ReadDatabase(file, store, u'E', collector.sink());
    if (read.ok() && !read.holdsDatabase) {
        err << "brindle-db: " << file << " holds no iTunesDB: no database header and no record" << Qt::endl;
        return 1;
    }
    if (description && !WriteLines(*description, out)) {
        err << "brindle-db: cannot write the lines: " << out.errorString() << Qt::endl;
        return 1;
    }
    if (!read.ok()) {
        err << "brindle-db: " << read.error << Qt::endl;
        return 1;
    }
    return 0;
}
