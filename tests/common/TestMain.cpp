/*
 * Creates the application, gives it a name, and exits with the count of failed test classes.
 */
#include "TestRegistry.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BrindleTests"));
    return TestRegistry::RunAll(argc, argv);
}
