// The settings store opened from any bytes. Whatever the file holds, the store opens; a file it
// cannot read is moved aside unchanged (nothing saved is thrown away); and a save afterwards
// reaches the file and survives a reopen together with every value that was read.

#include <cstdint>
#include <string>

#include "fuzz_support.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
fs::path g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    g_dir = fuzz::scratch_dir() / "store";
    fs::create_directories(g_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::empty_dir(g_dir);
    const fs::path path = g_dir / "settings.sqlite";
    const std::string_view bytes = fuzz::as_text(data, size);
    fuzz::write_file(path, bytes);

    Settings_store store;
    fuzz::require(store.open(path), "a writable folder always gives a store backed by its file");
    const fs::path aside = fs::path(path.string() + ".unreadable-1");
    if (fs::exists(aside))
        fuzz::require(fuzz::read_file(aside) == bytes, "a file moved aside keeps its bytes");

    const std::size_t read = store.size();
    store.set_int("Fuzz_probe", 7);
    store.set_string("Fuzz_text", bytes.substr(0, 64));
    fuzz::require(store.save(), "a save to a store opened from its file succeeds");

    Settings_store again;
    fuzz::require(again.open(path), "the saved file opens again");
    fuzz::require(again.get_int("Fuzz_probe") == 7 &&
                      again.get_string("Fuzz_text") == bytes.substr(0, 64),
                  "a save that returned is in the file");
    fuzz::require(again.size() == store.size() && store.size() >= read,
                  "the values read at open are still there after the save");
    return 0;
}
