// The upload conversion worker on 8 MP3 files of 30 s at 320 kbit/s, converted to 128 kbit/s:
// one file at a time (ParallelConversions=1), as many at once as the machine has cores (the
// default, 0), and the same 8 LAME command lines run by sh one after another and, as the
// machine's own yardstick for the default, as many at once as it has cores. The
// files and the work folder are on the disk of the build folder (or BRINDLE_BENCH_DIR).

#include "BenchSupport.h"
#include "LameUploadJob.h"

#include "platform/DriveTable.h"
#include "platform/EncoderCommand.h"
#include "transfer/ThreadConvertA.h"

#include <QDataStream>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

namespace {

// What one tool the benchmark runs may take at the most.
constexpr std::chrono::minutes kToolLimit{10};

constexpr int kFiles = 8;
constexpr int kSeconds = 30;

// 30 s of a stereo tone with a slow sweep (so that no two seconds encode alike), as a WAV file.
bool WriteSweep(const QString &path, int seconds, double baseHz)
{
    const quint32 frames = quint32(44100 * seconds);
    QByteArray pcm;
    QDataStream out(&pcm, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + frames * 4);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(2) << quint32(44100) << quint32(44100 * 4) << quint16(4) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(frames * 4);
    double phase = 0;
    for (quint32 i = 0; i < frames; ++i) {
        const double hz = baseHz * (1.0 + 0.5 * std::sin(2 * M_PI * i / (44100.0 * 7)));
        phase += 2 * M_PI * hz / 44100.0;
        const qint16 left = qint16(9000 * std::sin(phase));
        const qint16 right = qint16(7000 * std::sin(phase * 1.5));
        out << left << right;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pcm) == pcm.size();
}

// The 8 source files, made once with lame at 320 kbit/s; drive C is the work folder, E the card.
struct SourceSet
{
    QTemporaryDir work{BenchFolder() + QStringLiteral("/parallel-bench-XXXXXX")};
    QTemporaryDir card{BenchFolder() + QStringLiteral("/parallel-card-XXXXXX")};
    QStringList files;

    SourceSet()
    {
        DriveTable::Instance().setDrive(u'C', work.path(), DriveType::Fixed);
        DriveTable::Instance().setDrive(u'E', card.path());
        const QString wav = work.filePath(QStringLiteral("sweep.wav"));
        for (int i = 0; i < kFiles; ++i) {
            const QString mp3 = work.filePath(QStringLiteral("song%1.mp3").arg(i));
            if (WriteSweep(wav, kSeconds, 220.0 + 55.0 * i) &&
                RunTool(QStringLiteral("lame"),
                        {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("320"), wav, mp3}, kToolLimit))
                files << mp3;
        }
        QFile::remove(wav);
    }

    UploadJob job(int parallel) const
    {
        return LameUploadJob(files, parallel, QStringLiteral("0:30"), QStringLiteral("320"));
    }

    void clearCard() const
    {
        for (const QString &name : QDir(card.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(card.filePath(name));
    }
};

SourceSet &Sources()
{
    static SourceSet set;
    return set;
}

void PerFile(benchmark::State &state)
{
    // Seconds per file (shown with its SI prefix: 98m is 98 ms).
    state.counters["s_per_file"] = benchmark::Counter(double(kFiles) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cores"] = QThread::idealThreadCount();
}

// range(0) is ParallelConversions: 1 one at a time, 0 the default (one per core).
void BM_ConvertForUpload8Files(benchmark::State &state)
{
    SourceSet &set = Sources();
    if (set.files.size() != kFiles) {
        state.SkipWithError("the source files could not be made (is lame on the PATH?)");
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
        worker.start(set.job(int(state.range(0))));
        loop.exec();
        state.PauseTiming();
        set.clearCard();
        state.ResumeTiming();
    }
    if (failed > 0)
        state.SkipWithError("files failed to convert");
    PerFile(state);
}

// The LAME command line of each source, as the run passes it, quoted for sh; the output goes to
// `output` (the run's own is C:\temp.mp3), removed first as the run removes its work files.
QStringList ShellLines(const SourceSet &set, const std::function<QString(int)> &output)
{
    QStringList lines;
    const EncoderSettings settings;
    for (int i = 0; i < set.files.size(); ++i) {
        EncoderCommand command = LameCommand(
            QStringLiteral("lame"),
            FillLameEncode(settings, {QStringLiteral("Artist"), QStringLiteral("Title"), QString()}, set.files.at(i)));
        command.arguments.last() = output(i);
        QString line = QStringLiteral("rm -f '%1'; lame").arg(output(i));
        for (const QString &argument : std::as_const(command.arguments))
            line += QStringLiteral(" '") + argument + QLatin1Char('\'');
        lines << line + QStringLiteral(" 2>/dev/null");
    }
    return lines;
}

// The same LAME command lines, one after another in sh.
void BM_ShellLoopSameLame8Files(benchmark::State &state)
{
    SourceSet &set = Sources();
    const QString output = set.work.filePath(QStringLiteral("temp.mp3"));
    const QString script = ShellLines(set, [&](int) { return output; }).join(u'\n');
    for (auto _ : state) {
        if (!RunTool(QStringLiteral("sh"), {QStringLiteral("-c"), script}, kToolLimit))
            state.SkipWithError("shell loop failed");
    }
    PerFile(state);
}

// The machine's own yardstick for the default: the same lines, as many at once as there are
// cores, each with an output of its own (xargs -P).
void BM_ShellParallelSameLame8Files(benchmark::State &state)
{
    SourceSet &set = Sources();
    const QStringList lines =
        ShellLines(set, [&](int i) { return set.work.filePath(QStringLiteral("shell-%1.mp3").arg(i)); });
    QStringList scripts;
    for (int i = 0; i < lines.size(); ++i) {
        const QString script = set.work.filePath(QStringLiteral("line-%1.sh").arg(i));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(lines.at(i).toUtf8() + '\n') < 0) {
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
            state.SkipWithError("parallel shell run failed");
    }
    PerFile(state);
}

BENCHMARK(BM_ConvertForUpload8Files)
    ->ArgName("parallel")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_ShellLoopSameLame8Files)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ShellParallelSameLame8Files)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace
