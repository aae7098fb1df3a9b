// Deleting a folder tree for good: read-only and hidden entries go, links go without their
// targets, and what cannot be deleted is reported.

#include "common/TestRegistry.h"

#include "platform/FolderDeletion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#include <unistd.h>
#endif

namespace {

void WriteFile(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

constexpr QFileDevice::Permissions kReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kReadOnlyFolder = kReadOnly | QFileDevice::ExeOwner | QFileDevice::ExeUser;

// Root passes every permission check. On Linux a test running as root does its file work as
// an ordinary user instead (the file-system user id of this thread), so that read-only entries
// really stand in the way; elsewhere, and when not root, it changes nothing.
class OrdinaryUser
{
public:
    OrdinaryUser()
    {
#ifdef Q_OS_LINUX
        if (geteuid() == 0) {
            setfsuid(kNobody);
            active_ = setfsuid(kNobody) == int(kNobody);
            if (!active_)
                setfsuid(0);
        }
#endif
    }
    ~OrdinaryUser()
    {
        end();
    }
    void end()
    {
#ifdef Q_OS_LINUX
        if (active_)
            setfsuid(0);
        active_ = false;
#endif
    }
    bool active() const
    {
        return active_;
    }

private:
    static constexpr unsigned kNobody = 65534;
    bool active_ = false;
};

} // namespace

class FolderDeletionTest : public QObject
{
    Q_OBJECT

private slots:
    void deletesWholeTree()
    {
        QTemporaryDir base;
        QVERIFY(QFile::setPermissions(base.path(), QFileDevice::Permissions(0x7777))); // open to the test user
        OrdinaryUser user;
        const QString outside = base.path() + "/outside";
        const QString tree = base.path() + "/Мой альбом";
        QVERIFY(QDir().mkpath(outside));
        WriteFile(outside + "/keep.txt", "keep");
        QVERIFY(QDir().mkpath(tree + "/sub dir/deeper"));
        WriteFile(tree + "/a b.mp3");
        WriteFile(tree + "/.hidden");
        WriteFile(tree + "/sub dir/трек.m4a");
        WriteFile(tree + "/sub dir/deeper/x.txt");
        QVERIFY(QFile::link(outside, tree + "/link to folder"));
        QVERIFY(QFile::link(outside + "/keep.txt", tree + "/sub dir/link to file"));
        QVERIFY(QFile::link(base.path() + "/nowhere", tree + "/dangling"));
        // A second name for a read-only file shows that its write permission was set first.
        QVERIFY(QFile::setPermissions(tree + "/a b.mp3", kReadOnly));
        QVERIFY(QFile::setPermissions(tree + "/sub dir/трек.m4a", kReadOnly));
#ifdef Q_OS_UNIX
        QVERIFY(::link(QFile::encodeName(tree + "/a b.mp3").constData(),
                       QFile::encodeName(outside + "/hard.mp3").constData()) == 0);
#endif
        // Read-only folders, which keep their entries unless made writable.
        QVERIFY(QFile::setPermissions(tree + "/sub dir/deeper", kReadOnlyFolder));
        QVERIFY(QFile::setPermissions(tree + "/sub dir", kReadOnlyFolder));

        QCOMPARE(DeleteFolderTree(tree), QStringList());
        QVERIFY(!QFileInfo::exists(tree));
        QVERIFY(!QFileInfo(tree).isSymLink());
        QVERIFY(QFileInfo(outside).isDir());
        QFile kept(outside + "/keep.txt");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
#ifdef Q_OS_UNIX
        QVERIFY(QFile::permissions(outside + "/hard.mp3") & QFileDevice::WriteOwner);
#endif
    }

    void reportsWhatStays()
    {
        QTemporaryDir base;
        QVERIFY(QFile::setPermissions(base.path(), QFileDevice::Permissions(0x7777)));
        // Made by root, so the ordinary user may neither change nor empty it.
        const QString tree = base.path() + "/tree";
        QVERIFY(QDir().mkpath(tree + "/locked"));
        WriteFile(tree + "/locked/song.mp3");
        QVERIFY(QFile::setPermissions(tree, QFileDevice::Permissions(0x7777)));
        OrdinaryUser user;
        if (!user.active())
            QSKIP("needs root, to own a folder that the test user cannot change");
        WriteFile(tree + "/free.mp3");

        QStringList left = DeleteFolderTree(tree);
        left.sort();
        QCOMPARE(left, QStringList({tree, tree + "/locked", tree + "/locked/song.mp3"}));
        QVERIFY(!QFileInfo::exists(tree + "/free.mp3"));
        QVERIFY(QFileInfo::exists(tree + "/locked/song.mp3"));
    }

    void otherTargets()
    {
        QTemporaryDir base;
        const QString folder = base.path() + "/music";
        QVERIFY(QDir().mkpath(folder));
        WriteFile(folder + "/a.mp3");
        WriteFile(base.path() + "/file.mp3");
        QVERIFY(QFile::link(folder, base.path() + "/link"));

        QCOMPARE(DeleteFolderTree(base.path() + "/missing"), QStringList());
        QCOMPARE(DeleteFolderTree(QString()), QStringList());
        // A file is not a folder: it is reported and kept.
        QCOMPARE(DeleteFolderTree(base.path() + "/file.mp3"), QStringList{base.path() + "/file.mp3"});
        QVERIFY(QFileInfo::exists(base.path() + "/file.mp3"));
        // A link that stands for the folder goes; the folder it points at stays.
        QCOMPARE(DeleteFolderTree(base.path() + "/link"), QStringList());
        QVERIFY(!QFileInfo(base.path() + "/link").isSymLink());
        QVERIFY(QFileInfo::exists(folder + "/a.mp3"));
        // A trailing separator names the same folder.
        QCOMPARE(DeleteFolderTree(folder + "/"), QStringList());
        QVERIFY(!QFileInfo::exists(folder));
    }
};

BRINDLE_TEST(FolderDeletionTest)
#include "FolderDeletionTest.moc"
