#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

// What every fuzz target shares: the entry point libFuzzer (or the replay program) calls, and a
// check that stops the run with a message when a property of a reader's result does not hold.
// A failed check aborts, so libFuzzer saves the input as a finding.

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size);

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace Fuzz {

// The input as bytes (a deep copy: readers may keep what they are given).
inline QByteArray Bytes(const unsigned char *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A folder of this process for the files a target reads back (in memory where /dev/shm exists),
// ending with "/". Made on the first call, removed at exit.
QString ScratchFolder();

// Writes `bytes` to `name` in the scratch folder and returns the file's path.
QString WriteScratch(const QString &name, const QByteArray &bytes);

} // namespace Fuzz
