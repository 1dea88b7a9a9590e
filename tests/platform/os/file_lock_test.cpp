#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/os/file_lock.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Temp_dir;
namespace fs = std::filesystem;

namespace {

const std::string k_our_id = std::to_string(::getpid()) + "\n";

// What a game finds in a data folder, by what is there before it: each case takes the lock or
// names the one who holds it. (flock goes with each opening of the file, so a second lock taken
// by this process is refused just as another process's would be.)
TEST(Data_folder_lock, IsTakenOnAFreeFolderAndRefusedWhileAnotherHoldsIt) {
    struct Case {
        const char* name;
        const char* lock_text;  // the lock file's bytes before, or null for none
        bool another_holds;
    };
    for (const Case& c :
         {Case{"a new folder", nullptr, false},
          Case{"left by a game that has ended or crashed", "99999999\n", false},
          Case{"an empty lock file", "", false}, Case{"held by another game", nullptr, true}}) {
        SCOPED_TRACE(c.name);
        Temp_dir dir;
        if (c.lock_text) test_support::write_file(dir / "ragshot.lock", c.lock_text);
        std::unique_ptr<Data_folder_lock> other;
        if (c.another_holds) {
            other = std::make_unique<Data_folder_lock>(dir.path());
            ASSERT_TRUE(other->held());
        }
        Data_folder_lock lock(dir.path());
        EXPECT_EQ(lock.held(), !c.another_holds);
        EXPECT_EQ(lock.holder(), c.another_holds ? ::getpid() : 0);
        EXPECT_EQ(test_support::read_file(dir / "ragshot.lock"), k_our_id)
            << "the holder's id, whoever holds it";
        if (c.another_holds) {
            other.reset();
            EXPECT_TRUE(Data_folder_lock(dir.path()).held()) << "freed when its holder ends";
        }
    }
}

}  // namespace
