// What the module does when it is attached to a host process and detached from it. Both run under
// the loader lock on the thread that loads or frees the module; neither throws.
#pragma once

#include <windows.h>

void OnProcessAttach(HINSTANCE instance);
// `processEnding`: the whole process is exiting, so nothing may wait or unload.
void OnProcessDetach(HINSTANCE instance, bool processEnding);
