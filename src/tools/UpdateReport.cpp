/*
 * Formats the output of an update run: each settled file becomes one tab-separated line on the
 * output stream, while counters collect placed, converted and failed files and bytes for the
 * closing summary line with elapsed seconds. When a progress stream exists, a single progress line
 * on it is erased before every output line and redrawn after each fate or tick, so it always stays
 * last on the terminal. The static printers write the same line format without an instance, for
 * files left out before the run and for the plan of a dry run. Every write is flushed at once.
 */
#include "UpdateReport.h"

#include "i18n/MessageTexts.h"

namespace {

// A field of a line: tabs and line breaks inside a path or reason would split it.
QString Field(QString text)
{
    // A source "a\tb" comes out as "a b", so every line keeps exactly five fields.
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

void Write(FILE *file, const QString &text)
{
    // Flushing after each write keeps the output lines and the progress redraws in the order they
    // were made, and a reader on a pipe gets each line as soon as it is written.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    std::fflush(file);
}

// Failed leaves the switch to share the final return, which also answers for any value no case
// names.
QString ActionWord(FileFate::Action action)
{
    switch (action) {
    case FileFate::Action::Copied:
        return QStringLiteral("copied");
    case FileFate::Action::Converted:
        return QStringLiteral("converted");
    case FileFate::Action::Present:
        return QStringLiteral("present");
    case FileFate::Action::Skipped:
        return QStringLiteral("skipped");
    case FileFate::Action::Failed:
        break;
    }
    return QStringLiteral("failed");
}

QString PlanWord(UpdatePlan::File::Action action)
{
    switch (action) {
    case UpdatePlan::File::Action::Copy:
        return QStringLiteral("copy");
    case UpdatePlan::File::Action::Convert:
        return QStringLiteral("convert");
    case UpdatePlan::File::Action::Present:
        return QStringLiteral("present");
    case UpdatePlan::File::Action::DoesNotFit:
        break;
    }
    return QStringLiteral("does-not-fit");
}

// The fields are the action word, source, card path, the byte count in decimal and the reason.
// Only the three free texts pass through Field, since the action words and the number hold no tab
// or line break.
QString Line(const QString &action, const QString &source, const QString &cardPath, qint64 bytes, const QString &reason)
{
    return QStringList{action, Field(source), Field(cardPath), QString::number(bytes), Field(reason)}.join(u'\t') +
           u'\n';
}

} // namespace

// estimate_ starts from the same file count, and clock_ starts here, so summary's seconds cover
// the whole life of the report.
UpdateReport::UpdateReport(FILE *out, FILE *progress, int files)
    : out_(out)
    , progress_(progress)
    , files_(files)
    , estimate_(files)
{
    clock_.start();
}

void UpdateReport::fileSettled(const FileFate &fate)
{
    ++done_;
    estimate_.fileDone();
    // Converted falls through into Copied, so a converted file counts in converted_, placed_ and
    // bytes_. Present counts as placed without bytes, and Skipped changes only done_. For example,
    // Converted 300, Copied 200, Present and Failed give placed=3, converted=1, failed=1,
    // bytes=500.
    switch (fate.action) {
    case FileFate::Action::Converted:
        ++converted_;
        [[fallthrough]];
    case FileFate::Action::Copied:
        ++placed_;
        bytes_ += fate.bytes;
        break;
    case FileFate::Action::Present:
        ++placed_;
        break;
    case FileFate::Action::Skipped:
        break;
    case FileFate::Action::Failed:
        ++failed_;
        break;
    }
    // line() erases the progress line before writing, and the redraw after it puts the progress
    // back below the new line.
    line(ActionWord(fate.action), fate.source, fate.cardPath, fate.bytes, fate.reason);
    drawProgress();
}

void UpdateReport::summary()
{
    clearProgress();
    // Milliseconds become seconds with one decimal, so 12345 ms is printed as 12.3.
    Write(out_, QStringLiteral("summary\tplaced=%1\tconverted=%2\tfailed=%3\tbytes=%4\tseconds=%5\n")
                    .arg(placed_)
                    .arg(converted_)
                    .arg(failed_)
                    .arg(bytes_)
                    .arg(double(clock_.elapsed()) / 1000.0, 0, 'f', 1));
}

void UpdateReport::PrintLeftOut(FILE *out, const QString &source, const QString &reason)
{
    Write(out, Line(ActionWord(FileFate::Action::Skipped), source, {}, 0, reason));
}

void UpdateReport::PrintPlan(FILE *out, const UpdatePlan &plan)
{
    // Each count sits at the enum's integer value, and the summary reads it back through the same
    // casts.
    int counts[4] = {0, 0, 0, 0};
    for (const UpdatePlan::File &file : plan.files) {
        ++counts[int(file.action)];
        Write(out, Line(PlanWord(file.action), file.source, file.cardPath, file.bytes, file.reason));
    }
    Write(out, QStringLiteral("summary\tcopy=%1\tconvert=%2\tpresent=%3\tdoes-not-fit=%4\tneeded=%5\tfree=%6\n")
                   .arg(counts[int(UpdatePlan::File::Action::Copy)])
                   .arg(counts[int(UpdatePlan::File::Action::Convert)])
                   .arg(counts[int(UpdatePlan::File::Action::Present)])
                   .arg(counts[int(UpdatePlan::File::Action::DoesNotFit)])
                   .arg(plan.neededBytes)
                   .arg(plan.freeBytes));
}

void UpdateReport::line(const QString &action, const QString &source, const QString &cardPath, qint64 bytes,
                        const QString &reason)
{
    clearProgress();
    Write(out_, Line(action, source, cardPath, bytes, reason));
}

void UpdateReport::drawProgress()
{
    // A null progress_ makes both the draw and the clear do nothing, so a pipe gets only the lines
    // on out_.
    if (!progress_)
        return;
    // The files and the time left, from the pace so far.
    const QString text = MsgWith(u"db_update_progress", {QString::number(done_), QString::number(files_),
                                                         QString::number(bytes_ / 1024), estimate_.text()});
    // "\r" returns to the start of the row and ESC [K erases to its end, so a shorter text leaves
    // no tail of the last one. With no newline, the next draw overwrites it. Bytes appear in whole
    // KiB, so 5000 bytes shows as 4.
    Write(progress_, QStringLiteral("\r\033[K") + text);
}

void UpdateReport::clearProgress()
{
    // The erase leaves the cursor at column 0, so the next output line starts on a clean row.
    if (progress_)
        Write(progress_, QStringLiteral("\r\033[K"));
}
