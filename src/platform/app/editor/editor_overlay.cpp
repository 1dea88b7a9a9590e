/*
 * Shows the editor's text lines on a dark panel at the top left, in a scene of its own, and passes
 * the debug drawing on to the editor. The objects are made once, at the first show(), with a fixed
 * pool of line objects; later calls only switch them on or off and replace their text and colour.
 */
#include "platform/app/editor/editor_overlay.h"

#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace platform {

namespace {
constexpr int k_max_lines = 32;
constexpr float k_line_height = 20;
constexpr float k_width = 760;
constexpr const char* k_scene = "Editor_overlay";

// Hands the overlay's drawing hook to the editor.
class Gizmo_hook : public Component {
  public:
    // Keeps a pointer to the function, not a copy, so a hook set or replaced later takes effect at
    // once. The function must outlive this component, and an empty one draws nothing.
    explicit Gizmo_hook(const std::function<void(Debug_draw&)>* draw) : draw_(draw) {}
    void on_debug_overlay(Debug_draw& d) override {
        if (*draw_) (*draw_)(d);
    }

  private:
    const std::function<void(Debug_draw&)>* draw_;
};
}  // namespace

// Goes by the scene's name, so any object placed in a scene of this name counts as the overlay's.
bool Editor_overlay::owns(const Scene_object& object) const {
    return object.scene().name() == k_scene;
}

// Takes over a scene of this name if the engine already has one. The object names "Panel" and
// "Line_0" onward are what show() searches for, so both places must change together.
void Editor_overlay::make() {
    Scene* scene = nullptr;
    for (const auto& s : engine_.scenes())
        if (s->name() == k_scene) scene = s.get();
    if (!scene) scene = &engine_.create_scene(k_scene);
    Scene_object& root = engine_.create_object("Editor_canvas", scene);
    Canvas& canvas = root.add_component<Canvas>();
    canvas.sort_order = 30000;
    root.add_component<Gizmo_hook>(&gizmos_);
    Scene_object& back = engine_.create_child(root, "Panel");
    Rect_transform& back_rect = back.add_component<Rect_transform>();
    back_rect.set_anchors({0, 1}, {0, 1});
    back_rect.set_pivot({0, 1});
    back_rect.set_anchored_position({6, -6});
    back_rect.set_size_delta({k_width, 0});
    Ui_image& image = back.add_component<Ui_image>();
    image.color = {0, 0, 0, 0.62f};
    image.raycast_target = false;
    for (int i = 0; i < k_max_lines; ++i) {
        Scene_object& line = engine_.create_child(root, "Line_" + std::to_string(i));
        Rect_transform& rect = line.add_component<Rect_transform>();
        rect.set_anchors({0, 1}, {0, 1});
        rect.set_pivot({0, 1});
        rect.set_anchored_position({14, -10 - k_line_height * static_cast<float>(i)});
        rect.set_size_delta({k_width - 16, k_line_height});
        Ui_text& text = line.add_component<Ui_text>();
        text.font_size = 15;
        text.raycast_target = false;
        line.set_active(false);
    }
    root_ = Ref<Scene_object>(root);
}

// Lines past the first 32 are kept in shown_ but not displayed.
void Editor_overlay::show(const std::vector<Overlay_line>& lines) {
    if (!root_) make();
    shown_ = lines;
    Transform& root = root_->transform();
    const size_t count = std::min<size_t>(lines.size(), k_max_lines);
    if (Transform* panel = root.find("Panel")) {
        panel->object().set_active(count > 0);
        // The height follows the lines in use: 3 lines give 12 + 20 * 3 = 72.
        panel->object().get_component<Rect_transform>()->set_size_delta(
            {k_width, 12 + k_line_height * static_cast<float>(count)});
    }
    for (int i = 0; i < k_max_lines; ++i) {
        Transform* line = root.find("Line_" + std::to_string(i));
        if (!line) continue;
        const bool on = static_cast<size_t>(i) < count;
        line->object().set_active(on);
        if (!on) continue;
        Ui_text* text = line->object().get_component<Ui_text>();
        text->text = lines[i].text;
        text->color = lines[i].color;
    }
}

}  // namespace platform
