#pragma once

#include "transfer/UploadJob.h"

#include <QFile>
#include <QStringList>

// An update's job that converts each of `files` with lame into the root of drive E (no renaming),
// `parallel` at once, each row with the given play time and bit rate.
inline UploadJob LameUploadJob(const QStringList &files, int parallel, const QString &time, const QString &bitRate)
{
    UploadJob job;
    job.settings.phoneDrive = u'E';
    job.settings.uploadPath = QStringLiteral("\\");
    job.settings.rename = false;
    job.settings.programs = {QStringLiteral("lame"), QString(), QString(), kFfmpegProgram};
    job.settings.parallelConversions = parallel;
    TrackTable::RowId id = 1;
    for (const QString &file : files) {
        UploadRow row;
        row.id = id++;
        row.fileName = file;
        row.artist = QStringLiteral("Artist");
        row.title = QStringLiteral("Title");
        row.time = time;
        row.size = QString::number(QFile(file).size());
        row.bitRate = bitRate;
        job.rows.push_back(row);
    }
    return job;
}
