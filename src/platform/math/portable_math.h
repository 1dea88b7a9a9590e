#pragma once
// Float functions that return the same bits on every CPU and C library.
// The C library's atan2f, atanf, asinf, acosf and tanf differ in the last bit between x86-64 and
// arm64 (glibc's arm64 build fuses multiply-adds), and so would a replay of the same run. These
// compute in double with additions, multiplications, divisions and square roots only, which
// IEEE 754 rounds the same everywhere (the build turns off contraction into fused multiply-adds),
// and round once to float: within one unit in the last place of the exact value.
// sinf, cosf, expf, powf, logf and sqrtf agree between the two (measured on glibc 2.36) and are
// used as they are.

namespace platform {

float portable_atan(float x);
float portable_atan2(float y, float x);
float portable_asin(float x);
float portable_acos(float x);
// Exact to float for |x| below about 1e5 radians; past that the argument reduction loses bits,
// the same bits everywhere.
float portable_tan(float x);

}  // namespace platform

// The same functions by C names, for libraries built with their calls renamed to these (Bullet's
// btAtan2, btAtan, btAsin, btAcos and btTan; see cmake/play_libraries.cmake).
extern "C" {
float ragshot_atanf(float x);
float ragshot_atan2f(float y, float x);
float ragshot_asinf(float x);
float ragshot_acosf(float x);
float ragshot_tanf(float x);
}
