#pragma once
// Reading one scene or template file's JSON into a checked tree, every error on the way named
// by file, object, component and field. Used by the loader's files only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/json_file.h"
#include "platform/scene/load_error.h"
#include "platform/scene/object_tree.h"

namespace platform {

class Template_library;

namespace loading {

class Template_data;

constexpr size_t k_max_errors = 200;
// The longest object path or message an error keeps, in bytes.
constexpr size_t k_max_shown = 2048;

// `text` cut to about `max` bytes, at a character's start, with "..." where it was cut: its end
// when `keep_end` (a path, whose last names say most), else its start.
std::string cut(std::string text, size_t max, bool keep_end = false);

// Reads one file's objects into a tree: first their structure (objects, templates copied in,
// component types), then every field, when all paths can be resolved.
class File_compiler {
  public:
    File_compiler(Template_library& lib, std::vector<Load_error>& errors, std::string file,
                  std::string used_in);

    // Adds an object (and its children) under `parent`; `label` names it in messages when it
    // has no name; `default_name` is taken when it has none (template roots). The index, or -1.
    int add_node(const Json& j, int parent, const std::string& label,
                 const std::string& default_name = {});
    // Second pass: the fields of every component.
    void finish();

    Object_tree tree;

  private:
    struct Where {
        int node = -1;
        std::string component;
        std::string field;
    };
    struct Pending {
        int node;
        int component;
        const Json* json;
    };

    void error(const std::string& object, const std::string& component, const std::string& field,
               std::string message) {
        if (errors_.size() >= k_max_errors) {
            if (errors_.size() == k_max_errors)
                errors_.push_back(
                    {file_, {}, {}, {}, "too many errors; the rest are not shown", used_in_});
            return;
        }
        // Names and keys come from the file: an error keeps a bounded part of each.
        errors_.push_back({file_, cut(object, k_max_shown, true), cut(component, 256),
                           cut(field, 256), cut(std::move(message), k_max_shown), used_in_});
    }
    void error(const Where& w, std::string message) {
        error(path_of(w.node), w.component, w.field, std::move(message));
    }

    // Built in one pass from the names up the tree, in time linear in its length; not kept, as
    // the paths of a deep file together would be far larger than the file.
    std::string path_of(int node) const {
        std::vector<const std::string*> names;
        size_t length = 0;
        for (int n = node; n >= 0; n = tree.nodes[static_cast<size_t>(n)].parent) {
            names.push_back(&tree.nodes[static_cast<size_t>(n)].name);
            length += names.back()->size() + 1;
        }
        std::string out;
        out.reserve(length);
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            out.append(out.empty() ? "" : "/").append(**it);
        return out;
    }
    int depth_of(int node) const { return node < 0 ? 0 : depths_[static_cast<size_t>(node)]; }
    // Depths of the nodes from `first` on; each from its parent's, which comes earlier.
    void index_nodes_from(size_t first) {
        depths_.resize(tree.nodes.size());
        for (size_t i = first; i < tree.nodes.size(); ++i) {
            const int parent = tree.nodes[i].parent;
            depths_[i] = parent < 0 ? 1 : depths_[static_cast<size_t>(parent)] + 1;
        }
    }
    std::string here_for_template(const std::string& object) const {
        return file_ + ", object '" + object + "'";
    }

    int new_node(int parent) {
        tree.nodes.emplace_back();
        tree.nodes.back().parent = parent;
        return static_cast<int>(tree.nodes.size()) - 1;
    }
    int insert_template(const Template_data& t, int parent);
    void add_components(const Json& list, int node);

    int resolve(std::string_view path, std::string& why) const;
    std::optional<Data_value> compile(const Json& j, const Value_type& type, const Where& w);
    std::optional<Data_value> compile_component_ref(const Json& j, const Value_type& type,
                                                    const Where& w);
    std::optional<Data_value> compile_listeners(const Json& j, const Value_type& type,
                                                const Where& w);
    std::optional<Data_value> compile_record(const Json& j, const Value_type& type,
                                             const Where& w);
    std::optional<Vec3> read_vec3(const Json& j, const std::string& object, const std::string& key);
    std::optional<float> number(const Json& j, const Where& w, const std::string& what);

    Template_library& lib_;
    const Type_registry& registry_;
    std::vector<Load_error>& errors_;
    std::string file_;
    std::string used_in_;
    std::vector<Pending> pending_;
    std::vector<int> roots_;
    std::vector<std::vector<int>> children_;
    std::vector<int> depths_;  // of each node of `tree`; a root is 1
};

}  // namespace loading
}  // namespace platform
