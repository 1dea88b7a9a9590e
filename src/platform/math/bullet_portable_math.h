#pragma once
// Included before every file that is compiled with Bullet's headers (cmake/play_libraries.cmake):
// Bullet's float btAtan2, btAtan, btAsin, btAcos and btTan call these C library functions, whose
// last bits differ between CPUs; the names are taken to the portable ones.
#ifdef __cplusplus
#include <cmath>
#endif
#include <math.h>

#include "portable_math.h"

#define atan2f ragshot_atan2f
#define atanf ragshot_atanf
#define asinf ragshot_asinf
#define acosf ragshot_acosf
#define tanf ragshot_tanf
