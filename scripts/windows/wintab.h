/* Debian's qtbase source leaves out the tablet header the Windows platform plugin includes.
 * Wine's LGPL header stands in for it; it expects two macros from Wine's own winnt.h. */
#ifndef TILIVAKKA_WINTAB_H
#define TILIVAKKA_WINTAB_H
#include <windows.h>
#include <_mingw_dxhelper.h>
#ifndef API
#define API WINAPI
#endif
#include "wine_wintab.h"
#endif
