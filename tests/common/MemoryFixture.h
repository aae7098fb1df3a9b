#pragma once

#include <QtGlobal>

// The memory the test process holds, for tests that show a reader stays within a bound however
// large a file claims to be (Linux: /proc/self).
namespace MemoryFixture {

// Starts a new peak: PeakGrowth then counts from the memory held now. False where the system
// cannot measure it (the test then skips).
bool StartPeak();

// How far the peak resident memory since StartPeak rose above what was held then, in bytes.
qint64 PeakGrowth();

} // namespace MemoryFixture
