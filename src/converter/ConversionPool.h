#pragma once

#include <QSemaphore>
#include <QString>

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

// Runs the conversions of one run side by side: up to width() jobs convert at once, started in
// the order of their numbers, each on a thread of its own. A job's conversion place is free for
// the next job once its programs have ended (Slot::release), so that the next encoder starts
// while the job puts its file in place; with a width of 1 one job at a time runs, whole. Each job has a drive C of its
// own, a new sub-folder of the work folder named after the process and the job, so that the work files (C:\temp.wav,
// ...) of two jobs, or of two Brindle processes, never meet while their argument texts stay the same. A job's folder
// goes, with whatever is left in it, when the job ends. No job starts once the cancel flag is set or stop() was called.
// Lives on the worker thread that runs a conversion; one object per batch of jobs.
class ConversionPool
{
public:
    ConversionPool(int width, const std::atomic<bool> &cancel);

    // The jobs at once for a ParallelConversions value: the number of cores for 0 (and for a
    // negative value), else the value.
    static int Width(int setting);

    int width() const { return width_; }

    // A job's conversion place. release() gives it up early, once the job's programs have
    // ended and its decoded file is gone; it goes back by itself when the job ends.
    class Slot
    {
    public:
        void release();

    private:
        friend class ConversionPool;
        explicit Slot(QSemaphore &places)
            : places_(places)
        {
        }
        QSemaphore &places_;
        bool held_ = true;
    };

    // Runs job(n, slot) for n = 0 .. count - 1 and returns once every job has ended. Jobs are
    // called on the pool's threads, each with drive C mapped to its own folder.
    void run(int count, const std::function<void(int job, Slot &slot)> &job);

    // Starts no further job; the running ones end by themselves. Any thread.
    void stop() { stopped_ = true; }

private:
    int width_;
    const std::atomic<bool> &cancel_;
    std::atomic<bool> stopped_{false};
};

// The file bar while several jobs run: each running job's percentage, and the bar shows the
// least advanced of them. Any thread; `show` is called under a lock, with each new value once.
class LeastProgress
{
public:
    explicit LeastProgress(std::function<void(int percent)> show);

    void started(int job);
    void progress(int job, int percent);
    void ended(int job);

    // A job on the bar for as long as it lives: started now, ended when it goes.
    class Running
    {
    public:
        Running(LeastProgress &bar, int job)
            : bar_(bar)
            , job_(job)
        {
            bar_.started(job_);
        }
        ~Running() { bar_.ended(job_); }
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;

    private:
        LeastProgress &bar_;
        int job_;
    };

private:
    void showLeast();

    std::function<void(int)> show_;
    std::mutex mutex_;
    std::map<int, int> running_; // job -> percent
    int shown_ = -1;
};

// The work folder's room for decoded WAV files.
namespace WorkSpace {

// The bytes a decoded WAV file of `seconds` takes (16-bit stereo at 44.1 kHz); without a play
// time, the size at 64 kbit/s stands for it.
qint64 DecodedWavBytes(qint64 playSeconds, qint64 sourceBytes);

// What the running jobs can need at once: the `width` largest of `needs`, summed.
qint64 BytesAtOnce(std::vector<qint64> needs, int width);

// The free bytes of the work folder (drive C); negative when they cannot be read.
qint64 FreeBytes();

// Empty when `freeBytes` (negative: unknown) holds `needed`; else the message for the user.
QString Shortage(qint64 needed, qint64 freeBytes);

} // namespace WorkSpace
