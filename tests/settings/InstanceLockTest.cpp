#include "common/TestRegistry.h"

#include "settings/InstanceLock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

class InstanceLockTest : public QObject
{
    Q_OBJECT

private slots:
    // One program per program folder: a second on the same folder is refused and told who runs,
    // one on another folder is not, and the folder is free again once the first has ended.
    void onePerProgramFolder()
    {
        QTemporaryDir folder;
        QTemporaryDir other;
        const QString path = folder.path() + '/';
        auto first = std::make_unique<InstanceLock>();
        QCOMPARE(first->acquire(path), InstanceLock::Status::Acquired);

        InstanceLock second;
        QCOMPARE(second.acquire(path), InstanceLock::Status::HeldByOther);
        QCOMPARE(second.holderProcess(), QCoreApplication::applicationPid());
        InstanceLock elsewhere;
        QCOMPARE(elsewhere.acquire(other.path() + '/'), InstanceLock::Status::Acquired);

        first.reset();
        QCOMPARE(second.acquire(path), InstanceLock::Status::Acquired);
    }

    void aFolderThatCannotHoldTheLock()
    {
        QTemporaryDir folder;
        InstanceLock lock;
        QCOMPARE(lock.acquire(folder.filePath("missing/")), InstanceLock::Status::Unwritable);
    }
};

BRINDLE_TEST(InstanceLockTest)
#include "InstanceLockTest.moc"
