/*
 * Chooses the card probe the program uses and implements both kinds. OpenCardLibrary tries to load
 * a CardProbe shared library from the program folder and wraps its exported connect and disk in
 * SharedCardLibrary, which owns the QLibrary and unloads it when destroyed. If the library does
 * not load, or either symbol is missing or resolves to another file, it falls back to
 * BuiltInCardProbe. That probe refreshes the shared DriveTable in connect, scans its removable
 * drives for phone folders and keeps the letter it finds for disk to return, so disk only has a
 * meaningful answer after connect.
 */
#include "CardLibrary.h"

#include "DriveTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace {

// The sub-folder of `folder` called `name`, whatever the case of its letters; empty if none.
QString ChildFolder(const QString &folder, const QString &name)
{
    // Hidden folders are listed too, and each name is compared without regard to case, so "ITUNES"
    // or "Mobile" match; the first match in listing order wins.
    const QStringList children = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &child : children) {
        if (child.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + child;
    }
    return {};
}

bool HoldsPhoneFolders(const QString &root)
{
    const QString itunes = ChildFolder(root, QStringLiteral("iTunes"));
    // An iTunes folder counts only when it holds iTunes_Control; without it the check falls
    // through to the mobile folder.
    if (!itunes.isEmpty() && !ChildFolder(itunes, QStringLiteral("iTunes_Control")).isEmpty())
        return true;
    return !ChildFolder(root, QStringLiteral("mobile")).isEmpty();
}

// The card library loaded from the program folder.
class SharedCardLibrary : public CardLibrary
{
public:
    using ConnectFunction = unsigned char (*)(int);
    using DiskFunction = char (*)(char);

    SharedCardLibrary(std::unique_ptr<QLibrary> library, ConnectFunction connect, DiskFunction disk)
        : library_(std::move(library))
        , connect_(connect)
        , disk_(disk)
    {
    }
    // The two function pointers point into this library, so it is unloaded only here, after they
    // can no longer be called.
    ~SharedCardLibrary() override { library_->unload(); }

    quint8 connect(int argument) override { return connect_(argument); }
    char disk(char argument) override { return disk_(argument); }

private:
    std::unique_ptr<QLibrary> library_;
    ConnectFunction connect_;
    DiskFunction disk_;
};

// Whether `symbol` lives in the loaded library file itself. On Unix a lookup through a library
// handle also searches the libraries it depends on, so a CardProbe without its own "connect"
// would hand out the C library's socket connect().
bool DefinedIn(QFunctionPointer symbol, const QLibrary &library)
{
#ifdef Q_OS_UNIX
    Dl_info info{};
    // An address that dladdr cannot place in a loaded file, or a file without a name, counts as
    // not defined in the library.
    if (!dladdr(reinterpret_cast<void *>(symbol), &info) || !info.dli_fname)
        return false;
    // Both paths are made canonical, so a symlinked or relative library name still compares equal;
    // an empty canonical path never matches.
    const QString owner = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
    const QString loaded = QFileInfo(library.fileName()).canonicalFilePath();
    return !owner.isEmpty() && owner == loaded;
#else
    Q_UNUSED(library);
    // Off Unix, any symbol that resolved is accepted as the library's own.
    return symbol != nullptr;
#endif
}

} // namespace

BuiltInCardProbe::BuiltInCardProbe(DriveTable &table, VolumeSource volumes)
    : table_(table)
    , volumes_(std::move(volumes))
{
}

quint8 BuiltInCardProbe::connect(int /*argument*/)
{
    // Refreshing first gives a card plugged in since the last call its letter before the scan.
    if (volumes_)
        AssignDriveLetters(table_, volumes_());
    // Cleared on each call, so disk returns 0 after a connect that found no card.
    letter_ = 0;
    for (const DriveTable::Drive &drive : table_.drives()) {
        // Letters outside ASCII A to Z are skipped because letter_ holds a single char.
        if (drive.letter == u'C' || drive.type != DriveType::Removable || drive.letter < u'A' || drive.letter > u'Z')
            continue;
        if (HoldsPhoneFolders(drive.root)) {
            letter_ = char(drive.letter.unicode());
            return 1;
        }
    }
    return 0;
}

char BuiltInCardProbe::disk(char /*argument*/)
{
    return letter_;
}

std::unique_ptr<CardLibrary> OpenCardLibrary(const QString &programFolder, DriveTable &table, VolumeSource volumes)
{
    if (!programFolder.isEmpty()) {
        auto library = std::make_unique<QLibrary>(QDir(programFolder).filePath(QStringLiteral("CardProbe")));
        if (library->load()) {
            const QFunctionPointer connect = library->resolve("connect");
            const QFunctionPointer disk = library->resolve("disk");
            // Both symbols must resolve and be defined in this file; a CardProbe lacking its own
            // connect would otherwise hand out a C library function.
            if (connect && disk && DefinedIn(connect, *library) && DefinedIn(disk, *library)) {
                return std::make_unique<SharedCardLibrary>(
                    std::move(library), reinterpret_cast<SharedCardLibrary::ConnectFunction>(connect),
                    reinterpret_cast<SharedCardLibrary::DiskFunction>(disk));
            }
            // Reached when a symbol is missing or foreign; the library is released before the
            // built-in probe takes over.
            library->unload();
        }
    }
    return std::make_unique<BuiltInCardProbe>(table, std::move(volumes));
}
