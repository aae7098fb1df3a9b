/*
 * Registers three temporary folders in the shared DriveTable: the card folder as drive E and the
 * work folder as drive C. The PC folder stays a plain host folder, and the audio files are made
 * there through AudioFixture. The constructor adds the drives and the destructor removes them, so
 * both fixtures and tests use the letters E and C of the one DriveTable instance. RunWorker and
 * Record both go through RecordRun, which ties every handler to a local object. That object
 * disconnects them before the collected Recorded is returned.
 */
#include "UploadFixture.h"

#include "AudioFixture.h"

#include "platform/DriveTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

UploadFixture::UploadFixture()
{
    // E maps to the card folder without a drive type given. C is the work folder, marked Fixed.
    DriveTable::Instance().setDrive(u'E', card.path());
    DriveTable::Instance().setDrive(u'C', work.path(), DriveType::Fixed);
    QDir().mkpath(card.filePath(QStringLiteral("mobile/audio")));
}

UploadFixture::~UploadFixture()
{
    DriveTable::Instance().removeDrive(u'E');
    DriveTable::Instance().removeDrive(u'C');
}

QString UploadFixture::uploaded(const QString &name) const
{
    return card.filePath(QStringLiteral("mobile/audio/") + name);
}

QStringList UploadFixture::uploadFolderFiles() const
{
    return QDir(card.filePath(QStringLiteral("mobile/audio")))
        .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList UploadFixture::workLeftovers() const
{
    QStringList left;
    QDirIterator it(work.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // Plain files other than temp.* are not counted. The match ignores case, so TEMP.WAV
        // counts.
        if (entry.isDir() || entry.fileName().startsWith(QLatin1String("temp."), Qt::CaseInsensitive))
            left << QDir(work.path()).relativeFilePath(entry.filePath());
    }
    left.sort();
    return left;
}

QString UploadFixture::workFile(const QString &name) const
{
    // `name` is used as a name filter, so wildcards match. The first file the iterator yields is
    // returned.
    QDirIterator it(work.path(), {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

QString UploadFixture::makeMp3(const QString &name, int kbps, double seconds)
{
    // The WAV is made in the work folder and removed once the MP3 exists. When a step fails, the
    // WAV stays and an empty path is returned.
    const QString wav = work.filePath(QStringLiteral("source.wav"));
    const QString mp3 = pc.filePath(name);
    // A name may hold sub-folders, as in Папка с песнями/x.mp3, so the parent folder is made
    // first.
    QDir().mkpath(QFileInfo(mp3).path());
    if (!AudioFixture::WriteWav(wav, seconds) ||
        !AudioFixture::MakeMp3(wav, mp3, {QStringLiteral("-b"), QString::number(kbps)}))
        return {};
    QFile::remove(wav);
    return mp3;
}

QString UploadFixture::makeM4a(const QString &name, double seconds)
{
    const QString wav = work.filePath(QStringLiteral("source.wav"));
    // No folder is made here, so `name` must lie in a folder that already exists below the PC
    // folder.
    const QString m4a = pc.filePath(name);
    if (!AudioFixture::WriteWav(wav, seconds) ||
        !AudioFixture::MakeM4a(wav, m4a, {QStringLiteral("-cbr"), QStringLiteral("96")}))
        return {};
    QFile::remove(wav);
    return m4a;
}

QString UploadFixture::makeFile(const QString &name, qint64 bytes)
{
    const QString path = pc.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A file that cannot be opened gives an empty path. A `bytes` of zero or less gives an empty
    // file.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The file is written in 65536-byte blocks of 'x', with the last block cut to what is left:
    // 100000 bytes give 65536, then 34464.
    QByteArray block(65536, 'x');
    for (qint64 left = bytes; left > 0; left -= block.size())
        file.write(block.constData(), std::min<qint64>(left, block.size()));
    return path;
}

UploadRow UploadFixture::Row(TrackTable::RowId id, const QString &path, const QString &bitRate, const QString &artist,
                             const QString &title, const QString &time)
{
    UploadRow row;
    row.id = id;
    row.fileName = path;
    row.artist = artist;
    row.title = title;
    row.album = QStringLiteral("Album");
    row.time = time;
    // Size is read from the file at this moment, so the row must be made after the file exists. A
    // missing file gives "0".
    row.size = QString::number(QFileInfo(path).size());
    row.bitRate = bitRate;
    return row;
}

ConverterPrograms UploadFixture::Programs()
{
    // lame is given by name. The two brindle tools come from AudioFixture::Tool.
    return {QStringLiteral("lame"), AudioFixture::Tool(QStringLiteral("brindle-aacd")),
            AudioFixture::Tool(QStringLiteral("brindle-aacp")), kFfmpegProgram};
}

UploadJob UploadFixture::Job(std::vector<UploadRow> rows)
{
    UploadJob job;
    job.rows = std::move(rows);
    // E is the letter that the constructor gave to the card folder.
    job.settings.phoneDrive = u'E';
    job.settings.uploadPath = QStringLiteral("\\mobile\\audio\\");
    job.settings.rename = false;
    job.settings.programs = Programs();
    // The aacd path from programs is also copied into aacInfo.
    job.settings.aacInfo.aacd = job.settings.programs.aacd;
    // One file at a time, so that the log follows the rows; tests of conversions side by side
    // say how many run at once.
    job.settings.parallelConversions = 1;
    return job;
}

RowEdit UploadFixture::Recorded::edit(TrackTable::RowId id) const
{
    // The first edit with the id is returned. When none matches, a default RowEdit comes back.
    for (const RowEdit &e : edits) {
        if (e.id == id)
            return e;
    }
    return {};
}

UploadFixture::Recorded UploadFixture::RunWorker(UploadWorker &worker, UploadJob job, int timeoutMs)
{
    return RecordRun(
        worker,
        [&worker](QObject &context, Recorded &r) {
            QObject::connect(&worker, &UploadWorker::rowEdited, &context, [&r](const RowEdit &e) { r.edits << e; });
            QObject::connect(&worker, &UploadWorker::fileSettled, &context,
                             [&r](const FileFate &fate) { r.fates << fate; });
        },
        [&worker, &job] { return worker.start(std::move(job)); }, timeoutMs);
}

UploadFixture::Recorded UploadFixture::RecordRun(RowWorker &worker,
                                                 const std::function<void(QObject &, Recorded &)> &connectEdits,
                                                 const std::function<bool()> &start, int timeoutMs)
{
    Recorded r;
    // Handlers are tied to this object so that they are disconnected when it goes out of scope,
    // before `r`, which they capture by reference, is gone.
    QObject context;
    QObject::connect(&worker, &RowWorker::logLine, &context, [&r](const QString &line) { r.log << line; });
    connectEdits(context, r);
    QObject::connect(&worker, &RowWorker::fileProgress, &context, [&r](int p) { r.progress << p; });
    // Both values add up over every emission rather than keeping only the last one.
    QObject::connect(&worker, &RowWorker::overallStep, &context, [&r](int max, int pos) {
        r.overallMaximum += max;
        r.overallPosition += pos;
    });
    QObject::connect(&worker, &RowWorker::finished, &context, [&r](const WorkerOutcome &outcome, int failed) {
        r.outcome = outcome;
        r.failedFiles = failed;
    });
    // The spy exists before start. Its wait runs the event loop, so signals queued from the worker
    // thread reach the handlers.
    QSignalSpy finished(&worker, &RowWorker::finished);
    // A refused start returns what was caught so far, with outcome "did not finish" and
    // failedFiles -1 unless finished came.
    if (!start())
        return r;
    // A timeout is not reported. The outcome then keeps its default unless finished arrived.
    finished.wait(timeoutMs);
    return r;
}
