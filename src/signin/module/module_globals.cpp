#include "signin/module/module_globals.h"

HMODULE g_hResModule = nullptr;
CStringEx g_strDlgCaption;
