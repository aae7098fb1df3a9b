#pragma once

#include <cstddef>

// Asks the system to back a large, freshly reserved buffer with large memory pages, so that
// filling it costs a few hundred page faults instead of tens of thousands. Only a hint: it does
// nothing where the system has no such pages.
void PreferLargePages(void *buffer, std::size_t size);
