// Adding a folder of 2 000 and of 20 000 MP3 files to the tracklist, against `du` over the same
// folder (which only reads each file's metadata) as the floor for touching that many files; and a
// folder of 2 000 FLAC files beside the MP3 one of the same count (flac:1), whose add should cost
// no more per file.
//
// Each folder is made once in the temporary folder (copies of one small lame- or ffmpeg-made file
// with different tags written by TagLib) and kept for later runs.

#include "LoopGapMeter.h"
#include "QuietUi.h"
#include "ToneMp3.h"

#include "intake/AddRun.h"
#include "intake/FileIntake.h"
#include "intake/MusicFiles.h"
#include "platform/ConsoleProcess.h"
#include "platform/Ui.h"
#include "trackstore/TrackStore.h"

#include <benchmark/benchmark.h>

#include <QDataStream>
#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/xiphcomment.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <random>

namespace {

// The folder of `fileCount` MP3 files that the benchmark adds, kept in the temporary folder.
QString FolderToAdd(int fileCount)
{
    return QDir::temp().filePath(QStringLiteral("brindle-bench-mp3-%1").arg(fileCount));
}

// Makes `folder` unless a complete one is there: `fileCount` copies, spread over 20 sub-folders
// and named "Artist <n> - Song <i>" with `extension`, of the file `makeBase` writes; every copy
// but one in ten then gets tags from `tag`. The "complete" marker keeps the folder for later runs.
bool EnsureCopies(const QString &folder, int fileCount, const QString &extension,
                  const std::function<bool(const QString &)> &makeBase,
                  const std::function<void(const QString &, int)> &tag)
{
    QDir dir(folder);
    if (QFile::exists(dir.filePath(QStringLiteral("complete"))))
        return true;
    dir.removeRecursively();
    if (!QDir().mkpath(folder))
        return false;
    const QString base = dir.filePath(QStringLiteral("base.src"));
    if (!makeBase(base))
        return false;
    for (int i = 0; i < fileCount; ++i) {
        const QString sub = dir.filePath(QStringLiteral("disc%1").arg(i % 20));
        QDir().mkpath(sub);
        const QString path = sub + QStringLiteral("/Artist %1 - Song %2.").arg(i % 37).arg(i) + extension;
        if (!QFile::copy(base, path))
            return false;
        if (i % 10 != 0)
            tag(path, i);
    }
    QFile::remove(base);
    QFile marker(dir.filePath(QStringLiteral("complete")));
    return marker.open(QIODevice::WriteOnly);
}

// The MP3 folder: one file in ten untagged, one in ten with ID3v1 only, the rest with ID3v2 tags.
bool EnsureFolder(int fileCount)
{
    const auto makeBase = [](const QString &base) {
        return WriteToneMp3(base, 2, 440, false, {QStringLiteral("-b"), QStringLiteral("128")});
    };
    const auto tag = [](const QString &path, int i) {
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        if (i % 10 == 1) {
            file.ID3v1Tag(true)->setArtist("Old Artist");
            file.ID3v1Tag(true)->setTitle(TagLib::String::number(i));
            file.save(TagLib::MPEG::File::ID3v1, TagLib::File::StripNone, TagLib::ID3v2::v4,
                      TagLib::File::DoNotDuplicate);
            return;
        }
        file.ID3v2Tag(true)->setArtist(TagLib::String(QStringLiteral("Исполнитель %1").arg(i % 37).toStdWString()));
        file.ID3v2Tag(true)->setTitle(TagLib::String(QStringLiteral("Song number %1").arg(i).toStdWString()));
        file.ID3v2Tag(true)->setAlbum("Album");
        file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate);
    };
    return EnsureCopies(FolderToAdd(fileCount), fileCount, QStringLiteral("mp3"), makeBase, tag);
}

// The folder of `fileCount` FLAC files, kept in the temporary folder.
QString FlacFolderToAdd(int fileCount)
{
    return QDir::temp().filePath(QStringLiteral("brindle-bench-flac-%1").arg(fileCount));
}

// The FLAC folder: copies of one 2 s file made by ffmpeg, with their own Vorbis comments.
bool EnsureFlacFolder(int fileCount)
{
    const auto makeBase = [](const QString &base) {
        ConsoleProcess::Options options;
        options.timeLimit = std::chrono::minutes(1);
        return ConsoleProcess::Run(QStringLiteral("ffmpeg"),
                                   {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                                    QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                    QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=2"),
                                    QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-f"),
                                    QStringLiteral("flac"), base},
                                   options)
            .ok();
    };
    const auto tag = [](const QString &path, int i) {
        TagLib::FLAC::File file(QFile::encodeName(path).constData());
        TagLib::Ogg::XiphComment *comment = file.xiphComment(true);
        comment->setArtist(TagLib::String(QStringLiteral("Исполнитель %1").arg(i % 37).toStdWString()));
        comment->setTitle(TagLib::String(QStringLiteral("Song number %1").arg(i).toStdWString()));
        comment->setAlbum("Album");
        file.save();
    };
    return EnsureCopies(FlacFolderToAdd(fileCount), fileCount, QStringLiteral("flac"), makeBase, tag);
}

// The folder of range(0) files that a benchmark adds, made when needed: FLAC files when range(1)
// is 1, MP3 files otherwise; empty when it cannot be made.
QString MusicFolderOf(const benchmark::State &state)
{
    const int fileCount = int(state.range(0));
    if (state.range(1) != 0)
        return EnsureFlacFolder(fileCount) ? FlacFolderToAdd(fileCount) : QString();
    return EnsureFolder(fileCount) ? FolderToAdd(fileCount) : QString();
}

QString HeaderlessFolder(int fileCount, bool vbr)
{
    return QDir::temp().filePath(
        QStringLiteral("brindle-bench-mp3-noheader-%1-%2").arg(vbr ? "vbr" : "cbr").arg(fileCount));
}

// A folder of MP3 files of 60 s without a Xing or Info header (lame -t), CBR 128 or VBR -V 0: hard
// links to one file, so that the folder costs the disk one file.
bool EnsureHeaderlessFolder(int fileCount, bool vbr)
{
    const QString folder = HeaderlessFolder(fileCount, vbr);
    QDir dir(folder);
    if (QFile::exists(dir.filePath(QStringLiteral("complete"))))
        return true;
    dir.removeRecursively();
    if (!QDir().mkpath(folder))
        return false;
    const QString base = dir.filePath(QStringLiteral("base.mp3.src"));
    const QStringList rate = vbr ? QStringList{QStringLiteral("-V"), QStringLiteral("0")}
                                 : QStringList{QStringLiteral("-b"), QStringLiteral("128")};
    if (!WriteToneMp3(base, 60, 440, true, QStringList{QStringLiteral("-t")} + rate))
        return false;
    for (int i = 0; i < fileCount; ++i) {
        const QString path = dir.filePath(QStringLiteral("Artist %1 - Song %2.mp3").arg(i % 37).arg(i));
        std::error_code error;
        std::filesystem::create_hard_link(QFile::encodeName(base).toStdString(), QFile::encodeName(path).toStdString(),
                                          error);
        if (error)
            return false;
    }
    QFile marker(dir.filePath(QStringLiteral("complete")));
    return marker.open(QIODevice::WriteOnly);
}

// Files without a header that gives the play time: a VBR stream's time and average rate need its
// frames, a CBR stream's follow from its size.
void BM_AddHeaderlessFolder(benchmark::State &state)
{
    const int fileCount = int(state.range(0));
    const bool vbr = state.range(1) != 0;
    if (!EnsureHeaderlessFolder(fileCount, vbr)) {
        state.SkipWithError("cannot make the folder of MP3 files");
        return;
    }
    QuietUi ui;
    for (auto _ : state) {
        TrackStore store;
        FileIntake intake(store, ui, IntakeSettings());
        QStringList paths;
        CollectMusicFiles(HeaderlessFolder(fileCount, vbr), paths);
        const FileIntake::Result result = intake.AddFilesToTracklist(paths, true);
        if (result.added != fileCount) {
            state.SkipWithError("not every file was added");
            return;
        }
        state.SetLabel("first row: " + store.TrackListHolder().value(u"Time", 0).toStdString() + ", " +
                       store.TrackListHolder().value(u"BitRate", 0).toStdString() + " kbit/s");
    }
    state.counters["files/s"] =
        benchmark::Counter(double(fileCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_AddFolderToTracklist(benchmark::State &state)
{
    const int fileCount = int(state.range(0));
    const QString folder = MusicFolderOf(state);
    if (folder.isEmpty()) {
        state.SkipWithError("cannot make the folder of music files");
        return;
    }
    QuietUi ui;
    for (auto _ : state) {
        TrackStore store;
        FileIntake intake(store, ui, IntakeSettings());
        QStringList paths;
        CollectMusicFiles(folder, paths, nullptr, true);
        const FileIntake::Result result = intake.AddFilesToTracklist(paths, true);
        if (result.added != fileCount) {
            state.SkipWithError("not every file was added");
            return;
        }
        benchmark::DoNotOptimize(store.TrackCount());
    }
    state.counters["files/s"] =
        benchmark::Counter(double(fileCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same folder added as the window adds it: read on a worker, the rows appended on this
// thread in batches. Besides the time, the longest gap between two turns of this thread's event
// loop during the add, measured with a precise 5 ms timer.
void BM_AddFolderOnWorker(benchmark::State &state)
{
    const int fileCount = int(state.range(0));
    const QString folder = MusicFolderOf(state);
    if (folder.isEmpty()) {
        state.SkipWithError("cannot make the folder of music files");
        return;
    }
    // The folder dialog answers with the bench folder.
    struct FolderUi : QuietUi
    {
        QString folder;
        QString pickFolder(const QString &) override { return folder; }
    } ui;
    ui.folder = folder;
    LoopGapMeter gaps;
    for (auto _ : state) {
        TrackStore store;
        AddRun run(store, ui);
        QEventLoop loop;
        QObject::connect(&run, &AddRun::finished, &loop, &QEventLoop::quit);
        run.AddDirectory(AddRun::Target::Tracklist, IntakeSettings(), {});
        gaps.start();
        if (run.running())
            loop.exec();
        gaps.stop();
        if (store.TrackCount() != fileCount) {
            state.SkipWithError("not every file was added");
            return;
        }
    }
    state.counters["longest_gap_ms"] = gaps.longestMs();
    state.counters["files/s"] =
        benchmark::Counter(double(fileCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DuOverFolder(benchmark::State &state)
{
    const int fileCount = int(state.range(0));
    if (!EnsureFolder(fileCount)) {
        state.SkipWithError("cannot make the folder of MP3 files");
        return;
    }
    for (auto _ : state) {
        const ConsoleProcess::Result du =
            ConsoleProcess::Run(QStringLiteral("du"), {QStringLiteral("-s"), FolderToAdd(fileCount)});
        if (!du.ok()) {
            state.SkipWithError("du failed");
            return;
        }
        state.SetLabel(QString::fromUtf8(du.standardOutput).section(u'\t', 0, 0).toStdString() + " KiB");
    }
    state.counters["files/s"] =
        benchmark::Counter(double(fileCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AddFolderToTracklist)
    ->ArgNames({"files", "flac"})
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AddHeaderlessFolder)
    ->ArgNames({"files", "vbr"})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AddFolderOnWorker)
    ->ArgNames({"files", "flac"})
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DuOverFolder)->ArgName("files")->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
