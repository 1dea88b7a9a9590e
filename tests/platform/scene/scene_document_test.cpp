/*
 * Checks edits made directly in the text of a scene, the undo history and the saving of text to
 * disk. Most edit tests start from the same hand-laid scene and compare the whole result with the
 * original plus one expected change, so a byte moved elsewhere fails them. Objects are addressed
 * by paths from a root, with names joined by slashes. The save tests look at what is left on disk
 * after success and after failure.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/scene/scene_document.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Temp_dir;

namespace {

// Laid out by hand, as authors do: the edits must keep every other byte.
const char* const k_authored_scene = R"({ "name": "Level",
  "objects": [
    { "name": "Game",   "components": [ { "type": "Game_administrator" } ] },
    { "name": "Course", "position": [0, 0,   0],
      "children": [
        { "name": "Coin_3", "position": [1.5, 2, 10],
          "components": [ { "type": "Object_kick_money", "Money": 5 } ] },
        { "template": "crate" } ] },
    { "template": "bystander", "name": "Walker", "rotation": [0, 180, 0] }
  ] }
)";

// Parses the text with a callback that gives the root name of a template: "crate" becomes "Crate",
// others stay as they are. That is how the unnamed copy under Course gets the path Course/Crate.
// The text must be a valid scene, since the result is dereferenced.
Scene_document authored_document(const std::string& text = k_authored_scene) {
    std::string error;
    auto d = Scene_document::from_text(
        text, error, [](const std::string& t) { return t == "crate" ? std::string("Crate") : t; });
    EXPECT_TRUE(d) << error;
    return *d;
}

// Cuts out the first occurrence only, so the part has to be long enough to be unique. A part that
// is not found fails the test and leaves the text as it was.
std::string text_without(std::string text, const std::string& part) {
    const size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    if (at != std::string::npos) text.erase(at, part.size());
    return text;
}

}  // namespace

TEST(Scene_document, NamesObjectsByPathWithTemplateCopiesCalledAfterTheirRoot) {
    Scene_document d = authored_document();
    EXPECT_EQ(d.object_paths(), (std::vector<std::string>{"Game", "Course", "Course/Coin_3",
                                                          "Course/Crate", "Walker"}));
    EXPECT_EQ(d.vec3("Course/Coin_3", "position"), (Vec3{1.5f, 2, 10}));
    // A key that is not written gives no value, rather than a default of zeros.
    EXPECT_FALSE(d.vec3("Game", "position"));
    EXPECT_FALSE(d.has_object("Coin_3"));  // paths start at a root
}

TEST(Scene_document, AChangedValueIsTheOnlyChangeInTheText) {
    Scene_document d = authored_document();
    ASSERT_TRUE(d.set_vec3("Course/Coin_3", "position", {2, 2, 10.25f}));
    std::string expected = k_authored_scene;
    // The 12 is the length of the old list in bytes. Whole numbers are expected without a decimal
    // point.
    expected.replace(expected.find("[1.5, 2, 10]"), 12, "[2, 2, 10.25]");
    EXPECT_EQ(d.text(), expected);
    // An unknown path is refused before the text is touched.
    EXPECT_FALSE(d.set_vec3("Course/Nothing", "position", {}));
    EXPECT_EQ(d.text(), expected);
}

TEST(Scene_document, AKeyNotWrittenYetGoesAfterTheNameOrTheTemplate) {
    Scene_document d = authored_document();
    ASSERT_TRUE(d.set_vec3("Game", "position", {0, -0.5f, 3}));
    ASSERT_TRUE(d.set_vec3("Course/Crate", "scale", {2, 2, 2}));
    std::string expected = k_authored_scene;
    // Game has a name, so the new key follows it; the crate has none, so its key follows the
    // template. The lengths 7 and 9 cover exactly the searched pieces.
    expected.replace(expected.find("\"Game\","), 7, "\"Game\", \"position\": [0, -0.5, 3],");
    expected.replace(expected.find("\"crate\" }"), 9, "\"crate\", \"scale\": [2, 2, 2] }");
    EXPECT_EQ(d.text(), expected);
    EXPECT_EQ(d.vec3("Game", "position"), (Vec3{0, -0.5f, 3}));
}

TEST(Scene_document, ACopyTakesTheNextFreeNumberAndSitsRightAfterTheOriginal) {
    Scene_document d = authored_document();
    EXPECT_EQ(d.duplicate("Course/Coin_3"), "Course/Coin_4");
    // Coin_4 is taken by now, so the number goes on to 5. The copy is put directly behind Coin_3,
    // which is why Coin_5 precedes Coin_4 in the paths below.
    EXPECT_EQ(d.duplicate("Course/Coin_3"), "Course/Coin_5");
    // A copy of an unnamed template copy gets a name of its own.
    EXPECT_EQ(d.duplicate("Course/Crate"), "Course/Crate_2");
    // A name without a number counts as the first, so its copy starts at 2.
    EXPECT_EQ(d.duplicate("Walker"), "Walker_2");
    EXPECT_EQ(d.object_paths(),
              (std::vector<std::string>{"Game", "Course", "Course/Coin_3", "Course/Coin_5",
                                        "Course/Coin_4", "Course/Crate", "Course/Crate_2", "Walker",
                                        "Walker_2"}));
    EXPECT_EQ(d.vec3("Course/Coin_5", "position"), (Vec3{1.5f, 2, 10}));
    EXPECT_NE(d.text().find(R"({ "name": "Crate_2", "template": "crate" })"), std::string::npos);
    EXPECT_FALSE(d.duplicate("Nothing"));
}

TEST(Scene_document, RemovingAnObjectTakesItsCommaAndLeavesTheRestAsWritten) {
    struct Case {
        const char* path;
        const char* removed;  // the bytes that go
    };
    // The first item of a list goes with the comma and space after it, a later one with the comma
    // and space before it. Either way the remaining list stays valid JSON.
    const Case cases[] = {
        {"Game", R"({ "name": "Game",   "components": [ { "type": "Game_administrator" } ] },
    )"},
        {"Course/Crate", ",\n        { \"template\": \"crate\" }"},
        {"Walker",
         ",\n    { \"template\": \"bystander\", \"name\": \"Walker\", \"rotation\": [0, 180, 0] }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case needs a fresh document, as the expected text is the original less one piece.
        Scene_document d = authored_document();
        ASSERT_TRUE(d.remove(c.path));
        EXPECT_EQ(d.text(), text_without(k_authored_scene, c.removed));
        EXPECT_FALSE(d.has_object(c.path));
    }
    // The only item of a list leaves the list empty; its children go with an object.
    Scene_document d = authored_document();
    ASSERT_TRUE(d.remove("Course/Coin_3"));
    ASSERT_TRUE(d.remove("Course/Crate"));
    EXPECT_NE(d.text().find("\"children\": []"), std::string::npos);
    ASSERT_TRUE(d.remove("Course"));
    EXPECT_EQ(d.object_paths(), (std::vector<std::string>{"Game", "Walker"}));
}

TEST(Scene_document, APlacedTemplateIsAddedAfterTheLastRootUnderAFreeName) {
    Scene_document d = authored_document();
    // Walker is already a root, so the asked name gets the next free number.
    EXPECT_EQ(d.add_template("bystander", "Walker", {4, 0, 20}), "Walker_2");
    const std::string tail = R"(, "rotation": [0, 180, 0] },
    { "template": "bystander", "name": "Walker_2", "position": [4, 0, 20] }
  ] }
)";
    EXPECT_TRUE(d.text().ends_with(tail)) << d.text();
    Scene_document empty = authored_document(R"({ "name": "E", "objects": [] })");
    // An empty list has no item to follow and no layout to copy, so the object goes in on the same
    // line without a comma.
    EXPECT_EQ(empty.add_template("crate", "Crate", {0, 0.5f, 0}), "Crate");
    EXPECT_EQ(
        empty.text(),
        R"({ "name": "E", "objects": [ { "template": "crate", "name": "Crate", "position": [0, 0.5, 0] } ] })");
}

TEST(Scene_document, TextThatIsNoSceneIsRefusedAndTheOldTextKept) {
    std::string error;
    // The lists are never closed, so parsing fails and the message gives a byte position.
    EXPECT_FALSE(Scene_document::from_text("{ \"objects\": [ ", error));
    EXPECT_NE(error.find("byte"), std::string::npos) << error;
    // Valid JSON, but without the objects list it is no scene.
    EXPECT_FALSE(Scene_document::from_text("{ \"name\": \"x\" }", error));
    Scene_document d = authored_document();
    // A failed replacement must leave both the text and the objects found in it, so both are
    // checked.
    EXPECT_FALSE(d.set_text("[1, 2]", error));
    EXPECT_EQ(d.text(), k_authored_scene);
    EXPECT_TRUE(d.has_object("Walker"));
}

TEST(Scene_document, NumbersAreWrittenShortAndReadBackTheSame) {
    // A float is written with as few digits as bring back the same value: 0.1 needs one, a third
    // needs eight. Negative zero loses its sign.
    const std::pair<float, const char*> cases[] = {
        {0, "0"},
        {-0.0f, "0"},
        {1, "1"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {10.25f, "10.25"},
        {1.0f / 3.0f, "0.33333334"},
        {300, "300"},
        {1e-7f, "1e-07"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(format_scene_number(value), text) << value;
}

TEST(Edit_history, UndoAndRedoWalkTheStatesAndANewEditDropsWhatWasUndone) {
    Edit_history h("a");
    EXPECT_FALSE(h.can_undo());
    h.push("b");
    h.push("c");
    h.push("c");  // no change, no state
    EXPECT_EQ(h.undo(), "b");
    EXPECT_EQ(h.undo(), "a");
    EXPECT_FALSE(h.can_undo());
    // At the oldest state undo returns that state again.
    EXPECT_EQ(h.undo(), "a");
    EXPECT_EQ(h.redo(), "b");
    // Pushed while at "b", so "c" is dropped and the states become a, b, d.
    h.push("d");
    EXPECT_FALSE(h.can_redo());
    EXPECT_EQ(h.undo(), "b");
    EXPECT_EQ(h.redo(), "d");
}

TEST(Save_text_file, ReplacesTheFileWholeAndKeepsItsPermissions) {
    Temp_dir dir;
    const auto file = dir / "Level.json";
    test_support::write_file(file, "old");
    ::chmod(file.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(save_text_file(file, "new text", error)) << error;
    EXPECT_EQ(test_support::read_file(file), "new text");
    struct stat st {};
    ::stat(file.c_str(), &st);
    // The mask leaves the permission bits and drops the file type that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No helper file may remain beside the saved one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".saving"));
}

TEST(Save_text_file, AReadOnlyFileIsRefusedAsSuchAndLeftAlone) {
    Temp_dir dir;
    const auto file = dir / "Level.json";
    test_support::write_file(file, "old");
    ::chmod(file.c_str(), 0444);
    std::string error;
    EXPECT_FALSE(save_text_file(file, "new", error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(test_support::read_file(file), "old");
}

TEST(Save_text_file, AFullDiskSaysSoAndLeavesTheOldFileWhole) {
    Temp_dir dir;
    const auto file = dir / "Level.json";
    // At 1000 bytes the old content fits under the limit of 4096 set below, and the new 100000
    // bytes do not, so the write breaks off partway.
    const std::string old(1000, 'o');
    test_support::write_file(file, old);
    // The size limit is set in a child so that the test program keeps its own.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default the signal would end the child before the save could report its error.
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
        rlimit low{};
        getrlimit(RLIMIT_FSIZE, &low);
        low.rlim_cur = 4096;
        // The exit codes 10, 11 and 12 tell the parent which step failed. _exit leaves at once,
        // without running the test program's own cleanup in the child.
        if (setrlimit(RLIMIT_FSIZE, &low) != 0) _exit(10);
        std::string error;
        if (save_text_file(file, std::string(100000, 'n'), error)) _exit(11);
        if (error.find(file.string()) == std::string::npos ||
            error.find("unchanged") == std::string::npos)
            _exit(12);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Checked first because the exit code has a meaning only if the child was not ended by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test_support::read_file(file), old);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".saving"));
}
