#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A real FAT-family file system for the tests of names on the card: an exFAT image, made with
// mkfs.exfat, on a loop device, mounted through FUSE (mount.exfat-fuse), since the kernel here
// may have no vfat. Needs root, a free loop device and /dev/fuse; when any of them is missing
// mounted() is false and skipReason() says why. The mount and the loop device are always undone,
// also when a test fails half way.
class ExfatFixture
{
public:
    explicit ExfatFixture(int megabytes = 64);
    ~ExfatFixture();

    bool mounted() const { return mounted_; }
    const QString &skipReason() const { return reason_; }
    // The folder the file system is mounted on.
    QString path() const;

    // Unmounts the file system and checks it with "fsck.exfat -n": true when it is clean;
    // `report` gets the checker's output otherwise.
    bool unmountAndCheck(QString *report);

private:
    // Runs `program` with `arguments`; its exit code, -1 when it did not run. `output` gets what
    // it wrote (standard output and error).
    static int Run(const QString &program, const QStringList &arguments, QString *output = nullptr);
    void unmount();

    QTemporaryDir dir_;
    QString image_;
    QString loop_;
    // The FUSE daemon, in the foreground so that its end (all written) can be waited for.
    std::unique_ptr<QProcess> daemon_;
    bool mounted_ = false;
    QString reason_;
};
