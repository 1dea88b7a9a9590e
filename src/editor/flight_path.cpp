/*
 * Reads a recorded flight from CSV text into points and draws it with debug lines. The reader
 * wants the expected header and stops at the first bad row, so a caller gets the whole path or an
 * error, not a part of one. Only the position and the event are kept; the other columns are not
 * parsed.
 */
#include "editor/flight_path.h"

#include <charconv>
#include <sstream>

#include "platform/assets/streaming_assets.h"
#include "platform/render/debug_draw.h"

namespace platform {

namespace {

// The number must fill the whole cell; trailing characters or an empty cell make it fail.
bool read_float(const std::string& text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<std::vector<Flight_point>> read_flight_path(const std::filesystem::path& file,
                                                          std::string& error) {
    std::optional<std::string> text = read_text_file(file, &error);
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    std::string line;
    // Only the start of the header is compared, so further columns may follow the event.
    if (!std::getline(in, line) || line.rfind("frame,seconds,x,y,z,speed,event", 0) != 0) {
        error = file.string() + ": not a flight trace (its first line is not the trace's header)";
        return std::nullopt;
    }
    std::vector<Flight_point> out;
    for (int number = 2; std::getline(in, line); ++number) {
        std::vector<std::string> cells;
        std::stringstream cut(line);
        for (std::string cell; std::getline(cut, cell, ',');) cells.push_back(cell);
        Flight_point p;
        // Splitting drops an empty last cell: "1,0.02,0,1,2,5," gives six cells, not seven. Six
        // are therefore enough, and the event is read only when a seventh exists.
        if (cells.size() < 6 || !read_float(cells[2], p.position.x) ||
            !read_float(cells[3], p.position.y) || !read_float(cells[4], p.position.z)) {
            error = file.string() + ": line " + std::to_string(number) + " is not a trace row";
            return std::nullopt;
        }
        if (cells.size() > 6) p.event = cells[6];
        out.push_back(std::move(p));
    }
    return out;
}

void draw_flight_path(const std::vector<Flight_point>& path, Debug_draw& draw) {
    const Color flight{0.3f, 0.9f, 1, 1}, event{1, 0.9f, 0.2f, 1}, end{1, 0.3f, 0.25f, 1};
    // Starts at the second point, so an empty path or a single sample draws no line.
    for (size_t i = 1; i < path.size(); ++i)
        draw.line(path[i - 1].position, path[i].position, flight);
    for (const Flight_point& p : path) {
        if (p.event.empty()) continue;
        const bool last = p.event == "win" || p.event == "lose";
        // This is the length of each arm, so a cross is 2 units wide at the end of the run and 1
        // unit at other events.
        const float s = last ? 1.0f : 0.5f;
        const Color c = last ? end : event;
        draw.line(p.position - Vec3{s, 0, 0}, p.position + Vec3{s, 0, 0}, c);
        draw.line(p.position - Vec3{0, s, 0}, p.position + Vec3{0, s, 0}, c);
        draw.line(p.position - Vec3{0, 0, s}, p.position + Vec3{0, 0, s}, c);
    }
}

}  // namespace platform
