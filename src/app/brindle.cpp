// Brindle: a desktop music manager for phones that take their library from an iTunesDB file.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brindle"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brindle"));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
