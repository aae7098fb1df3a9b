// 8 FLAC files of 30 s converted to MP3 at the default 128 kbit/s on the way to an empty card,
// beside their yardstick: the same two command lines per file (ffmpeg decoding to a WAV file,
// then lame with the run's own options) run by sh, as many files at once as ParallelConversions
// allows (xargs -P). Measured twice: brindle-db update from its start to its exit (scan, intake,
// conversions, database), and the update's conversion worker alone. range(0) is
// ParallelConversions: 1 one file at a time, 0 the default (one per core). Ours and the yardstick
// run in each iteration, one after the other, so that both meet the same load on a shared
// machine; the time is ours, the counters give both and their ratio. The files are on the disk of
// the build folder (or BRINDLE_BENCH_DIR).

#include "BenchSupport.h"
#include "LameUploadJob.h"

#include "converter/ConverterCommands.h"
#include "converter/EncoderTemplates.h"
#include "platform/DriveTable.h"
#include "transfer/ThreadConvertA.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

// What one tool the benchmark runs may take at the most.
constexpr std::chrono::minutes kToolLimit{10};

constexpr int kFiles = 8;
constexpr int kSeconds = 30;

// Quotes `text` for sh.
QString Quoted(const QString &text)
{
    QString inner = text;
    return QLatin1Char('\'') + inner.replace(QLatin1String("'"), QLatin1String("'\\''")) + QLatin1Char('\'');
}

// The 8 FLAC sources, made once with ffmpeg (a stereo tone of its own pitch each, tagged), and the
// settings file of each ParallelConversions value.
struct FlacSet
{
    QTemporaryDir work{BenchFolder() + QStringLiteral("/convert-on-sync-XXXXXX")};
    QString folder = work.filePath(QStringLiteral("flac"));
    QStringList files;
    int cards = 0;

    FlacSet()
    {
        QDir().mkpath(folder);
        for (int i = 0; i < kFiles; ++i) {
            const QString flac = folder + QStringLiteral("/song %1.flac").arg(i);
            const QString tone = QStringLiteral("sine=frequency=%1:duration=%2").arg(220 + 55 * i).arg(kSeconds);
            if (RunTool(QStringLiteral("ffmpeg"),
                        {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                         QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         tone, QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-ar"),
                         QStringLiteral("44100"), QStringLiteral("-metadata"),
                         QStringLiteral("artist=Artist %1").arg(i), QStringLiteral("-metadata"),
                         QStringLiteral("title=Song %1").arg(i), QStringLiteral("-metadata"),
                         QStringLiteral("album=Album"), flac},
                        kToolLimit))
                files << flac;
        }
    }

    QString settings(int parallel) const
    {
        const QString path = work.filePath(QStringLiteral("brindle-%1.ini").arg(parallel));
        QFile ini(path);
        if (ini.open(QIODevice::WriteOnly))
            ini.write(
                QStringLiteral("[SETTINGS]\nFirstRun=0\n[ENCODING]\nParallelConversions=%1\n").arg(parallel).toUtf8());
        return path;
    }

    // A new empty card folder with its mobile folder.
    QString newCard()
    {
        const QString card = work.filePath(QStringLiteral("card%1").arg(++cards));
        QDir().mkpath(card + QStringLiteral("/mobile/audio"));
        return card;
    }
};

FlacSet &Sources()
{
    static FlacSet set;
    return set;
}

// brindle-db update from its start to its exit; its seconds, or a negative number when it failed.
double CommandRun(FlacSet &set, int parallel)
{
    const QString card = set.newCard();
    const QString ini = set.settings(parallel);
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/brindle-db"),
                  {QStringLiteral("update"), card, QStringLiteral("--ini"), ini, QStringLiteral("--add"), set.folder});
    process.waitForFinished(-1);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? seconds : -1;
}

// One sh line per source: ffmpeg decodes it into a WAV file of its own (stereo, 44.1 kHz), then
// lame encodes that with the options the run passes at the default settings.
QStringList YardstickLines(const FlacSet &set)
{
    QStringList lines;
    const EncoderSettings settings;
    for (int i = 0; i < set.files.size(); ++i) {
        const QString wav = set.work.filePath(QStringLiteral("yardstick-%1.wav").arg(i));
        const QString mp3 = set.work.filePath(QStringLiteral("yardstick-%1.mp3").arg(i));
        EncoderCommand lame =
            LameCommand(QStringLiteral("lame"),
                        FillLameEncode(settings, {QStringLiteral("Artist"), QStringLiteral("Title"), QString()}, wav));
        lame.arguments.last() = mp3;
        QString line = QStringLiteral("rm -f %1 %2; ffmpeg -nostdin -v error -y -i %3 -vn -ac 2 -ar 44100 -c:a "
                                      "pcm_s16le -f wav %1 && lame")
                           .arg(Quoted(wav), Quoted(mp3), Quoted(set.files.at(i)));
        for (const QString &argument : std::as_const(lame.arguments))
            line += QLatin1Char(' ') + Quoted(argument);
        lines << line + QStringLiteral(" 2>/dev/null; rm -f ") + Quoted(wav);
    }
    return lines;
}

// The yardstick's seconds, or a negative number when it failed.
double YardstickRun(const FlacSet &set, int parallel)
{
    const QStringList lines = YardstickLines(set);
    QStringList scripts;
    for (int i = 0; i < lines.size(); ++i) {
        const QString script = set.work.filePath(QStringLiteral("line-%1.sh").arg(i));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(lines.at(i).toUtf8() + '\n') < 0)
            return -1;
        scripts << Quoted(script);
    }
    const int atOnce = parallel > 0 ? parallel : QThread::idealThreadCount();
    const QString run = QStringLiteral("printf '%s\\n' %1 | xargs -P %2 -n 1 sh").arg(scripts.join(u' ')).arg(atOnce);
    QElapsedTimer clock;
    clock.start();
    const bool ok = RunTool(QStringLiteral("sh"), {QStringLiteral("-c"), run}, kToolLimit);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return ok ? seconds : -1;
}

// The update's conversion worker alone on the 8 files, into the root of a card folder (drive E,
// the work folder drive C); its seconds, or a negative number when a file failed.
double WorkerRun(FlacSet &set, int parallel)
{
    DriveTable::Instance().setDrive(u'C', set.work.path(), DriveType::Fixed);
    DriveTable::Instance().setDrive(u'E', set.newCard());
    QElapsedTimer clock;
    clock.start();
    ThreadConvertA worker;
    QEventLoop loop;
    int failed = 0;
    QObject::connect(&worker, &UploadWorker::finished, &loop, [&](const WorkerOutcome &, int failedFiles) {
        failed = failedFiles;
        loop.quit();
    });
    worker.start(LameUploadJob(set.files, parallel, QStringLiteral("0:30"), QStringLiteral("900")));
    loop.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return failed == 0 ? seconds : -1;
}

// Runs `ours` and the yardstick in each iteration and reports both.
void CompareWithYardstick(benchmark::State &state, double (*ours)(FlacSet &, int), const char *failure)
{
    FlacSet &set = Sources();
    if (set.files.size() != kFiles) {
        state.SkipWithError("the FLAC files could not be made (is ffmpeg on the PATH?)");
        return;
    }
    const int parallel = int(state.range(0));
    double oursTotal = 0;
    double yardstickTotal = 0;
    for (auto _ : state) {
        const double mine = ours(set, parallel);
        const double shell = YardstickRun(set, parallel);
        if (mine < 0 || shell < 0) {
            state.SkipWithError(mine < 0 ? failure : "the yardstick failed");
            break;
        }
        oursTotal += mine;
        yardstickTotal += shell;
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    state.counters["ours_s"] = oursTotal / n;
    state.counters["yardstick_s"] = yardstickTotal / n;
    state.counters["ours_over_yardstick"] = yardstickTotal > 0 ? oursTotal / yardstickTotal : 0;
    state.counters["cores"] = QThread::idealThreadCount();
}

void BM_UpdateConverts8Flac(benchmark::State &state)
{
    CompareWithYardstick(state, CommandRun, "brindle-db update failed");
}

void BM_WorkerConverts8Flac(benchmark::State &state)
{
    CompareWithYardstick(state, WorkerRun, "a file failed to convert");
}

} // namespace

BENCHMARK(BM_UpdateConverts8Flac)
    ->ArgName("parallel")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_WorkerConverts8Flac)
    ->ArgName("parallel")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);
