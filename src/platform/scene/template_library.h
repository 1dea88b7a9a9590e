#pragma once
// The templates a loader has read, kept while it lives, and how a template file is read into
// them. Used by the loader's files only.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_paths.h"
#include "platform/scene/load_error.h"
#include "platform/scene/object_tree.h"
#include "platform/scene/template_ref.h"
#include "platform/scene/type_registry.h"

namespace platform {
namespace loading {

// A template file read and checked; each use builds a copy of its objects.
class Template_data final : public Template_source {
  public:
    explicit Template_data(std::string name) : name_(std::move(name)) {}
    const std::string& name() const override { return name_; }
    Scene_object* build(Engine& engine, Scene& scene) const override {
        Built b = build_tree(engine, scene, tree);
        return b.objects.empty() ? nullptr : b.objects.front();
    }
    Object_tree tree;

  private:
    std::string name_;
};

}  // namespace loading

class Template_library {
  public:
    Template_library(const Type_registry& registry, const Asset_paths& assets)
        : registry(&registry), assets(&assets) {}

    // A template for `expanding` into a tree (must be complete) or for a field's reference (one
    // still being read is fine: templates may refer to each other). Null on errors, which are
    // reported through `fail_here` (at the place of use) or, for errors inside the template
    // file, into `errors` with `used_in`.
    std::shared_ptr<loading::Template_data> get(std::string_view name, bool expanding,
                                       std::vector<Load_error>& errors,
                                       const std::function<void(std::string)>& fail_here,
                                       const std::string& used_in);

    void begin_read() {
        added.clear();
        missing.clear();
        broken.clear();
    }
    // A failed read drops what it added: those templates may refer to broken ones.
    void end_read(bool failed) {
        if (failed)
            for (auto& name : added) loaded.erase(name);
        added.clear();
    }

    const Type_registry* registry;
    const Asset_paths* assets;
    std::mutex mutex;  // held for a whole read

  private:
    std::map<std::string, std::shared_ptr<loading::Template_data>, std::less<>> loaded;
    std::map<std::string, std::shared_ptr<loading::Template_data>, std::less<>> in_progress;
    std::vector<std::string> stack;
    std::vector<std::string> added;
    std::map<std::string, std::string, std::less<>> missing;  // name -> message, this read
    std::set<std::string, std::less<>> broken;                // errors already reported, this read
};

}  // namespace platform
