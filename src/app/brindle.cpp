// Brindle: a desktop music manager for phones that take their library from an iTunesDB file.

#include "settings/ProgramPaths.h"
#include "shell/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brindle"));

    // Creating the window reads the media library; start() loads and applies the settings.
    MainWindow window(ProgramPaths::OfRunningProgram());
    window.start();
    window.show();
    const int result = app.exec();
    // Settings and media library are written once the window has closed.
    window.finish();
    return result;
}
