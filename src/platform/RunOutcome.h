#pragma once

#include <QString>

// How a worker's run ended: done, aborted (its cancel flag was set) or failed, with the reason
// for the user. Never a bare bool that would mean both "done" and "aborted". Plain value.
struct RunOutcome {
    enum class Kind { Done, Aborted, Failed };

    Kind kind = Kind::Done;
    QString reason; // for Failed: what went wrong, for the user

    static RunOutcome Done() { return {Kind::Done, {}}; }
    static RunOutcome Aborted() { return {Kind::Aborted, {}}; }
    static RunOutcome Failed(const QString &why) { return {Kind::Failed, why}; }

    bool done() const { return kind == Kind::Done; }
    bool aborted() const { return kind == Kind::Aborted; }
    bool failed() const { return kind == Kind::Failed; }
};
