#pragma once
// A recorded headless run: what it started from (engine version, scene, seed, the settings store,
// hashes of the scene's files), every input event applied with its frame, how many frames it ran
// and what it printed. Replaying the events on the same build and files prints the same output;
// the header lets a replay refuse, with a reason, where that no longer holds.
//
// The file is one JSON object, one event per line:
//   { "replay": 1, "engine_version": "0.1.0", "scene": "Level_1", "seed": 7,
//     "autoplay": { "aim": 0, "steer": false }, "dump_scene": false, "frames": 1139,
//     "files": [ { "file": "scenes/Level_1.json", "fnv1a64": "9c0d..." }, ... ],
//     "settings": [ { "key": "Money_value1", "int": 40 }, ... ],
//     "output": "{\"scene\":\"Level_1\",...}\n",
//     "events": [
//       { "frame": 12, "type": "pointer_down", "x": 640, "y": 88, "pointer": 2, "button": "left" },
//       { "frame": 30, "type": "key_down", "key": "Space" } ] }

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_paths.h"
#include "platform/input/input_event.h"
#include "platform/input/input_script.h"

namespace platform {

class Input;
class Settings_store;

// One file that a scene is made from, relative to the assets folder ("templates/figure.json"),
// with the 64-bit FNV-1a hash of its bytes in hex; "missing" when it cannot be read.
struct Asset_fingerprint {
    std::string file;
    std::string hash;
    bool operator==(const Asset_fingerprint&) const = default;
};

// One value of the settings store.
struct Saved_setting {
    std::string key;
    enum class Kind { integer, real, text } kind = Kind::integer;
    std::int32_t integer = 0;
    float real = 0;
    std::string text;
};

struct Input_recording {
    static constexpr int k_format = 1;

    std::string engine_version;
    std::string scene;
    std::uint64_t seed = 1;
    // The game played itself (its figures line is the output); aim and steering for reference.
    bool autoplay = false;
    float aim = 0;
    bool steer = false;
    // Without autoplay: the output was the scene dump rather than the summary line.
    bool dump_scene = false;
    // Frames the run stepped.
    long long frames = 0;
    std::vector<Asset_fingerprint> files;
    std::vector<Saved_setting> settings;
    std::string output;
    std::vector<Input_script::Entry> events;

    // The file's text (see above).
    std::string to_text() const;
    // The recorded events as a script that applies each at its frame, in recorded order.
    Input_script script() const;

    struct Parsed;
    // Reads the file's text; on an error the message names the key or event that is wrong.
    static Parsed parse(std::string_view text);
};

struct Input_recording::Parsed {
    std::optional<Input_recording> recording;
    std::string error;
};

// Collects the events that `input` applies into `recording` while it lives.
class Input_recorder {
public:
    Input_recorder(Input& input, Input_recording& recording);
    ~Input_recorder();
    Input_recorder(const Input_recorder&) = delete;
    Input_recorder& operator=(const Input_recorder&) = delete;

private:
    Input& input_;
};

// The scene file of `scene` and every template it uses (copies and template fields, through
// other templates too), sorted by file.
std::vector<Asset_fingerprint> fingerprint_scene_files(const Asset_paths& assets,
                                                       std::string_view scene);
// What differs between the files of a recording and those of now, one line per file
// ("scenes/Level_1.json has changed"); empty when they are the same.
std::vector<std::string> compare_fingerprints(const std::vector<Asset_fingerprint>& recorded,
                                              const std::vector<Asset_fingerprint>& now);

// Every value of `store`, in key order.
std::vector<Saved_setting> snapshot_settings(const Settings_store& store);
// Writes the values into `store` (other keys stay).
void restore_settings(Settings_store& store, const std::vector<Saved_setting>& settings);

}  // namespace platform
