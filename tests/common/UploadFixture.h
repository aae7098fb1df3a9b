#pragma once

#include "transfer/UploadJob.h"
#include "transfer/UploadWorker.h"

#include <QTemporaryDir>

#include <functional>

// A card, a work folder and a PC folder for the update run's tests: the card folder is drive E,
// the work folder drive C; music files are made at test time with the real lame and brindle-aacp.
class UploadFixture
{
public:
    UploadFixture();
    ~UploadFixture();

    bool valid() const { return card.isValid() && work.isValid() && pc.isValid(); }
    // The host path of a file in the upload folder (E:\mobile\audio\).
    QString uploaded(const QString &name) const;
    // The files of the upload folder, hidden ones included.
    QStringList uploadFolderFiles() const;
    // What conversions left in the work folder: its sub-folders and the work files (temp.*) in
    // it or below it, as paths relative to it.
    QStringList workLeftovers() const;
    // The host path of the first work file `name` (temp.mp3, ...) in the work folder or below
    // it; empty when there is none.
    QString workFile(const QString &name) const;

    // An MP3 (CBR at `kbps`) or M4A file of `seconds` in the PC folder; its host path.
    QString makeMp3(const QString &name, int kbps, double seconds = 1.0);
    QString makeM4a(const QString &name, double seconds = 1.0);
    // A file of `bytes` bytes in the PC folder.
    QString makeFile(const QString &name, qint64 bytes);

    // A row for the file at `path` as the workers see it; Size from the file.
    static UploadRow Row(TrackTable::RowId id, const QString &path, const QString &bitRate,
                         const QString &artist = QStringLiteral("Artist"),
                         const QString &title = QStringLiteral("Title"), const QString &time = QStringLiteral("0:01"));
    // A job for drive E and the default upload folder with the real programs, one conversion at
    // a time.
    static UploadJob Job(std::vector<UploadRow> rows);
    static ConverterPrograms Programs();

    // What one run of a worker sent, in order.
    struct Recorded
    {
        QStringList log;
        QList<RowEdit> edits;
        QList<FileFate> fates;
        QList<int> progress;
        int overallMaximum = 0;
        int overallPosition = 0;
        WorkerOutcome outcome = WorkerOutcome::Failed(QStringLiteral("did not finish"));
        int failedFiles = -1;
        // The edit of the row with `id`, or an edit with id 0.
        RowEdit edit(TrackTable::RowId id) const;
    };
    // Starts the worker on `job` and waits (with the event loop running) for its end.
    static Recorded RunWorker(UploadWorker &worker, UploadJob job, int timeoutMs = 120000);
    // Records what `worker` (a row worker with its rowEdited signal) sends while `start` starts
    // it, until its end.
    template <typename Worker>
    static Recorded Record(Worker &worker, const std::function<bool()> &start, int timeoutMs = 120000)
    {
        return RecordRun(
            worker,
            [&worker](QObject &context, Recorded &r) {
                QObject::connect(&worker, &Worker::rowEdited, &context, [&r](const RowEdit &e) { r.edits << e; });
            },
            start, timeoutMs);
    }
    static Recorded RecordRun(RowWorker &worker, const std::function<void(QObject &, Recorded &)> &connectEdits,
                              const std::function<bool()> &start, int timeoutMs);

    QTemporaryDir card;
    QTemporaryDir work;
    QTemporaryDir pc;
};
