// ragshot-pack: writes the assets folder as one pack file, as a phone package carries it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/assets/asset_reader.h"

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
    // Written beside the target and renamed, so that a failed write leaves no half pack.
    const std::string target = argv[2];
    const std::string part = target + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(pack->data(), static_cast<std::streamsize>(pack->size()));
        out.close();
        if (!out) {
            std::cerr << "ragshot-pack: " << part << ": cannot be written\n";
            std::remove(part.c_str());
            return 1;
        }
    }
    if (std::rename(part.c_str(), target.c_str()) != 0) {
        std::cerr << "ragshot-pack: " << target << ": cannot be written\n";
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
