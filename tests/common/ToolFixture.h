#pragma once

#include <QString>
#include <QStringList>

// Running brindle-db from a test, and the card folders its runs change.
namespace ToolFixture {

struct Run
{
    int exitCode = -1; // -1 when the program did not end normally
    QStringList out;   // standard output, one entry a non-empty line
    QString err;
};

// Runs brindle-db (from BRINDLE_BIN_DIR) with `arguments` and waits for it, up to 10 minutes.
Run RunBrindleDb(const QStringList &arguments);

// Copies the folder `from` with everything below it to `to`; false on the first failure.
bool CopyTree(const QString &from, const QString &to);

} // namespace ToolFixture
