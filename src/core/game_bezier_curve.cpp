/*
 * Evaluates curves by interpolating neighbouring points at the same step, again and again, until
 * one point is left. The list overload only picks the form that fits its number of points.
 */
#include "core/game_bezier_curve.h"

#include <algorithm>

using platform::Vec3;

namespace {
Vec3 lerp_clamped(Vec3 a, Vec3 b, float t) {
    // Without this limit a step of 1.5 would run past b instead of stopping there.
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}
}  // namespace

Vec3 Game_Bezier_curve::Get_point_Bezier(Vec3 _point_start, Vec3 _point_1, Vec3 _point_end,
                                         float _step) {
    Vec3 a = lerp_clamped(_point_start, _point_1, _step);
    Vec3 b = lerp_clamped(_point_1, _point_end, _step);
    // For x values 0, 10, 0 and step 0.25, a is 2.5 and b is 7.5, which gives 3.75.
    return lerp_clamped(a, b, _step);
}

Vec3 Game_Bezier_curve::Get_point_Bezier(Vec3 _point_start, Vec3 _point_1, Vec3 _point_2,
                                         Vec3 _point_end, float _step) {
    Vec3 a = lerp_clamped(_point_start, _point_1, _step);
    Vec3 b = lerp_clamped(_point_1, _point_2, _step);
    Vec3 c = lerp_clamped(_point_2, _point_end, _step);
    // Three points become two here, then one: x values 0, 8, 8, 0 at step 0.5 give 4, 8, 4, then 6
    // and 6, then 6.
    Vec3 ab = lerp_clamped(a, b, _step);
    Vec3 bc = lerp_clamped(b, c, _step);
    return lerp_clamped(ab, bc, _step);
}

Vec3 Game_Bezier_curve::Get_point_Bezier(const std::vector<Vec3>& _point_array, float _step) {
    const auto& p = _point_array;
    switch (p.size()) {
        case 0:
            return {};
        case 1:
            return p[0];
        case 2:
            return lerp_clamped(p[0], p[1], _step);
        case 3:
            return Get_point_Bezier(p[0], p[1], p[2], _step);
        default:
            return Get_point_Bezier(p[0], p[1], p[2], p[3], _step);
    }
}
