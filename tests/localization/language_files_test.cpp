/*
 * Checks the shipped language files against each other and against the scenes and templates that
 * use them. The first test goes through the language folders and takes the English file as the
 * measure for the four languages. The second walks the shipped JSON, gathers the texts its
 * components ask for and looks them up in English alone, leaning on the first test for the other
 * languages. Both go through read_texts, which reports a bad file as a failure and still returns
 * what it has.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/streaming_assets.h"
#include "platform/assets/xml_document.h"
#include "support/asset_folder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

const char* const k_codes[] = {"Ru", "Eng", "Jap", "Ukr"};

fs::path languages() {
    return test_support::shipped_assets() / "StreamingAssets" / "Languages";
}

// section -> text name -> value, of one shipped file.
using Texts = std::map<std::string, std::map<std::string, std::string>>;

Texts read_texts(const fs::path& file) {
    Texts out;
    std::string error;
    auto text = read_text_file(file, &error);
    // EXPECT with an early return, because ASSERT needs a function that returns void.
    EXPECT_TRUE(text) << error;
    if (!text) return out;
    auto parsed = Xml_document::parse(*text, file.string());
    EXPECT_TRUE(parsed) << parsed.error;
    if (!parsed) return out;
    Xml_element root = parsed.document->root();
    EXPECT_EQ(root.name(), "Root") << file;
    for (const Xml_element& section : root.children()) {
        EXPECT_FALSE(out.count(std::string(section.name())))
            << file << ": section " << section.name() << " twice (only the first is read)";
        for (auto& [name, value] : section.attributes()) {
            EXPECT_FALSE(value.empty()) << file << ": " << section.name() << "." << name;
            // A section without attributes gets no entry here, so it counts as absent in the
            // comparisons.
            out[std::string(section.name())][name] = value;
        }
    }
    return out;
}

TEST(Language_files, EveryFolderHasTheSameTextsInAllFourLanguages) {
    int folders = 0;
    for (const auto& entry : fs::directory_iterator(languages())) {
        if (!entry.is_directory()) continue;
        ++folders;
        const std::string folder = entry.path().filename().string();
        SCOPED_TRACE(folder);
        const Texts english = read_texts(entry.path() / "Eng.xml");
        EXPECT_FALSE(english.empty());
        for (const char* code : k_codes) {
            SCOPED_TRACE(code);
            const Texts texts = read_texts(entry.path() / (std::string(code) + ".xml"));
            // Equal counts plus the lookups below prove equal sets. If English has Start and Quit
            // and another file adds a third name, both lookups pass but 3 against 2 fails.
            ASSERT_EQ(texts.size(), english.size());
            for (auto& [section, names] : english) {
                // Must stop here on failure, since at() below throws for a missing section.
                ASSERT_TRUE(texts.count(section)) << section;
                for (auto& [name, value] : names)
                    EXPECT_TRUE(texts.at(section).count(name)) << section << "." << name;
                EXPECT_EQ(texts.at(section).size(), names.size()) << section;
            }
        }
    }
    // Keeps the test from passing on an empty folder, where the loop would check nothing.
    EXPECT_GE(folders, 5);
}

// Every localized text of the shipped scenes and templates: (folder, section, name) and where.
struct Use {
    std::string folder, section, name, where;
};

void collect(const nlohmann::json& object, const std::string& file, std::vector<Use>& out) {
    // value() throws on JSON that is not an object, so such entries are passed over first.
    if (!object.is_object()) return;
    const std::string name = object.value("name", object.value("template", std::string("?")));
    for (const auto& c : object.value("components", nlohmann::json::array())) {
        const std::string type = c.value("type", "");
        if (type != "Lang_manager" && type != "Description_hint") continue;
        // The construction defaults of both behaviours.
        out.push_back({c.value("Folder_name", "Main_menu"), c.value("Indificator", "Menu"),
                       c.value("Text_name", "Start"), file + ": " + name + " (" + type + ")"});
    }
    for (const auto& child : object.value("children", nlohmann::json::array()))
        collect(child, file, out);
}

TEST(Language_files, EveryLocalizedTextOfTheShippedScenesExists) {
    std::vector<Use> uses;
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& entry : fs::directory_iterator(test_support::shipped_assets() / folder)) {
            if (entry.path().extension() != ".json") continue;  // baked navigation meshes
            std::ifstream in(entry.path());
            // With exceptions off, a syntax error gives a discarded value, which the next line
            // tests for.
            nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << entry.path();
            const std::string file = entry.path().filename().string();
            // A scene keeps its objects in a list, while a template file is itself one object.
            if (j.contains("objects"))
                for (const auto& o : j["objects"]) collect(o, file, uses);
            else
                collect(j, file, uses);
        }
    }
    EXPECT_FALSE(uses.empty());
    std::map<std::string, Texts> english;
    for (const Use& u : uses) {
        SCOPED_TRACE(u.where);
        ASSERT_TRUE(is_plain_file_name(u.folder));
        // Each folder's file is read once and kept. If it cannot be read, the empty result makes
        // the lookups fail too, naming the place of use.
        if (!english.count(u.folder))
            english[u.folder] = read_texts(languages() / u.folder / "Eng.xml");
        const Texts& t = english[u.folder];
        EXPECT_TRUE(t.count(u.section) && t.at(u.section).count(u.name))
            << u.folder << "/" << u.section << "/" << u.name << " is in no language file";
    }
}

}  // namespace
