// Large tables that start out all zero: the pages are taken from the system
// already zeroed and only become memory when first written, so a table
// costs nothing at start-up and nothing to empty again.
#pragma once
#include <cstddef>

// Null when the system has no room for it.
void* zero_pages_alloc(size_t bytes);
// All zero again; the pages written since go back to the system.
void zero_pages_clear(void* p, size_t bytes);
