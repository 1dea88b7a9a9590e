// Recorded runs (--replay FILE): any text either reads, or is refused with a message. A recording
// that reads writes back as text that reads to the same recording, and its events make a script
// in frame order.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/input/input_recording.h"

using namespace platform;

namespace {
bool same(const Input_recording& a, const Input_recording& b) {
    if (a.events.size() != b.events.size() || a.settings.size() != b.settings.size() ||
        a.files != b.files)
        return false;
    for (std::size_t i = 0; i < a.events.size(); ++i)
        if (a.events[i].frame != b.events[i].frame) return false;
    return a.engine_version == b.engine_version && a.scene == b.scene && a.seed == b.seed &&
           a.autoplay == b.autoplay && a.steer == b.steer && a.dump_scene == b.dump_scene &&
           a.frames == b.frames && a.output == b.output;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input_recording::Parsed parsed = Input_recording::parse(fuzz::as_text(data, size));
    if (!parsed.recording) {
        fuzz::require(!parsed.error.empty(), "a refused recording says why");
        return 0;
    }
    const Input_recording& recording = *parsed.recording;
    Input_recording::Parsed again = Input_recording::parse(recording.to_text());
    fuzz::require(again.recording && same(recording, *again.recording),
                  "a recording writes back as text that reads to the same recording");
    const Input_script script = recording.script();
    const auto& entries = script.entries();
    for (std::size_t i = 1; i < entries.size(); ++i)
        fuzz::require(entries[i - 1].frame <= entries[i].frame, "the script is in frame order");
    return 0;
}
