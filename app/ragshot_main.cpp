// ragshot: the game. Until the window exists it runs headless commands only.

#include <cstdio>
#include <string>

#include "platform/app/command_line.h"

int main(int argc, char** argv) {
    bool help = false;
    platform::Command_line cl("ragshot", "A human-cannonball arcade game.");
    cl.flag("--help", "show this help and exit", &help);
    if (auto error = cl.parse(argc, argv)) {
        std::fprintf(stderr, "ragshot: %s\n", error->c_str());
        return 2;
    }
    std::printf("%s", cl.help().c_str());
    return 0;
}
