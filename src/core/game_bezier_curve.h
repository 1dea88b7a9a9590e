#pragma once
// Points on quadratic and cubic Bezier curves by nested linear interpolation, the parameter
// limited to 0..1 (outside it the end points). Never instantiated.

#include <vector>

#include "platform/math/vec.h"

class Game_Bezier_curve {
  public:
    Game_Bezier_curve() = delete;

    // The quadratic curve through `_point_start` and `_point_end` pulled toward `_point_1`.
    static platform::Vec3 Get_point_Bezier(platform::Vec3 _point_start, platform::Vec3 _point_1,
                                           platform::Vec3 _point_end, float _step);
    // The cubic curve with control points `_point_1` and `_point_2`.
    static platform::Vec3 Get_point_Bezier(platform::Vec3 _point_start, platform::Vec3 _point_1,
                                           platform::Vec3 _point_2, platform::Vec3 _point_end,
                                           float _step);
    // The cubic curve of the list's first four points (later ones are ignored). With fewer, the
    // curve of the points there are: three give the quadratic, two a line, one that point,
    // none the zero vector.
    static platform::Vec3 Get_point_Bezier(const std::vector<platform::Vec3>& _point_array,
                                           float _step);
};
