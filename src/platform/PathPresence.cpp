#include "PathPresence.h"

#include "DriveTable.h"
#include "FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

struct PathPresence::Listing
{
    QString hostFolder; // with a trailing separator; empty when the letter is not assigned
    bool listed = false;
    bool ignoresCase = false;
    QSet<QString> names; // case-folded where the file system ignores case
#ifdef Q_OS_UNIX
    int fd = -1; // the open folder, for status calls relative to it
#endif

    ~Listing()
    {
#ifdef Q_OS_UNIX
        if (fd >= 0)
            ::close(fd);
#endif
    }

    QString key(QStringView name) const
    {
        return ignoresCase ? name.toString().toCaseFolded() : name.toString();
    }

    // Whether `name` in the folder answers a status call.
    bool stat(QStringView name) const
    {
#ifdef Q_OS_UNIX
        if (fd >= 0) {
            struct stat status;
            return ::fstatat(fd, QFile::encodeName(name.toString()).constData(), &status, 0) == 0;
        }
#endif
        return QFileInfo::exists(hostFolder + name.toString());
    }

    void list()
    {
        QStringList found;
        // Entries whose listing says nothing of their target (links) are left out, so that a
        // status call decides them as it would for a path on its own.
#ifdef Q_OS_UNIX
        fd = ::open(QFile::encodeName(hostFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        DIR *dir = ::fdopendir(::dup(fd));
        if (!dir)
            return;
        while (const dirent *entry = ::readdir(dir)) {
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
                continue;
            found.append(QFile::decodeName(name));
        }
        ::closedir(dir);
#else
        const QDir dir(hostFolder);
        if (!dir.exists())
            return;
        found = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
#endif
        listed = true;
        ignoresCase = IgnoresCase(found);
        names.reserve(found.size());
        for (const QString &name : std::as_const(found))
            names.insert(key(name));
    }

    // Whether the folder's file system finds a listed name under other letter case: the first
    // name with letters is asked for with its case swapped.
    bool IgnoresCase(const QStringList &found) const
    {
        for (const QString &name : found) {
            QString swapped = name;
            for (QChar &c : swapped)
                c = c.isUpper() ? c.toLower() : c.toUpper();
            if (swapped == name || swapped.toCaseFolded() != name.toCaseFolded())
                continue;
            // Both spellings listed: the file system keeps them apart.
            if (found.contains(swapped))
                return false;
            return stat(swapped);
        }
        return false;
    }
};

PathPresence::PathPresence() = default;
PathPresence::~PathPresence() = default;

PathPresence::Listing &PathPresence::listingOf(QStringView programFolder)
{
    if (last_ && programFolder == lastFolder_)
        return *last_;
    lastFolder_ = programFolder.toString();
    std::shared_ptr<Listing> &listing = listings_[lastFolder_];
    if (!listing) {
        listing = std::make_shared<Listing>();
        const QString host = HostPath(lastFolder_);
        if (!host.isEmpty()) {
            listing->hostFolder = FilePaths::IsSeparator(host.back()) ? host : host + u'/';
            listing->list();
        }
    }
    last_ = listing.get();
    return *listing;
}

bool PathPresence::confirm(Listing &listing, QStringView name)
{
    ++singleChecks_;
    return listing.stat(name);
}

bool PathPresence::exists(const QString &programPath)
{
    const QStringView name = FilePaths::FileNameView(programPath);
    const QStringView folder = QStringView(programPath).left(programPath.size() - name.size());
    // Paths without a folder part or name of their own are asked for as they stand.
    if (folder.isEmpty() || name.isEmpty() || name == u"." || name == u"..") {
        ++singleChecks_;
        const QString host = HostPath(programPath);
        return !host.isEmpty() && QFileInfo::exists(host);
    }
    Listing &listing = listingOf(folder);
    if (listing.hostFolder.isEmpty())
        return false;
    if (listing.listed && listing.names.contains(listing.key(name)))
        return true;
    return confirm(listing, name);
}
