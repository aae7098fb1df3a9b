#include "MemoryFixture.h"

#include <QFile>

namespace MemoryFixture {

namespace {

qint64 startBytes = 0;

// A "Vm...:   1234 kB" line of /proc/self/status, in bytes; -1 when missing.
qint64 StatusBytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':')) {
            bool ok = false;
            const qint64 kb = line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kb * 1024 : -1;
        }
    }
    return -1;
}

} // namespace

bool StartPeak()
{
    // Writing 5 to clear_refs sets the peak (VmHWM) back to what is held now.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return false;
    clear.close();
    startBytes = StatusBytes("VmRSS");
    return startBytes >= 0 && StatusBytes("VmHWM") >= 0;
}

qint64 PeakGrowth()
{
    return StatusBytes("VmHWM") - startBytes;
}

} // namespace MemoryFixture
