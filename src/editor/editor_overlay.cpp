/*
 * Shows the editor's lines and buttons with UI objects kept in a separate scene. show() builds
 * them when the root reference is empty, and afterwards only resizes, fills and switches them on
 * or off. button_at() then tests the rectangles that the last show() laid out. Lines, buttons and
 * labels are fixed pools found by name under the root, so the names built in make() and those
 * looked up later must agree.
 */
#include "editor/editor_overlay.h"

#include <algorithm>

#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace platform {

namespace {
// Lines past this number are not drawn, though lines() still returns them.
constexpr int k_max_lines = 32;
// Buttons past this number are neither drawn nor found by button_at().
constexpr int k_max_buttons = 40;
// The largest button size; lay_out_buttons() shrinks it on small screens.
constexpr float k_button_width = 118, k_button_height = 44, k_button_gap = 6;
constexpr float k_line_height = 20;
constexpr float k_width = 760;
constexpr const char* k_scene = "Editor_overlay";

// Hands the overlay's drawing hook to the editor.
class Gizmo_hook : public Component {
  public:
    // Keeps the address of the overlay's function rather than a copy, so a later set_gizmos()
    // takes effect at once. The Editor_overlay must therefore stay in place for as long as this
    // component is drawn.
    explicit Gizmo_hook(const std::function<void(Debug_draw&)>* draw) : draw_(draw) {}
    void on_debug_overlay(Debug_draw& d) override {
        // Calling an empty std::function throws, and none is set until set_gizmos() is called.
        if (*draw_) (*draw_)(d);
    }

  private:
    const std::function<void(Debug_draw&)>* draw_;
};
}  // namespace

bool Editor_overlay::owns(const Scene_object& object) const {
    // Goes by the scene's name alone, so it needs no root and covers whatever is put in that
    // scene.
    return object.scene().name() == k_scene;
}

// Removes nothing that is already there, so it may run only while root_ is empty; otherwise a
// second set of objects would appear.
void Editor_overlay::make() {
    Scene* scene = nullptr;
    // Takes up a scene of this name that is still loaded instead of adding another.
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
    // With the pivot at the top left, the panel grows downward when show() changes its height.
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
    for (int i = 0; i < k_max_buttons; ++i) {
        Scene_object& button = engine_.create_child(root, "Button_" + std::to_string(i));
        Rect_transform& rect = button.add_component<Rect_transform>();
        rect.set_anchors({0, 0}, {0, 0});
        rect.set_pivot({0, 0});
        rect.set_size_delta({k_button_width, k_button_height});
        Ui_image& face = button.add_component<Ui_image>();
        face.color = {0.1f, 0.12f, 0.18f, 0.85f};
        // Beside the face rather than in it: both are placed from the canvas's corner.
        Scene_object& label = engine_.create_child(root, "Label_" + std::to_string(i));
        Rect_transform& label_rect = label.add_component<Rect_transform>();
        label_rect.set_anchors({0, 0}, {0, 0});
        label_rect.set_pivot({0, 0});
        label_rect.set_size_delta({k_button_width, k_button_height});
        Ui_text& text = label.add_component<Ui_text>();
        text.font_size = 14;
        text.alignment = Text_alignment::center;
        text.color = Color::white();
        text.raycast_target = false;
        button.set_active(false);
        label.set_active(false);
    }
    root_ = Ref<Scene_object>(root);
}

// Fills rows from the top left, with the last row at the bottom edge. On an 800 by 480 screen
// buttons are 84 by 30, eight to a row; 20 of them make three rows, with button 0 at (6, 78) and
// button 19 at (276, 6).
void Editor_overlay::lay_out_buttons(float screen_width) {
    Transform& root = root_->transform();
    // Smaller on a phone's screen, so that the scene still shows between them.
    const float screen_height = static_cast<float>(engine_.subsystem<Screen>().height());
    // Full width is reached from 1239 pixels of screen width, full height from 704.
    const float bw = std::clamp(screen_width / 10.5f, 84.0f, k_button_width);
    const float bh = std::clamp(screen_height / 16, 30.0f, k_button_height);
    // At least one per row, even on a screen narrower than a button, because the row arithmetic
    // below divides by this.
    const int per_row =
        std::max(1, static_cast<int>((screen_width - k_button_gap) / (bw + k_button_gap)));
    const int count = static_cast<int>(std::min<size_t>(buttons_.size(), k_max_buttons));
    const int rows = (count + per_row - 1) / per_row;
    // Runs over the whole pool, so that buttons left from a longer earlier list are switched off.
    for (int i = 0; i < k_max_buttons; ++i) {
        Transform* button = root.find("Button_" + std::to_string(i));
        Transform* label = root.find("Label_" + std::to_string(i));
        if (!button || !label) continue;
        const bool on = i < count;
        button->object().set_active(on);
        label->object().set_active(on);
        if (!on) continue;
        const int row = i / per_row, column = i % per_row;
        const Vec2 at{k_button_gap + static_cast<float>(column) * (bw + k_button_gap),
                      k_button_gap + static_cast<float>(rows - 1 - row) * (bh + k_button_gap)};
        // The label is the face's sibling and does not follow it, so both get the same rectangle.
        for (Transform* part : {button, label}) {
            Rect_transform* rect = part->object().get_component<Rect_transform>();
            rect->set_size_delta({bw, bh});
            rect->set_anchored_position(at);
        }
        Ui_text* text = label->object().get_component<Ui_text>();
        text->text = buttons_[static_cast<size_t>(i)];
        text->font_size = bw < 100 ? 12 : 14;
    }
}

// The result indexes the list last given to show(). Before the first show() there is no root and
// the answer is -1.
int Editor_overlay::button_at(Vec2 screen) const {
    if (!root_) return -1;
    const Transform& root = root_->transform();
    for (int i = 0; i < static_cast<int>(std::min<size_t>(buttons_.size(), k_max_buttons)); ++i) {
        const Transform* button = root.find("Button_" + std::to_string(i));
        if (!button || !button->object().active_in_hierarchy()) continue;
        if (const auto* rect = button->object().get_component<Rect_transform>();
            rect && rect->contains_screen_point(screen, nullptr))
            return i;
    }
    return -1;
}

void Editor_overlay::show(const std::vector<Overlay_line>& lines,
                          const std::vector<std::string>& buttons) {
    // Must come first, since the layout below dereferences root_.
    if (!root_) make();
    shown_ = lines;
    buttons_ = buttons;
    const float screen_width = static_cast<float>(engine_.subsystem<Screen>().width());
    lay_out_buttons(screen_width);
    // The panel fits a phone's narrow screen too.
    const float width = std::min(k_width, std::max(120.0f, screen_width - 12));
    Transform& root = root_->transform();
    const size_t count = std::min<size_t>(lines.size(), k_max_lines);
    if (Transform* panel = root.find("Panel")) {
        panel->object().set_active(count > 0);
        // Five lines give a height of 112: 20 for each, plus 12 of margin.
        panel->object().get_component<Rect_transform>()->set_size_delta(
            {width, 12 + k_line_height * static_cast<float>(count)});
    }
    for (int i = 0; i < k_max_lines; ++i) {
        Transform* line = root.find("Line_" + std::to_string(i));
        if (!line) continue;
        const bool on = static_cast<size_t>(i) < count;
        line->object().set_active(on);
        if (!on) continue;
        // Lines start 8 inside the panel's left edge, so 16 less width leaves 8 on the right as
        // well.
        line->object().get_component<Rect_transform>()->set_size_delta({width - 16, k_line_height});
        Ui_text* text = line->object().get_component<Ui_text>();
        text->text = lines[i].text;
        text->color = lines[i].color;
    }
}

}  // namespace platform
