// Input scripts (--input, --input-file): any text either parses, with entries in frame order,
// or is refused with a message naming the entry. A parsed script then plays in a headless
// engine until its last event.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"

using namespace platform;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input_script::Parsed parsed = Input_script::parse(fuzz::as_text(data, size));
    if (!parsed.script) {
        fuzz::require(parsed.error.rfind("input script entry ", 0) == 0,
                      "a refused script names the entry");
        return 0;
    }
    const auto& entries = parsed.script->entries();
    for (std::size_t i = 1; i < entries.size(); ++i)
        fuzz::require(entries[i - 1].frame <= entries[i].frame, "entries are in frame order");
    // Playing is only worth its time for short scripts.
    if (entries.empty() || entries.back().frame > 240) return 0;
    const long long last = entries.back().frame;

    fuzz::Game_context context;
    Engine engine;
    Input& input = engine.subsystem<Input>();
    input.set_script(std::move(*parsed.script));
    for (long long frame = 0; frame <= last; ++frame) engine.step_frame(1.0f / 60.0f);
    return 0;
}
