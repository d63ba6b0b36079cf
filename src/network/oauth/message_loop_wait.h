// Waiting for a handle on a thread that must keep serving its windows.
#pragma once

#include <windows.h>

// Waits up to dwTimeoutMs (INFINITE: without limit) for the handle, dispatching every message that
// arrives meanwhile. A WM_QUIT ends the wait early and is posted again, so that the thread's own
// loop still ends. Always 1.
int WaitWithMessageLoop(HANDLE hHandle, DWORD dwTimeoutMs);
