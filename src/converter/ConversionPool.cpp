#include "ConversionPool.h"

#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Numbers the jobs of this process, so that no two jobs of one process share a folder.
std::atomic<quint64> nextJobFolder{0};

// A new, empty folder below the work folder for one job; empty when it cannot be made.
QString MakeJobFolder()
{
    QString work = DriveTable::Instance().root(u'C');
    if (work.isEmpty()) // drive C is the system's own: the program's cache folder holds the jobs
        work = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (work.isEmpty())
        return {};
    const QString folder =
        work + QStringLiteral("/job-%1-%2").arg(QCoreApplication::applicationPid()).arg(nextJobFolder.fetch_add(1));
    QDir(folder).removeRecursively(); // left by a process of the same number that was killed
    return QDir().mkpath(folder) ? folder : QString();
}

} // namespace

ConversionPool::ConversionPool(int width, const std::atomic<bool> &cancel)
    : width_(std::max(1, width))
    , cancel_(cancel)
{
}

int ConversionPool::Width(int setting)
{
    return setting > 0 ? setting : std::max(1, QThread::idealThreadCount());
}

void ConversionPool::Slot::release()
{
    if (std::exchange(held_, false))
        places_.release();
}

void ConversionPool::run(int count, const std::function<void(int job, Slot &slot)> &job)
{
    QSemaphore places(width_);
    std::atomic<int> next{0};
    // Each thread counts itself out as its last step, so that what its jobs did is visibly done
    // before run() returns (QThread::wait alone is not seen by the race checker).
    std::atomic<int> ended{0};
    std::mutex sharedDriveC; // held by a job that works in the work folder itself
    auto thread = [&] {
        for (;;) {
            // A place first, then the next number: jobs start in the order of their numbers.
            places.acquire();
            Slot slot(places);
            const int n = cancel_ || stopped_ ? count : next.fetch_add(1);
            if (n >= count) {
                slot.release();
                ended.fetch_add(1, std::memory_order_release);
                return;
            }
            const QString folder = MakeJobFolder();
            {
                // Without a folder of its own the job works in the work folder itself, never
                // beside another job that does.
                std::unique_lock shared(sharedDriveC, std::defer_lock);
                std::optional<DriveTable::ThreadDriveC> driveC;
                if (folder.isEmpty())
                    shared.lock();
                else
                    driveC.emplace(folder);
                job(n, slot);
            }
            slot.release();
            if (!folder.isEmpty())
                QDir(folder).removeRecursively();
        }
    };
    // Twice the width in threads: each place can have a job converting and one finishing.
    std::vector<std::unique_ptr<QThread>> threads;
    const int started = std::min(width_ == 1 ? 1 : 2 * width_, count);
    for (int i = 0; i < started; ++i) {
        threads.emplace_back(QThread::create(thread));
        threads.back()->start();
    }
    for (const auto &t : threads)
        t->wait();
    while (ended.load(std::memory_order_acquire) < started)
        QThread::yieldCurrentThread();
}

LeastProgress::LeastProgress(std::function<void(int percent)> show)
    : show_(std::move(show))
{
}

void LeastProgress::started(int job)
{
    const std::lock_guard lock(mutex_);
    running_[job] = 0;
    showLeast();
}

void LeastProgress::progress(int job, int percent)
{
    const std::lock_guard lock(mutex_);
    const auto it = running_.find(job);
    if (it == running_.end())
        return;
    it->second = percent;
    showLeast();
}

void LeastProgress::ended(int job)
{
    const std::lock_guard lock(mutex_);
    running_.erase(job);
    showLeast();
}

void LeastProgress::showLeast()
{
    // With no job running the bar keeps what it showed last.
    if (running_.empty())
        return;
    int least = 100;
    for (const auto &[job, percent] : running_)
        least = std::min(least, percent);
    if (least != shown_ && show_) {
        shown_ = least;
        show_(least);
    }
}

namespace WorkSpace {

qint64 DecodedWavBytes(qint64 playSeconds, qint64 sourceBytes)
{
    const qint64 seconds = playSeconds > 0 ? playSeconds : std::max<qint64>(sourceBytes, 0) / 8000;
    return seconds * 44100 * 2 * 2;
}

qint64 BytesAtOnce(std::vector<qint64> needs, int width)
{
    const size_t taken = std::min(needs.size(), size_t(std::max(width, 1)));
    std::partial_sort(needs.begin(), needs.begin() + qsizetype(taken), needs.end(), std::greater<>());
    qint64 sum = 0;
    for (size_t i = 0; i < taken; ++i)
        sum += needs[i];
    return sum;
}

qint64 FreeBytes()
{
    const QString work = DriveTable::Instance().root(u'C');
    if (work.isEmpty())
        return -1;
    const QStorageInfo storage(work);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

QString Shortage(qint64 needed, qint64 freeBytes)
{
    if (freeBytes < 0 || needed <= freeBytes)
        return {};
    constexpr qint64 kMiB = 1024 * 1024;
    return MsgWith(u"work_folder_no_room",
                   {QDir::toNativeSeparators(DriveTable::Instance().root(u'C')), QString::number(freeBytes / kMiB),
                    QString::number((needed + kMiB - 1) / kMiB)});
}

} // namespace WorkSpace
