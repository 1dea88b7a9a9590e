#pragma once
// Where the figure flew in one run, for `--autoplay --trace FILE`: a CSV row per frame while the
// figure flies (frame, game seconds, position, speed) and a row for each event on its way (the
// launch, a payment, a trampoline's throw, a wall's stop or throw, a death zone, the finish, the
// end of the run). The editor draws such a file over the course (`--edit --trace FILE`).
//
//   frame,seconds,x,y,z,speed,event,object
//   120,2.000,0.02,3.41,9.87,31.2,,
//   161,2.683,0.11,7.90,41.02,28.4,pay,Coin_2

#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/ref.h"

namespace platform {
class Engine;
class Scene_object;
}  // namespace platform
class Player_control;

struct Trace_row {
    long long frame = 0;
    double seconds = 0;
    platform::Vec3 position;
    float speed = 0;     // world units per second
    std::string event;   // empty for a plain sample
    std::string object;  // the object path of the event's object
};

class Flight_trace {
  public:
    // Hooks the events of the level loaded in `engine` (which must outlive the trace).
    explicit Flight_trace(platform::Engine& engine);
    ~Flight_trace();
    Flight_trace(const Flight_trace&) = delete;
    Flight_trace& operator=(const Flight_trace&) = delete;

    // After each frame: a sample while the figure flies, and the run's end once.
    void after_frame();
    const std::vector<Trace_row>& rows() const { return rows_; }
    std::string csv() const;
    // Writes csv() to `file`; false with `error` naming the file when it cannot.
    bool write(const std::filesystem::path& file, std::string& error) const;

  private:
    void add(std::string event, const platform::Scene_object* object);

    platform::Engine& engine_;
    platform::Ref<Player_control> figure_;
    platform::Scene_object* listener_object_ = nullptr;
    bool launched_ = false;
    bool ended_ = false;
    std::vector<Trace_row> rows_;
};
