#include "core/freed_memory.h"

#if defined(__APPLE__)
#include <malloc/malloc.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

void returnFreedMemory()
{
#if defined(__APPLE__)
    malloc_zone_pressure_relief(nullptr, 0); // every zone, as much as it can
#elif defined(__GLIBC__)
    malloc_trim(0); // every arena, the scan threads' included
#endif
}
