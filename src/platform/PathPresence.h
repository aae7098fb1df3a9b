#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

// Whether many program paths exist (as a file or a folder), for a check of a whole tracklist:
// each folder is listed once and its paths are answered from the listing, not with one file
// system call per path. Names are compared as the folder's file system compares them: without
// regard to letter case where it ignores case (the FAT family of the phone's card), exactly
// elsewhere. A name the listing lacks is confirmed with one status call of its own before it
// counts as missing, so a name the listing spells differently (a short alias, another form of
// the same letters) or one made after the listing is never taken for gone.
// One thread at a time; each check makes its own.
class PathPresence
{
public:
    PathPresence();
    ~PathPresence();
    PathPresence(const PathPresence &) = delete;
    PathPresence &operator=(const PathPresence &) = delete;

    // Whether `programPath` (drive form or host path) names an existing file or folder. A drive
    // letter that is not assigned exists nowhere.
    bool exists(const QString &programPath);

    // Whether each of `programPaths` exists, as exists() answers for it. The names the listings
    // lack are confirmed afterwards, spread over up to `threads` threads: each status call is a
    // system call of its own, the costly part of a check where many files are gone.
    std::vector<bool> existAll(const QStringList &programPaths, int threads);

    // Lists `programFolder` (with its trailing separator) now, unless it is listed already, so
    // that later questions about the paths in it are answered from this listing. Whatever
    // changes in the folder afterwards is still found: a name the listing lacks gets its status
    // call as always.
    void listAhead(const QString &programFolder);

    // Whether the file system of the folder `programFolder` finds its names under other letter
    // case (the FAT family of the phone's card), as the checks answer it: the first of its names
    // with letters is asked for with its case swapped. False when the folder cannot be listed or
    // holds no name with letters. Any thread.
    static bool IgnoresCase(const QString &programFolder);

    // The number of status calls made for single paths so far (the listings not counted).
    qsizetype singleChecks() const { return singleChecks_; }

private:
    struct Listing;

    // What the listings say of a path: there, not there, or not listed (a status call decides,
    // for the name in `listing`).
    enum class Listed { Yes, No, Unlisted };
    Listed lookUp(const QString &programPath, Listing **listing, QStringView *name);
    Listing &listingOf(QStringView programFolder);
    bool confirm(Listing &listing, QStringView name);

    QHash<QString, std::shared_ptr<Listing>> listings_;
    // The folder asked for last: a tracklist lists a folder's files together.
    QString lastFolder_;
    Listing *last_ = nullptr;
    qsizetype singleChecks_ = 0;
    QString keyBuffer_; // the name looked up, without an allocation per path
};
