#include "MusicFiles.h"

#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"
#include "platform/FileCopy.h"
#include "platform/FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {

constexpr QDir::Filters kEveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The converter's work files in the folder of drive C ("C:\temp.mp3" and its companions).
const QStringList kWorkFileNames = {QStringLiteral("temp.wav"), QStringLiteral("temp.mp3"), QStringLiteral("temp.m4a")};

// Brindle's own files, which a folder search never takes for music: a half-written temp.mp3 of
// a running conversion would otherwise become a track.
struct OwnFiles
{
    QString workFolder; // canonical; the program's own work folder, skipped whole
    QString driveC;     // canonical folder of drive C, whose work files are skipped

    static OwnFiles Find()
    {
        OwnFiles own;
        const QString driveC = HostPath(QStringLiteral("C:\\"));
        own.driveC = driveC.isEmpty() ? QString() : QFileInfo(driveC).canonicalFilePath();
#ifndef Q_OS_WIN
        // Drive C is the program's work folder unless the drive table names another folder for
        // it; a folder the user named may hold music of its own and keeps it.
        if (!DriveTable::Instance().drive(u'C'))
            own.workFolder = own.driveC;
#endif
        return own;
    }

    bool skipsFolder(const QString &canonical) const
    {
        return !workFolder.isEmpty() && canonical == workFolder;
    }

    // `name` an entry of the host folder `hostFolder`.
    bool skipsFile(const QString &name, const QString &hostFolder) const
    {
        if (name.endsWith(FileCopy::kTemporarySuffix, Qt::CaseInsensitive))
            return true;
        return !driveC.isEmpty() && kWorkFileNames.contains(name, Qt::CaseInsensitive) &&
               QFileInfo(hostFolder).canonicalFilePath() == driveC;
    }
};

enum class EntryKind {
    File,    // a regular file, a link to one, or a name that answers no status call
    Folder,  // a folder, or a link to one
    Special, // a named pipe, socket or device, or a link to one
};

struct Entry
{
    QString name;
    EntryKind kind = EntryKind::File;
    const char16_t *specialKind = nullptr; // the message key of a special entry's kind
    QByteArray foreign;                    // the name's bytes when they are not UTF-8
};

#ifdef Q_OS_UNIX
// The message key that names the kind of a file that is neither regular nor a folder.
const char16_t *SpecialKind(mode_t mode)
{
    if (S_ISFIFO(mode))
        return u"kind_named_pipe";
    if (S_ISSOCK(mode))
        return u"kind_socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"kind_device";
    return nullptr;
}

QString ErrorText(int error)
{
    return qt_error_string(error);
}
#endif

// The entries of the host folder `host` in listing order, hidden ones included; false, with
// the reason in `error`, when it cannot be listed. Where the listing tells an entry's kind, no
// status call is made for it.
bool ListFolder(const QString &host, std::vector<Entry> &entries, QString *error)
{
#ifdef Q_OS_UNIX
    DIR *dir = ::opendir(QFile::encodeName(host).constData());
    if (!dir) {
        *error = ErrorText(errno);
        return false;
    }
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        Entry found;
        found.name = QFile::decodeName(name);
        // A name that does not come back as the same bytes has no path in text.
        for (const char *c = name; *c; ++c) {
            if (uchar(*c) >= 0x80) {
                if (QFile::encodeName(found.name) != QByteArrayView(name))
                    found.foreign = name;
                break;
            }
        }
        mode_t type = DTTOIF(entry->d_type);
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status;
            type = ::fstatat(fd, name, &status, 0) == 0 ? status.st_mode : S_IFREG;
        }
        if (S_ISDIR(type))
            found.kind = EntryKind::Folder;
        else if ((found.specialKind = SpecialKind(type)))
            found.kind = EntryKind::Special;
        entries.push_back(std::move(found));
    }
    ::closedir(dir);
#else
    const QDir dir(host);
    if (!dir.exists() || !dir.isReadable()) {
        *error = QStringLiteral("not readable");
        return false;
    }
    const QFileInfoList infos = dir.entryInfoList(kEveryEntry, QDir::Unsorted);
    entries.reserve(size_t(infos.size()));
    for (const QFileInfo &info : infos) {
        Entry found;
        found.name = info.fileName();
        if (info.isDir()) {
            found.kind = EntryKind::Folder;
        } else if (info.exists() && !info.isFile()) {
            found.kind = EntryKind::Special;
            found.specialKind = u"kind_device";
        }
        entries.push_back(std::move(found));
    }
#endif
    return true;
}

// The canonical path of the host folder `host`; empty when it is gone, and empty with the
// reason in `error` when it is there but cannot be resolved (a path too long for the system).
QString CanonicalFolder(const QString &host, QString *error)
{
#ifdef Q_OS_UNIX
    char *resolved = ::realpath(QFile::encodeName(host).constData(), nullptr);
    if (!resolved) {
        if (errno != ENOENT && errno != ENOTDIR)
            *error = ErrorText(errno);
        return {};
    }
    const QString canonical = QFile::decodeName(resolved);
    std::free(resolved);
    return canonical;
#else
    Q_UNUSED(error);
    return QFileInfo(host).canonicalFilePath();
#endif
}

// The extension of a file name with its dot, or nothing.
QStringView ExtensionView(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.mid(dot);
}

// Whether `search` lets the search go into the sub-folder `name` of the host folder `host`.
bool Follows(const FolderSearch &search, const QString &host, const QString &name)
{
    if (!search.followsLinkTo)
        return true;
    const QFileInfo info(host + u'/' + name);
    return !info.isSymLink() || search.followsLinkTo(info.canonicalFilePath());
}

// The extensions of the formats converted on their way to the phone.
constexpr QStringView kConvertibleExtensions[] = {u".flac", u".ogg", u".oga",  u".opus",
                                                  u".wav",  u".aif", u".aiff", u".wma"};

bool IsConvertibleExtension(QStringView ext)
{
    for (QStringView known : kConvertibleExtensions) {
        if (ext.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool IsCollected(QStringView name, bool otherFormats)
{
    const QStringView ext = ExtensionView(name);
    return ext.compare(u".mp3", Qt::CaseInsensitive) == 0 || ext.compare(u".m4a", Qt::CaseInsensitive) == 0 ||
           (otherFormats && IsConvertibleExtension(ext));
}

// A depth-first search of a folder tree. The folders being searched are kept on a stack of
// their own, not on the call stack, so that no depth is too deep; link loops are broken by
// searching each real folder once.
class Search
{
public:
    Search(QStringList &list, FolderSearch &search, QList<PassedOver> *passedOver)
        : list_(list)
        , search_(search)
        , passedOver_(passedOver)
        , own_(OwnFiles::Find())
    {
    }

    void run(const QString &folder)
    {
        enter(folder);
        while (!stack_.empty()) {
            Frame &frame = stack_.back();
            if (frame.next == frame.entries.size()) {
                stack_.pop_back();
                continue;
            }
            const Entry entry = std::move(frame.entries[frame.next++]);
            take(frame, entry); // may grow the stack: `frame` is not used after it
        }
    }

private:
    struct Frame
    {
        QString folder; // program path
        QString host;
        std::vector<Entry> entries;
        size_t next = 0;
    };

    void passOver(const QString &path, const QString &why)
    {
        if (passedOver_)
            passedOver_->append({path, why});
    }

    void enter(const QString &folder)
    {
        const QString host = HostPath(folder);
        if (host.isEmpty())
            return;
        QString error;
        const QString canonical = CanonicalFolder(host, &error);
        if (canonical.isEmpty()) {
            if (!error.isEmpty())
                passOver(folder, MsgWith(u"folder_unreadable", {folder, error}));
            return;
        }
        if (search_.visited.contains(canonical) || own_.skipsFolder(canonical))
            return;
        search_.visited.insert(canonical);
        Frame frame{folder, host, {}, 0};
        if (!ListFolder(host, frame.entries, &error)) {
            passOver(folder, MsgWith(u"folder_unreadable", {folder, error}));
            return;
        }
        stack_.push_back(std::move(frame));
    }

    void take(const Frame &frame, const Entry &entry)
    {
        if (own_.skipsFile(entry.name, frame.host))
            return;
        const bool music = entry.kind != EntryKind::Folder && IsCollected(entry.name, search_.otherFormats);
        if (!entry.foreign.isEmpty()) {
            const QString shown = JoinProgramPath(frame.folder, EscapedName(entry.foreign));
            if (entry.kind == EntryKind::Folder)
                passOver(shown, MsgWith(u"folder_name_in_other_encoding", shown));
            else if (music && entry.kind == EntryKind::File)
                passOver(shown, MsgWith(u"name_in_other_encoding", shown));
            else if (music)
                passOver(shown, MsgWith(u"not_regular_file", {shown, Msg(entry.specialKind)}));
            return;
        }
        const QString path = JoinProgramPath(frame.folder, entry.name);
        if (entry.kind == EntryKind::Folder) {
            if (Follows(search_, frame.host, entry.name))
                enter(path);
        } else if (music && entry.kind == EntryKind::Special)
            passOver(path, MsgWith(u"not_regular_file", {path, Msg(entry.specialKind)}));
        else if (music)
            list_.append(path);
    }

    QStringList &list_;
    FolderSearch &search_;
    QList<PassedOver> *passedOver_;
    const OwnFiles own_;
    std::vector<Frame> stack_;
};

// The entries of the host folder `hostFolder` whose names are not UTF-8 and read as `name`,
// with their names escaped, in sorted order.
QStringList ForeignEntries(const QString &hostFolder, const QString &name)
{
    QStringList found;
    std::vector<Entry> entries;
    QString error;
    if (!ListFolder(hostFolder, entries, &error))
        return found;
    for (const Entry &entry : entries) {
        if (!entry.foreign.isEmpty() && entry.name == name)
            found << EscapedName(entry.foreign);
    }
    found.sort();
    return found;
}

} // namespace

MusicKind MusicKindOf(const QString &path)
{
    const QString ext = FilePaths::LowerExtension(path);
    if (ext == QLatin1String(".mp3"))
        return MusicKind::Mp3;
    if (ext == QLatin1String(".m4a") || ext == QLatin1String(".mp4"))
        return MusicKind::Aac;
    return IsConvertibleExtension(ext) ? MusicKind::Convertible : MusicKind::Other;
}

QString JoinProgramPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || FilePaths::IsSeparator(folder.back()))
        return folder + name;
    return folder + (FilePaths::IsDrivePath(folder) ? u'\\' : u'/') + name;
}

void CollectMusicFiles(const QString &folder, QStringList &list, QList<PassedOver> *passedOver, bool otherFormats)
{
    FolderSearch search;
    search.otherFormats = otherFormats;
    CollectMusicFiles(folder, list, search, passedOver);
}

void CollectMusicFiles(const QString &folder, QStringList &list, FolderSearch &search, QList<PassedOver> *passedOver)
{
    Search(list, search, passedOver).run(folder);
}

bool ListFilesByExtension(const QString &path, const QString &ext, QStringList &list)
{
    list.clear();
    const QString host = HostPath(FilePaths::FolderPart(path));
    if (host.isEmpty() && !FilePaths::FolderPart(path).isEmpty())
        return false;
    QDir dir(host.isEmpty() ? QStringLiteral(".") : host);
    dir.setNameFilters({QStringLiteral("*.") + ext});
    dir.setFilter(kEveryEntry);
    dir.setSorting(QDir::Unsorted);
    list = dir.entryList();
    return !list.isEmpty();
}

QString EscapedName(QByteArrayView name)
{
    QString text;
    qsizetype i = 0;
    while (i < name.size()) {
        const uchar lead = uchar(name.at(i));
        const qsizetype length = lead < 0x80                    ? 1
                                 : lead >= 0xC2 && lead <= 0xDF ? 2
                                 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                : 0;
        if (length > 0 && i + length <= name.size()) {
            // A sequence is valid when it decodes and encodes back to the same bytes.
            const QByteArrayView sequence = name.sliced(i, length);
            const QString decoded = QString::fromUtf8(sequence);
            if (!decoded.contains(QChar::ReplacementCharacter) && decoded.toUtf8() == sequence) {
                text += decoded;
                i += length;
                continue;
            }
        }
        text += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, u'0');
        ++i;
    }
    return text;
}

QString ForeignNamePath(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return {};
    const QString host = HostPath(path);
    if (host.isEmpty() || QFileInfo::exists(host))
        return {};
    // The first part of the path from its start that is not there stands for the foreign name;
    // the parts after it lie inside it.
    qsizetype start = 0;
    while (start < host.size()) {
        qsizetype end = start;
        while (end < host.size() && !FilePaths::IsSeparator(host.at(end)))
            ++end;
        const QString part = host.mid(start, end - start);
        if (!part.isEmpty() && !QFileInfo::exists(host.left(end))) {
            if (!part.contains(QChar::ReplacementCharacter))
                return {};
            const QStringList names = ForeignEntries(start > 0 ? host.left(start) : QStringLiteral("."), part);
            if (names.isEmpty())
                return {};
            // The same part of the program path: the parts after it are the same in both.
            const qsizetype after = host.size() - end;
            const qsizetype partEnd = path.size() - after;
            return path.left(partEnd - part.size()) + names.first() + path.mid(partEnd);
        }
        start = end + 1;
    }
    return {};
}

QString WhyNotReadable(const QString &path)
{
    const QString host = HostPath(path);
    if (host.isEmpty())
        return {};
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(host).constData(), &status) == 0) {
        if (S_ISREG(status.st_mode))
            return {};
        const char16_t *kind = S_ISDIR(status.st_mode) ? u"kind_folder" : SpecialKind(status.st_mode);
        return kind ? MsgWith(u"not_regular_file", {path, Msg(kind)}) : QString();
    }
#else
    const QFileInfo info(host);
    if (info.exists())
        return info.isFile()
                   ? QString()
                   : MsgWith(u"not_regular_file", {path, Msg(info.isDir() ? u"kind_folder" : u"kind_device")});
#endif
    const QString foreign = ForeignNamePath(path);
    return foreign.isEmpty() ? QString() : MsgWith(u"name_in_other_encoding", foreign);
}
