#pragma once

// Keeps memory the program frees for its own reuse instead of handing it back to the system at
// once. A large card's tables are hundreds of thousands of small blocks and a few lists of
// megabytes; with the C library's defaults every scan faults them in again page by page, which
// on a virtual machine costs about a third of the scan. Call once, early in main().
void KeepFreedMemoryForReuse();
