/*
 * Keeps the media library on disk as eight files, one per column. FileNames and Columns are paired
 * by index, so file db i holds column i. Load first finishes any interrupted save, then reads each
 * file into a one-column table to split it into lines, pads the short columns to the longest and
 * sets the columns of `media`. Save joins each column with CR LF and gives all eight buffers to
 * AtomicFile::WriteAll at once.
 */
#include "trackstore/MediaLibraryFiles.h"

#include "i18n/MessageTexts.h"
#include "platform/AtomicFile.h"
#include "platform/TextCleaning.h"
#include "trackstore/TrackTable.h"

#include <QFile>

#include <algorithm>

namespace MediaLibraryFiles {

namespace {

// The value that stands for a missing one in each column.
QString FillValue(const QString &column)
{
    using namespace TrackColumn;
    // Time fills with "0:0", Size, BitRate and UID with "0", and every other column with empty
    // text.
    if (column == Time)
        return QStringLiteral("0:0");
    if (column == Size || column == BitRate || column == UID)
        return QStringLiteral("0");
    return {};
}

} // namespace

QStringList FileNames()
{
    QStringList names;
    for (int i = 0; i < 8; ++i)
        names << QStringLiteral("MediaDB.db%1").arg(i);
    return names;
}

QStringList Columns()
{
    using namespace TrackColumn;
    return {Artist, Title, Album, Size, Time, BitRate, UID, FileName};
}

QString RepairedText()
{
    return Msg(u"library_repaired");
}

LoadResult Load(TrackTable &media, const QString &folder)
{
    const QStringList names = FileNames();
    const QStringList columns = Columns();
    LoadResult result;
    QList<QStringList> values;
    int present = 0;
    QStringList unreadable;
    // A save that was killed while it replaced the files is finished first, so the files are
    // all of one save.
    QStringList paths;
    for (const QString &name : names)
        paths << folder + name;
    // A failed completion is reported like an unreadable file, which makes the result unreadable,
    // but reading still goes on.
    if (QString error; !AtomicFile::CompleteWriteAll(paths, &error))
        unreadable << error;
    for (const QString &name : names) {
        QFile file(folder + name);
        // Splitting goes through a one-column table, so a missing file enters `values` as a list
        // with no lines and is padded below.
        TrackTable column({QStringLiteral("Lines")});
        if (file.exists()) {
            if (file.open(QIODevice::ReadOnly)) {
                ++present;
                column.setColumnText(u"Lines", QString::fromUtf8(file.readAll()));
            } else {
                unreadable << file.fileName() + QLatin1String(": ") + file.errorString();
            }
        }
        // One list is added per file, present or not, so values[i] stays aligned with columns[i].
        values << column.column(u"Lines");
    }
    // An unreadable file or a failed completion stops this early return, so such a library is
    // loaded and flagged instead of cleared.
    if (present == 0 && unreadable.isEmpty()) {
        for (const QString &column : columns)
            media.clearColumn(column);
        return result;
    }
    result.loaded = true;

    // If every column has 10 lines but UID has 8, UID gets two "0" lines and repaired is set.
    qsizetype rows = 0;
    for (const QStringList &list : values)
        rows = std::max(rows, list.size());
    for (int i = 0; i < columns.size(); ++i) {
        QStringList &list = values[i];
        if (list.size() < rows) {
            result.repaired = true;
            const QString fill = FillValue(columns.at(i));
            while (list.size() < rows)
                list << fill;
        }
    }
    for (int i = 0; i < columns.size(); ++i)
        media.setColumn(columns.at(i), values.at(i));

    // When both apply, the unreadable message wins over the repair notice.
    result.unreadable = !unreadable.isEmpty();
    if (result.unreadable)
        result.message = MsgWith(u"library_unreadable", unreadable.join(u'\n'));
    else if (result.repaired)
        result.message = RepairedText();
    return result;
}

bool Save(const TrackTable &media, const QString &folder, QString *error)
{
    const QStringList names = FileNames();
    const QStringList columns = Columns();
    QList<QPair<QString, QByteArray>> files;
    for (int i = 0; i < names.size(); ++i) {
        QString text;
        for (const QString &value : media.column(columns.at(i))) {
            // SingleLine keeps each value on one line, so line k of every file stays row k.
            text += TextCleaning::SingleLine(value);
            text += QLatin1String("\r\n");
        }
        files.append({folder + names.at(i), text.toUtf8()});
    }
    // All eight buffers are built in memory before any file is written.
    return AtomicFile::WriteAll(files, error);
}

} // namespace MediaLibraryFiles
