// Brindle: a desktop music manager for phones that take their library from an iTunesDB file.

#include "shell/main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brindle"));

    MainWindow window;
    window.show();
    return app.exec();
}
