#pragma once
// The editor's words on screen: a panel of lines at the top left, drawn over the scene by a
// canvas in a scene of its own ("Editor_overlay"), made again whenever the loaded scenes were
// replaced. Its texts take no pointer, so clicks still reach the scene or the game.

#include <functional>
#include <string>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/ref.h"

namespace platform {

class Debug_draw;
class Engine;
class Scene_object;

inline constexpr Color k_overlay_error{1, 0.45f, 0.4f, 1};
inline constexpr Color k_overlay_note{1, 0.9f, 0.45f, 1};
inline constexpr Color k_overlay_dim{0.8f, 0.85f, 0.9f, 1};

struct Overlay_line {
    std::string text;
    Color color = Color::white();
};

class Editor_overlay {
  public:
    explicit Editor_overlay(Engine& engine) : engine_(engine) {}

    // Shows these lines (an empty list hides the panel) and these buttons, laid out in rows
    // along the bottom of the screen (an empty list shows none).
    void show(const std::vector<Overlay_line>& lines, const std::vector<std::string>& buttons = {});
    // The index of the button under a screen point (pixels from the bottom left), or -1.
    int button_at(Vec2 screen) const;
    // The lines shown now.
    const std::vector<Overlay_line>& lines() const { return shown_; }
    // True when `object` belongs to the overlay (the editor does not pick it).
    bool owns(const Scene_object& object) const;
    // Drawn into the debug overlay every frame while the panel exists (selection, grid).
    void set_gizmos(std::function<void(Debug_draw&)> draw) { gizmos_ = std::move(draw); }

  private:
    void make();
    void lay_out_buttons(float screen_width);

    Engine& engine_;
    Ref<Scene_object> root_;
    std::vector<Overlay_line> shown_;
    std::vector<std::string> buttons_;
    std::function<void(Debug_draw&)> gizmos_;
};

}  // namespace platform
