#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One running Brindle per program folder: two would share the settings file and the media
// library, and the one closing last would write its own over the other's. The lock is a file
// in the program folder ("brindle.lock") that holds the running program's process id; a lock
// left behind by a program that is no longer running is taken over. User-interface thread.
class InstanceLock
{
public:
    enum class Status {
        Acquired,
        HeldByOther, // another running program holds it; holderProcess() names it when known
        Unwritable,  // the lock file cannot be made in the folder
    };

    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock of `programFolder` (a host folder ending with "/"), held until this object
    // is destroyed.
    Status acquire(const QString &programFolder);

    // The process id of the program holding the lock; 0 when unknown.
    qint64 holderProcess() const { return holder_; }

    static QString FileName() { return QStringLiteral("brindle.lock"); }

private:
    std::unique_ptr<QLockFile> lock_;
    qint64 holder_ = 0;
};
