#pragma once
// A flight trace as `ragshot --autoplay --trace FILE` writes it (CSV: frame, seconds, x, y, z,
// speed, event, object), read for the editor to draw over the course.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace platform {

class Debug_draw;

struct Flight_point {
    Vec3 position;
    std::string event;  // empty for a plain sample
};

// The points of a trace file; nothing, with `error` naming the file and line, when it is not one.
std::optional<std::vector<Flight_point>> read_flight_path(const std::filesystem::path& file,
                                                          std::string& error);
// The path as a line through its samples, and a cross at each event (red where the run ended).
void draw_flight_path(const std::vector<Flight_point>& path, Debug_draw& draw);

}  // namespace platform
