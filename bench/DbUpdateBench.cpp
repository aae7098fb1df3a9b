// brindle-db update beside the window's update run, for 2 000 small MP3 files going onto an
// empty card folder, and the floor of both: `cp` of the same files into the upload folder, then
// `sync` of them. The window's run is timed from its scan of the card to its end (scan, intake,
// copies, database), in this process; the command from its start to its exit. Each run gets a
// fresh card folder on the disk of the build folder (or BRINDLE_BENCH_DIR). The copies of both
// are written one by one, each flushed before it takes its name, which a bare `cp` does not do.

#include "BenchSupport.h"
#include "QuietUi.h"
#include "demo/ToneWav.h"
#include "intake/FileIntake.h"
#include "intake/MusicFiles.h"
#include "platform/DriveTable.h"
#include "platform/RunGate.h"
#include "settings/SettingsForRuns.h"
#include "trackstore/TrackStore.h"
#include "transfer/PhoneScan.h"
#include "transfer/UpdateRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// What one tool the benchmark runs may take at the most.
constexpr std::chrono::minutes kToolLimit{30};

constexpr int kFiles = 2000;

// The music folder, made once: one second of a tune at 96 kbit/s under 2 000 names.
struct Music
{
    QTemporaryDir work{BenchFolder() + QStringLiteral("/db-update-bench-XXXXXX")};
    QString folder = work.filePath(QStringLiteral("music"));
    QString settings = work.filePath(QStringLiteral("brindle.ini"));
    QStringList files;
    int cards = 0;

    Music()
    {
        QDir().mkpath(folder);
        const QString wav = work.filePath(QStringLiteral("tune.wav"));
        QFile out(wav);
        out.open(QIODevice::WriteOnly);
        out.write(ToneWav::Render(ToneWav::Melody(7, 4), 250));
        out.close();
        const QString mp3 = work.filePath(QStringLiteral("tune.mp3"));
        RunTool(QStringLiteral("lame"),
                {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("96"), wav, mp3}, kToolLimit);
        for (int i = 0; i < kFiles; ++i) {
            const QString file = folder + QStringLiteral("/song %1.mp3").arg(i, 4, 10, QLatin1Char('0'));
            QFile::copy(mp3, file);
            files << file;
        }
        QFile ini(settings);
        ini.open(QIODevice::WriteOnly);
        ini.write("[SETTINGS]\nFirstRun=0\n");
    }

    // A new empty card folder with its mobile folder.
    QString newCard()
    {
        const QString card = work.filePath(QStringLiteral("card%1").arg(++cards));
        QDir().mkpath(card + QStringLiteral("/mobile/audio"));
        return card;
    }
};

Music &TheMusic()
{
    static Music music;
    return music;
}

void PerFile(benchmark::State &state)
{
    state.counters["s_per_file"] = benchmark::Counter(double(kFiles) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The window's run in this process, from its scan of the card to its end; its seconds, or a
// negative number when it did not end well.
double WindowRun(Music &music)
{
    const QString card = music.newCard();
    DriveTable::Instance().setDrive(u'E', card);
    TrackStore store;
    QuietUi ui;
    const Settings settings =
        DefaultSettings(ProgramPaths::ForFolders(music.work.path(), QCoreApplication::applicationDirPath()));
    QElapsedTimer clock;
    clock.start();
    PhoneScan scan(store, ui);
    scan.ScanMobile(u'E', {true, true, IntakeSettingsOf(settings)});
    scan.waitForFinished();
    FileIntake intake(store, ui, IntakeSettingsOf(settings));
    QStringList files;
    CollectMusicFiles(music.folder, files);
    intake.AddFilesToTracklist(files, true);
    RunGate gate;
    UpdateRun run(store, ui);
    QEventLoop loop;
    bool done = false;
    QObject::connect(&run, &UpdateRun::finished, &loop, [&](const WorkerOutcome &outcome) {
        done = outcome.done();
        loop.quit();
    });
    if (!run.Start(UploadSettingsOf(settings, u'E'), gate.enter(RunGate::Kind::Background, QStringLiteral("Update"))))
        return -1;
    if (run.running())
        loop.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return done ? seconds : -1;
}

// brindle-db update from its start to its exit; its seconds, or a negative number when it failed.
double CommandRun(Music &music)
{
    const QString card = music.newCard();
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/brindle-db"),
                  {QStringLiteral("update"), card, QStringLiteral("--ini"), music.settings, QStringLiteral("--add"),
                   music.folder});
    process.waitForFinished(-1);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? seconds : -1;
}

// Both, one after the other in each iteration, so that both meet the same load on a shared
// machine. The time is the command's; the counters give both and their ratio.
void BM_WindowThenCommand(benchmark::State &state)
{
    Music &music = TheMusic();
    double window = 0;
    double command = 0;
    for (auto _ : state) {
        const double w = WindowRun(music);
        const double c = CommandRun(music);
        if (w < 0 || c < 0) {
            state.SkipWithError("a run failed");
            break;
        }
        window += w;
        command += c;
        state.SetIterationTime(c);
    }
    const double n = double(state.iterations());
    state.counters["window_s"] = window / n;
    state.counters["command_s"] = command / n;
    state.counters["command_over_window"] = window > 0 ? command / window : 0;
    PerFile(state);
}

void BM_CpThenSync(benchmark::State &state)
{
    Music &music = TheMusic();
    for (auto _ : state) {
        const QString upload = music.newCard() + QStringLiteral("/mobile/audio");
        QElapsedTimer clock;
        clock.start();
        QStringList copies;
        for (const QString &file : std::as_const(music.files))
            copies << upload + u'/' + QFileInfo(file).fileName();
        if (!RunTool(QStringLiteral("cp"), music.files + QStringList{upload}, kToolLimit) ||
            !RunTool(QStringLiteral("sync"), copies, kToolLimit))
            state.SkipWithError("cp failed");
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    PerFile(state);
}

} // namespace

BENCHMARK(BM_WindowThenCommand)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_CpThenSync)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);
