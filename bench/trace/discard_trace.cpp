// The trace library of the benchmarks: it accepts every line and keeps none, so that a figure
// holds the module's own work and not the cost of writing its lines somewhere.
#include <windows.h>

extern "C" int __cdecl TVOTRACERAWA(unsigned int, const char*, int, const char*) { return 0; }

extern "C" int __cdecl TVOTRACERAWA_RESIDENT(unsigned int, const char*, int, const char*) { return 0; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
