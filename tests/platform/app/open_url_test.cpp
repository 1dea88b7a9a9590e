/*
 * Checks which addresses Url_opener accepts, how it passes one to an external program, and how it
 * reports failure. The opener is fetched as a subsystem of a Test_world and starts in record mode,
 * where accepted addresses only join a list. The later tests switch to launch mode and replace the
 * command before calling open().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/log.h"
#include "platform/app/open_url.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Temp_dir;
using test_support::Test_world;

namespace {

using test_support::read_file;

TEST(Open_url, OnlyHttpAndHttpsAddressesWithAHostAreAcceptedAndTheRestRefusedWithALogLine) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org/page?q=1#top", true},
        {"HTTP://Example.org", true},
        {"http://localhost:8080/x", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"mailto:someone@example.org", false},
        {"https://", false},
        {"http:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--help", false},
        {"--help https://example.org", false},
        {"xdg-open https://example.org", false},
    };
    Test_world world;
    auto& opener = world.engine().subsystem<Url_opener>();
    ASSERT_EQ(opener.mode(), Url_open_mode::record)
        << "an engine never starts a browser unless told";
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Log_capture log;
        Url_open_result r = opener.open(c.url);
        EXPECT_EQ(r.status, c.accepted ? Url_open_status::recorded : Url_open_status::refused);
        // No process is started for a recorded or a refused address, so both report -1.
        EXPECT_EQ(r.pid, -1);
        EXPECT_EQ(log.contains("refused"), !c.accepted);
        if (c.accepted) expected.emplace_back(c.url);
    }
    EXPECT_EQ(opener.recorded(), expected);
}

TEST(Open_url, TheOpenerGetsTheAddressAsOneArgumentThatNoShellInterprets) {
    Temp_dir dir;
    const auto out = dir / "argument";
    const auto marker = dir / "pwned";
    // The stand-in opener writes its one argument to a file; the shell here is the stand-in's
    // own, which only ever sees the address as data in "$1".
    Test_world world;
    auto& opener = world.engine().subsystem<Url_opener>();
    opener.set_mode(Url_open_mode::launch);
    // After "sh -c script" the next argument becomes $0 and the one after it $1. The output path
    // is thus $0, and the address the opener appends is $1. printf '%s' adds no newline, so the
    // file can equal the address exactly.
    opener.set_command({"sh", "-c", "printf '%s' \"$1\" > \"$0\"", out.string()});
    // ${IFS} stands where a command would need a space, since an address with a space is refused.
    // If a shell expanded any of these forms, touch would create the marker file.
    const std::string url = "https://example.org/?a=1;touch${IFS}" + marker.string() +
                            "&b=$(touch${IFS}" + marker.string() + ")'\"|`touch${IFS}" +
                            marker.string() + "`";

    Url_open_result r = opener.open(url);
    ASSERT_EQ(r.status, Url_open_status::launched);
    ASSERT_GT(r.pid, 0);
    // The program has to end before its output file is read, or the file could still be missing or
    // incomplete.
    EXPECT_EQ(wait_process(r.pid), 0);
    EXPECT_EQ(read_file(out), url);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "nothing in the address ran as a command";
    EXPECT_TRUE(opener.recorded().empty());
    world.step_frames(1);  // collects the ended opener; nothing is left waiting
}

TEST(Open_url, AnOpenerThatCannotStartIsLoggedAsAFailure) {
    Test_world world;
    auto& opener = world.engine().subsystem<Url_opener>();
    opener.set_mode(Url_open_mode::launch);
    // No such program exists, so the start itself fails; the status must say so, and the log must
    // name both the address and the command.
    opener.set_command({"/nonexistent/ragshot-opener"});
    Log_capture log;
    Url_open_result r = opener.open("https://example.org/");
    EXPECT_EQ(r.status, Url_open_status::failed);
    EXPECT_TRUE(log.contains("cannot open the address 'https://example.org/'"));
    EXPECT_TRUE(log.contains("/nonexistent/ragshot-opener"));
}

}  // namespace
