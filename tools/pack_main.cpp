// ragshot-pack: writes the assets folder as one pack file, as a phone package carries it.
#include <iostream>
#include <string>

#include "platform/assets/asset_reader.h"
#include "platform/os/atomic_save.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: ragshot-pack ASSETS_FOLDER PACK_FILE\n";
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    std::string error;
    auto pack = platform::build_asset_pack(argv[1], error);
    if (!pack) {
        std::cerr << "ragshot-pack: " << error << "\n";
        return 1;
    }
    // Whole or not at all: written beside the target, synced and renamed over it.
    if (!platform::save_text_file(argv[2], *pack, error)) {
        std::cerr << "ragshot-pack: " << error << "\n";
        return 1;
    }
    return 0;
}
