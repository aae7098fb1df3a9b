#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The console lines of the encoder that runs now, as they arrive. A line ended by a carriage
// return alone is replaced by the next one (LAME rewrites its progress line that way on
// standard error); a line feed keeps it. Each conversion run owns one and fills it on the worker
// thread that waits for the program, so it is never shared between threads.
class RedirectList
{
public:
    // Adds a piece of raw console output (UTF-8; pieces may split lines anywhere).
    void feed(const QByteArray &chunk);
    void clear();

    // The finished lines, then the unfinished one (if any) as a line of its own.
    QStringList lines() const;

private:
    QStringList done_;
    QByteArray pending_;
    bool replaceLast_ = false; // the last line of done_ was ended by a lone carriage return
    bool pendingCr_ = false;   // the last chunk ended on "\r": a "\n" may follow in the next
};

// The percentage of the newest LAME progress line: the newest line holding "/", "(" and "%)|";
// its text before the first "%)|", after the first "(", trimmed, as a whole number. 0 when that
// is not a number; -1 when no line is a progress line.
int EncoderProgress(const QStringList &redirectList);
