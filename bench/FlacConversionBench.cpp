// The upload conversion worker on 8 FLAC files of 30 s, converted to 128 kbit/s MP3 files on the
// way to the card (ffmpeg decodes each to the WAV work file, lame encodes it), as many at once as
// ParallelConversions allows (the default: one per core); beside it the yardstick: the same two
// command lines per file (ffmpeg to a WAV file, then lame), run by sh, as many files at once. The
// files and the work folder are on the disk of the build folder (or BRINDLE_BENCH_DIR).

#include "BenchSupport.h"
#include "LameUploadJob.h"

#include "converter/ConverterCommands.h"
#include "converter/EncoderTemplates.h"
#include "platform/DriveTable.h"
#include "transfer/ThreadConvertA.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 8;
constexpr int kSeconds = 30;
constexpr std::chrono::minutes kToolLimit{10};

// The 8 FLAC files, made once with ffmpeg (a tone of its own each); drive C is the work folder,
// E the card.
struct FlacSet
{
    QTemporaryDir work{BenchFolder() + QStringLiteral("/flac-bench-XXXXXX")};
    QTemporaryDir card{BenchFolder() + QStringLiteral("/flac-card-XXXXXX")};
    QStringList files;

    FlacSet()
    {
        DriveTable::Instance().setDrive(u'C', work.path(), DriveType::Fixed);
        DriveTable::Instance().setDrive(u'E', card.path());
        for (int i = 0; i < kFiles; ++i) {
            const QString flac = work.filePath(QStringLiteral("song%1.flac").arg(i));
            const QString tone = QStringLiteral("sine=frequency=%1:duration=%2").arg(220 + 55 * i).arg(kSeconds);
            if (RunTool(QStringLiteral("ffmpeg"),
                        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                         QStringLiteral("lavfi"), QStringLiteral("-i"), tone, QStringLiteral("-ac"),
                         QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("flac"), flac},
                        kToolLimit))
                files << flac;
        }
    }

    void clearCard() const
    {
        for (const QString &name : QDir(card.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(card.filePath(name));
    }
};

FlacSet &Flacs()
{
    static FlacSet set;
    return set;
}

void PerFile(benchmark::State &state)
{
    state.counters["s_per_file"] = benchmark::Counter(double(kFiles) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["at_once"] = QThread::idealThreadCount();
}

void BM_ConvertFlacForUpload8Files(benchmark::State &state)
{
    FlacSet &set = Flacs();
    if (set.files.size() != kFiles) {
        state.SkipWithError("the FLAC files could not be made (is ffmpeg on the PATH?)");
        return;
    }
    int failed = 0;
    for (auto _ : state) {
        ThreadConvertA worker;
        QEventLoop loop;
        QObject::connect(&worker, &UploadWorker::finished, &loop, [&](const WorkerOutcome &, int failedFiles) {
            failed += failedFiles;
            loop.quit();
        });
        worker.start(LameUploadJob(set.files, 0, QStringLiteral("0:30"), QStringLiteral("900")));
        loop.exec();
        state.PauseTiming();
        set.clearCard();
        state.ResumeTiming();
    }
    if (failed > 0)
        state.SkipWithError("files failed to convert");
    PerFile(state);
}

// The yardstick: per file, ffmpeg to a WAV file and then the run's own lame command line, as
// many files at once as the run converts (xargs -P).
void BM_FfmpegThenLame8Files(benchmark::State &state)
{
    FlacSet &set = Flacs();
    QStringList scripts;
    const EncoderSettings settings;
    for (int i = 0; i < set.files.size(); ++i) {
        const QString wav = set.work.filePath(QStringLiteral("yard-%1.wav").arg(i));
        const QString mp3 = set.work.filePath(QStringLiteral("yard-%1.mp3").arg(i));
        EncoderCommand lame =
            LameCommand(QStringLiteral("lame"),
                        FillLameEncode(settings, {QStringLiteral("Artist"), QStringLiteral("Title"), QString()}, wav));
        lame.arguments.last() = mp3;
        QString line = QStringLiteral("rm -f '%2'; ffmpeg -nostdin -v error -y -i '%1' -ac 2 -ar 44100 -c:a pcm_s16le "
                                      "-f wav '%3' && lame")
                           .arg(set.files.at(i), mp3, wav);
        for (const QString &argument : std::as_const(lame.arguments))
            line += QStringLiteral(" '") + argument + QLatin1Char('\'');
        const QString script = set.work.filePath(QStringLiteral("yard-%1.sh").arg(i));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(line.toUtf8() + " 2>/dev/null\n") < 0) {
            state.SkipWithError("the line scripts could not be written");
            return;
        }
        scripts << QLatin1Char('\'') + script + QLatin1Char('\'');
    }
    const QString run = QStringLiteral("printf '%s\\n' %1 | xargs -P %2 -n 1 sh")
                            .arg(scripts.join(u' '))
                            .arg(QThread::idealThreadCount());
    for (auto _ : state) {
        if (!RunTool(QStringLiteral("sh"), {QStringLiteral("-c"), run}, kToolLimit))
            state.SkipWithError("the yardstick failed");
    }
    PerFile(state);
}

BENCHMARK(BM_ConvertFlacForUpload8Files)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_FfmpegThenLame8Files)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace
