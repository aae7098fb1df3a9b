// Brindle: a desktop music manager for phones that take their library from an iTunesDB file.

#include "StartOptions.h"

#include "i18n/MessageTexts.h"
#include "platform/FreedMemory.h"
#include "platform/StopSignals.h"
#include "settings/InstanceLock.h"
#include "settings/ProgramPaths.h"
#include "shell/MainWindow.h"
#include "shell/PhoneController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

void Print(FILE *stream, const QString &text)
{
    if (!text.isEmpty()) {
        std::fputs(text.toLocal8Bit().constData(), stream);
        std::fflush(stream);
    }
}

// Says on standard error and in a message box why the program does not start.
int Refuse(const QString &text)
{
    Print(stderr, text + u'\n');
    QMessageBox::warning(nullptr, QStringLiteral("Brindle"), text);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    KeepFreedMemoryForReuse();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    const StartOptions options = StartOptions::Parse(arguments);
    if (options.exit) {
        Print(stdout, options.output);
        Print(stderr, options.error);
        return options.exitCode;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brindle"));
    QApplication::setApplicationVersion(QStringLiteral(BRINDLE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(BRINDLE_APP_ID));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral(BRINDLE_APP_ID), QIcon(QStringLiteral(":/icons/brindle-256.png"))));
    // From here on SIGTERM, SIGHUP and SIGINT close the window once the event loop runs, so that
    // the settings and the media library are written and the lock is released.
    StopSignals stopSignals;

    ProgramPaths paths = ProgramPaths::OfRunningProgram();
    if (!options.settingsFile.isEmpty())
        paths.settingsFileChoice = QFileInfo(options.settingsFile).absoluteFilePath();
    // A second program on the same folder would share its settings and media library.
    InstanceLock lock;
    switch (lock.acquire(paths.programFolder)) {
    case InstanceLock::Status::Acquired:
        break;
    case InstanceLock::Status::HeldByOther:
        return Refuse(MsgWith(u"already_running",
                              {QDir::toNativeSeparators(paths.programFolder), QString::number(lock.holderProcess())}));
    case InstanceLock::Status::Unwritable:
        return Refuse(MsgWith(u"program_folder_locked", QDir::toNativeSeparators(paths.programFolder)));
    }

    // Creating the window reads the media library; start() loads and applies the settings.
    MainWindow window(paths);
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &window, [&window] {
        window.closeForSignal();
        // A question or dialog that is open does not hold the close: every event loop ends.
        QCoreApplication::exit(0);
    });
    window.start();
    window.show();
    if (options.demoCard)
        QTimer::singleShot(0, &window, [&window] { window.phone().useDemoCard(); });
    const int result = app.exec();
    // Settings and media library are written once the window has closed.
    window.finish();
    return result;
}
