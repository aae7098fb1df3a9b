#include "settings/InstanceLock.h"

#include <QLockFile>

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() = default;

InstanceLock::Status InstanceLock::acquire(const QString &programFolder)
{
    holder_ = 0;
    auto lock = std::make_unique<QLockFile>(programFolder + FileName());
    // Never stale by age, as a program may run for days; a lock whose process is gone is stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        return Status::Acquired;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return Status::Unwritable;
    QString hostName;
    QString application;
    lock->getLockInfo(&holder_, &hostName, &application);
    return Status::HeldByOther;
}
