// Key-code names (stored key bindings, input scripts): a name parses only when it is a member's
// exact name, and then names that member back; any value prints as a member's name or nothing.

#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "platform/input/key_code.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name = fuzz::as_text(data, size);
    if (auto code = parse_key_code(name))
        fuzz::require(to_string(*code) == name, "a parsed name prints back as itself");

    if (size >= sizeof(int)) {
        int raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        const std::string_view printed = to_string(static_cast<Key_code>(raw));
        if (!printed.empty())
            fuzz::require(parse_key_code(printed) == static_cast<Key_code>(raw),
                          "a printed member parses back to itself");
        if (auto mouse = mouse_button_key(raw))
            fuzz::require(raw >= 0 && raw <= 6 && !to_string(*mouse).empty(),
                          "only buttons 0 to 6 are mouse keys");
    }
    return 0;
}
