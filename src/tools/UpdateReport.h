#pragma once

#include "transfer/FileFate.h"
#include "transfer/RunEstimate.h"
#include "transfer/UpdatePlan.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

// The output of brindle-db update: one tab-separated line per file on standard output, with fixed
// untranslated words (action, source path, card path, bytes, reason), and a summary line at the
// end. On a terminal, a progress line on standard error is redrawn in place; never on a pipe.
// User-interface thread.
class UpdateReport
{
public:
    // `files` is how many files the run is to place.
    UpdateReport(FILE *out, FILE *progress, int files);

    void fileSettled(const FileFate &fate);
    // Redraws the progress line (a large file takes a while between two fates).
    void tick() { drawProgress(); }
    // The summary of a run: files placed, converted, failed, bytes written, seconds.
    void summary();

    // A file that the add before the run left out: a "skipped" line with the reason.
    static void PrintLeftOut(FILE *out, const QString &source, const QString &reason);

    // The plan of a dry run, line by line, and its summary with the needed and free space.
    static void PrintPlan(FILE *out, const UpdatePlan &plan);

    int failed() const { return failed_; }

private:
    void line(const QString &action, const QString &source, const QString &cardPath, qint64 bytes,
              const QString &reason);
    void drawProgress();
    void clearProgress();

    FILE *out_;
    FILE *progress_; // null when standard error is no terminal
    int files_;
    int done_ = 0;
    int placed_ = 0;
    int converted_ = 0;
    int failed_ = 0;
    qint64 bytes_ = 0;
    QElapsedTimer clock_;
    RunEstimate estimate_; // the files left and the time they may take
};
