#include "PathPresence.h"

#include "DriveTable.h"
#include "FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <thread>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// `name` with the case of each letter swapped; empty when that gives no other spelling of the
// same name (no letters, or letters whose swapped case folds elsewhere).
QString SwappedCase(const QString &name)
{
    QString swapped = name;
    for (QChar &c : swapped)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    if (swapped == name || swapped.toCaseFolded() != name.toCaseFolded())
        return {};
    return swapped;
}

} // namespace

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
            const QString swapped = SwappedCase(name);
            if (swapped.isEmpty())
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

bool PathPresence::IgnoresCase(const QString &programFolder)
{
    const QString host = HostPath(programFolder);
    if (host.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    DIR *dir = ::opendir(QFile::encodeName(host).constData());
    if (!dir)
        return false;
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir))
        names.append(QByteArray(entry->d_name));
    const int fd = ::dirfd(dir);
    bool ignores = false;
    for (const QByteArray &name : std::as_const(names)) {
        const QString swapped = SwappedCase(QFile::decodeName(name));
        if (swapped.isEmpty())
            continue;
        // Both spellings listed: the file system keeps them apart.
        const QByteArray swappedName = QFile::encodeName(swapped);
        struct stat status;
        ignores = !names.contains(swappedName) && ::fstatat(fd, swappedName.constData(), &status, 0) == 0;
        break;
    }
    ::closedir(dir);
    return ignores;
#else
    const QStringList found =
        QDir(host).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : found) {
        const QString swapped = SwappedCase(name);
        if (!swapped.isEmpty())
            return !found.contains(swapped) && QFileInfo::exists(QDir(host).filePath(swapped));
    }
    return false;
#endif
}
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

void PathPresence::listAhead(const QString &programFolder)
{
    if (!programFolder.isEmpty())
        listingOf(programFolder);
}

bool PathPresence::confirm(Listing &listing, QStringView name)
{
    ++singleChecks_;
    return listing.stat(name);
}

PathPresence::Listed PathPresence::lookUp(const QString &programPath, Listing **listing, QStringView *name)
{
    *name = FilePaths::FileNameView(programPath);
    const QStringView folder = QStringView(programPath).left(programPath.size() - name->size());
    // Paths without a folder part or name of their own are asked for as they stand.
    if (folder.isEmpty() || name->isEmpty() || *name == u"." || *name == u"..") {
        *listing = nullptr;
        return Listed::Unlisted;
    }
    Listing &found = listingOf(folder);
    *listing = &found;
    if (found.hostFolder.isEmpty())
        return Listed::No;
    if (!found.listed)
        return Listed::Unlisted;
    if (found.ignoresCase)
        return found.names.contains(name->toString().toCaseFolded()) ? Listed::Yes : Listed::Unlisted;
    keyBuffer_.resize(name->size());
    std::copy(name->begin(), name->end(), keyBuffer_.data());
    return found.names.contains(keyBuffer_) ? Listed::Yes : Listed::Unlisted;
}

namespace {

// Whether a path that no listing names exists: the path alone when it has no folder part.
bool StatAlone(const QString &programPath)
{
    const QString host = HostPath(programPath);
    return !host.isEmpty() && QFileInfo::exists(host);
}

} // namespace

bool PathPresence::exists(const QString &programPath)
{
    Listing *listing = nullptr;
    QStringView name;
    switch (lookUp(programPath, &listing, &name)) {
    case Listed::Yes:
        return true;
    case Listed::No:
        return false;
    case Listed::Unlisted:
        break;
    }
    if (!listing) {
        ++singleChecks_;
        return StatAlone(programPath);
    }
    return confirm(*listing, name);
}

std::vector<bool> PathPresence::existAll(const QStringList &programPaths, int threads)
{
    std::vector<bool> result(size_t(programPaths.size()), false);
    struct Unlisted
    {
        qsizetype index;
        Listing *listing;
        QStringView name;
    };
    std::vector<Unlisted> unlisted;
    for (qsizetype i = 0; i < programPaths.size(); ++i) {
        Listing *listing = nullptr;
        QStringView name;
        const Listed listed = lookUp(programPaths.at(i), &listing, &name);
        if (listed == Listed::Yes)
            result[size_t(i)] = true;
        else if (listed == Listed::Unlisted)
            unlisted.push_back({i, listing, name});
    }
    singleChecks_ += qsizetype(unlisted.size());

    // The status calls, in slices of their own; the listings are only read from here on.
    std::vector<char> confirmed(unlisted.size(), 0);
    auto confirmSlice = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const Unlisted &u = unlisted[k];
            confirmed[k] = u.listing ? u.listing->stat(u.name) : StatAlone(programPaths.at(u.index));
        }
    };
    // A thread is worth its start only for a few thousand calls.
    constexpr size_t kCallsPerThread = 4096;
    const size_t slices = std::clamp<size_t>(unlisted.size() / kCallsPerThread, 1, size_t(std::max(1, threads)));
    std::vector<std::thread> helpers;
    const size_t step = (unlisted.size() + slices - 1) / slices;
    for (size_t s = 1; s < slices; ++s) {
        const size_t from = s * step;
        const size_t to = std::min(unlisted.size(), from + step);
        helpers.emplace_back(confirmSlice, from, to);
    }
    confirmSlice(0, std::min(unlisted.size(), step));
    for (std::thread &helper : helpers)
        helper.join();
    for (size_t k = 0; k < unlisted.size(); ++k)
        result[size_t(unlisted[k].index)] = confirmed[k] != 0;
    return result;
}
