// The update run's two costs beside their floors:
// - CopyFileWithProgress on a 256 MB file against `cp` (then `sync` of the copy, the same flush
//   policy: the bytes on the disk before the run goes on) and `dd bs=128k conv=fsync`, all on the
//   disk of the build folder (or BRINDLE_BENCH_DIR).
// - The upload conversion of 20 short MP3 files against the same 20 LAME command lines run back
//   to back by a shell loop; the difference per file is the run's overhead.

#include "BenchSupport.h"
#include "LameUploadJob.h"

#include "converter/ConverterCommands.h"
#include "platform/DriveTable.h"
#include "transfer/ThreadConvertA.h"
#include "transfer/ThreadCopy.h"

#include <QDataStream>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// What one tool the benchmark runs may take at the most.
constexpr std::chrono::minutes kToolLimit{5};

constexpr qint64 kCopyBytes = 256LL * 1024 * 1024;
constexpr int kConvertFiles = 20;

QTemporaryDir &Work()
{
    static QTemporaryDir dir(BenchFolder() + QStringLiteral("/upload-bench-XXXXXX"));
    return dir;
}

QString Source()
{
    static const QString path = [] {
        const QString file = Work().filePath(QStringLiteral("source.bin"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 131 + (i >> 9));
        for (qint64 written = 0; written < kCopyBytes; written += block.size())
            out.write(block);
        return file;
    }();
    return path;
}

void Copied(benchmark::State &state)
{
    state.SetBytesProcessed(state.iterations() * kCopyBytes);
}

void BM_CopyFileWithProgress(benchmark::State &state)
{
    const QString source = Source();
    const QString target = Work().filePath(QStringLiteral("target.bin"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        const WorkerOutcome outcome = CopyFileWithProgress(source, target, nullptr, {});
        if (!outcome.done())
            state.SkipWithError(outcome.reason().toStdString().c_str());
    }
    Copied(state);
}

void BM_CpThenSync(benchmark::State &state)
{
    const QString source = Source();
    const QString target = Work().filePath(QStringLiteral("target.bin"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        if (!RunTool(QStringLiteral("cp"), {source, target}, kToolLimit) ||
            !RunTool(QStringLiteral("sync"), {target}, kToolLimit))
            state.SkipWithError("cp failed");
    }
    Copied(state);
}

void BM_Dd128kFsync(benchmark::State &state)
{
    const QString source = Source();
    const QString target = Work().filePath(QStringLiteral("target.bin"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        if (!RunTool(QStringLiteral("dd"),
                     {QStringLiteral("if=") + source, QStringLiteral("of=") + target, QStringLiteral("bs=128k"),
                      QStringLiteral("conv=fsync"), QStringLiteral("status=none")},
                     kToolLimit))
            state.SkipWithError("dd failed");
    }
    Copied(state);
}

// Twenty one-second MP3 files at 192 kbit/s, made once with lame.
struct ConversionSet
{
    QTemporaryDir card{Work().filePath(QStringLiteral("card-XXXXXX"))};
    QStringList files;
    ConversionSet()
    {
        DriveTable::Instance().setDrive(u'C', Work().path(), DriveType::Fixed);
        DriveTable::Instance().setDrive(u'E', card.path());
        const QString wav = Work().filePath(QStringLiteral("tone.wav"));
        QByteArray pcm;
        QDataStream out(&pcm, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        const quint32 frames = 44100;
        out.writeRawData("RIFF", 4);
        out << quint32(36 + frames * 4);
        out.writeRawData("WAVEfmt ", 8);
        out << quint32(16) << quint16(1) << quint16(2) << quint32(44100) << quint32(44100 * 4) << quint16(4)
            << quint16(16);
        out.writeRawData("data", 4);
        out << quint32(frames * 4);
        for (quint32 i = 0; i < frames; ++i) {
            const qint16 sample = qint16(9000 * std::sin(2 * M_PI * 440 * i / 44100.0));
            out << sample << sample;
        }
        QFile file(wav);
        file.open(QIODevice::WriteOnly);
        file.write(pcm);
        file.close();
        for (int i = 0; i < kConvertFiles; ++i) {
            const QString mp3 = Work().filePath(QStringLiteral("song%1.mp3").arg(i));
            RunTool(QStringLiteral("lame"),
                    {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("192"), wav, mp3}, kToolLimit);
            files << mp3;
        }
    }

    UploadJob job() const
    {
        // One file at a time, as the shell loop converts them.
        return LameUploadJob(files, 1, QStringLiteral("0:01"), QStringLiteral("192"));
    }
};

ConversionSet &Set()
{
    static ConversionSet set;
    return set;
}

void BM_ConvertForUpload20Files(benchmark::State &state)
{
    ConversionSet &set = Set();
    for (auto _ : state) {
        ThreadConvertA worker;
        QEventLoop loop;
        QObject::connect(&worker, &UploadWorker::finished, &loop, &QEventLoop::quit);
        worker.start(set.job());
        loop.exec();
        state.PauseTiming();
        for (const QString &name : QDir(set.card.path()).entryList(QDir::Files))
            QFile::remove(set.card.filePath(name));
        state.ResumeTiming();
    }
    // Seconds per file (shown with its SI prefix: 98m is 98 ms).
    state.counters["s_per_file"] = benchmark::Counter(double(kConvertFiles) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same LAME command lines (arguments as the run passes them), one after another in sh.
void BM_ShellLoopSameLame20Files(benchmark::State &state)
{
    ConversionSet &set = Set();
    QString script;
    EncoderSettings settings;
    for (const QString &file : set.files) {
        const EncoderCommand command =
            LameCommand(QStringLiteral("lame"),
                        FillLameEncode(settings, {QStringLiteral("Artist"), QStringLiteral("Title"), QString()}, file));
        script += QStringLiteral("lame");
        for (const QString &argument : command.arguments)
            script += QStringLiteral(" '") + argument + QLatin1Char('\'');
        script += QStringLiteral(" 2>/dev/null\n");
    }
    for (auto _ : state) {
        if (!RunTool(QStringLiteral("sh"), {QStringLiteral("-c"), script}, kToolLimit))
            state.SkipWithError("shell loop failed");
    }
    // Seconds per file (shown with its SI prefix: 98m is 98 ms).
    state.counters["s_per_file"] = benchmark::Counter(double(kConvertFiles) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_CopyFileWithProgress)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);
BENCHMARK(BM_CpThenSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);
BENCHMARK(BM_Dd128kFsync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);
BENCHMARK(BM_ConvertForUpload20Files)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7);
BENCHMARK(BM_ShellLoopSameLame20Files)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7);

} // namespace
