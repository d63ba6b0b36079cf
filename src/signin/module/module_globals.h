// Globals of the sign-in module, shared by its windows and its manager. Touched on the host's
// user-interface thread and by the attach and detach handlers only.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

// The resource module kxres.dll (templates, images, texts of the login windows); NULL when it
// could not be loaded.
extern HMODULE g_hResModule;

// Caption of the browser-control login dialog, set by the host; empty at start.
extern CStringEx g_strDlgCaption;
