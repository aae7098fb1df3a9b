/*
 * Tracks settled files against a clock started by restart. The remaining time is extrapolated
 * linearly from the elapsed time per file and turned into localized text.
 */
#include "RunEstimate.h"

#include "i18n/MessageTexts.h"

#include <algorithm>

RunEstimate::RunEstimate(int files)
{
    restart(files);
}

void RunEstimate::restart(int files)
{
    files_ = files;
    done_ = 0;
    clock_.start();
}

qint64 RunEstimate::secondsLeft() const
{
    if (done_ <= 0)
        return -1;
    // Rounded up: a run that says "0 s" while it works would look stuck.
    const qint64 left = clock_.elapsed() * filesLeft() / done_;
    return (left + 999) / 1000;
}

QString RunEstimate::text() const
{
    const QString files = MsgCount(u"run_files_left", filesLeft(), {QString::number(filesLeft())});
    const qint64 seconds = secondsLeft();
    // Once no files are left, no time is shown, even if a pace is known.
    if (seconds < 0 || filesLeft() == 0)
        return files;
    return MsgWith(u"run_time_left", {files, DurationText(seconds)});
}

QString RunEstimate::DurationText(qint64 seconds)
{
    if (seconds < 60)
        return MsgWith(u"duration_seconds", QString::number(std::max<qint64>(seconds, 0)));
    // Minutes are rounded up: 61 s gives 2 min.
    const qint64 minutes = (seconds + 59) / 60;
    if (minutes < 60)
        return MsgWith(u"duration_minutes", QString::number(minutes));
    // For example, 125 minutes gives "2" and "05".
    return MsgWith(u"duration_hours",
                   {QString::number(minutes / 60), QString::number(minutes % 60).rightJustified(2, u'0')});
}
