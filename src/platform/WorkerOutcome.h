#pragma once

#include <QMetaType>
#include <QString>

// How a worker's run ended: its work done, stopped by an abort, or failed with a reason for the
// user. Every worker (database build, copy, conversion) ends with one.
class WorkerOutcome
{
public:
    enum class Kind { Done, Aborted, Failed };

    WorkerOutcome() = default;
    static WorkerOutcome Done() { return WorkerOutcome(Kind::Done, {}); }
    static WorkerOutcome Aborted() { return WorkerOutcome(Kind::Aborted, {}); }
    static WorkerOutcome Failed(const QString &reason) { return WorkerOutcome(Kind::Failed, reason); }

    Kind kind() const { return kind_; }
    bool done() const { return kind_ == Kind::Done; }
    bool aborted() const { return kind_ == Kind::Aborted; }
    bool failed() const { return kind_ == Kind::Failed; }
    // Why it failed; empty unless failed().
    QString reason() const { return reason_; }

private:
    WorkerOutcome(Kind kind, const QString &reason)
        : kind_(kind)
        , reason_(reason)
    {
    }

    Kind kind_ = Kind::Done;
    QString reason_;
};

Q_DECLARE_METATYPE(WorkerOutcome)
