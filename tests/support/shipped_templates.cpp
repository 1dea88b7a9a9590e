/*
 * Reads shipped templates by name and places copies of them in a test's world. Each
 * Shipped_templates keeps what it has read, so later spawns of the same name skip the file and
 * only copy. Failed reads are not kept.
 */
#include "support/shipped_templates.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/asset_folder.h"
#include "platform/platform_types.h"

namespace test_support {

using namespace platform;

const Type_registry& platform_registry() {
    // The lambda runs on the first call only, so the types are registered once however many tests
    // ask.
    static const Type_registry& registry = *[] {
        auto* r = new Type_registry;  // never destroyed, as the game's
        register_platform_types(*r);
        return r;
    }();
    return registry;
}

Shipped_templates::Shipped_templates(const Type_registry& registry)
    : loader_(registry, Asset_paths(shipped_assets())) {}

Scene_object& Shipped_templates::spawn(Test_world& w, const std::string& name, Vec3 position,
                                      Quat rotation) {
    auto it = read_.find(name);
    if (it == read_.end()) {
        std::vector<Load_error> errors;
        Template_ref ref = loader_.read_template(name, errors);
        if (!ref) {
            // The failure carries the loader's errors into the test report; the throw follows
            // because there is no object to return.
            ADD_FAILURE() << "template '" << name << "' does not read: " << to_string(errors);
            throw std::runtime_error("template " + name + " does not read");
        }
        it = read_.emplace(name, ref).first;
    }
    Scene_object* copy = w.engine().instantiate(it->second, position, rotation);
    if (!copy) throw std::runtime_error("template " + name + " was not copied");
    return *copy;
}

}  // namespace test_support
