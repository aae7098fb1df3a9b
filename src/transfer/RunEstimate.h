#pragma once

#include <QElapsedTimer>
#include <QString>

// How far a run over many files has come and how long the rest may take, from the pace so far:
// a library of lossless files takes an hour or more to convert. Used on one thread.
class RunEstimate
{
public:
    // `files`: how many files the run is to settle. The clock starts here.
    explicit RunEstimate(int files = 0);

    void restart(int files);
    void setFiles(int files) { files_ = files; }
    // One more file is settled (placed, converted, present or failed).
    void fileDone() { ++done_; }

    int files() const { return files_; }
    int filesLeft() const { return files_ > done_ ? files_ - done_ : 0; }
    // The seconds the files left may take at the pace so far; -1 before the first file is done.
    qint64 secondsLeft() const;
    // "3 files left, about 12 min left" ("3 files left" until a pace is known).
    QString text() const;

    // A duration for the user, rounded up: "40 s", "12 min", "1 h 05 min".
    static QString DurationText(qint64 seconds);

private:
    int files_ = 0;
    int done_ = 0;
    QElapsedTimer clock_;
};
