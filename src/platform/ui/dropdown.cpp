/*
 * Keeps a chosen index within a set of option texts and builds the open list as scene objects on
 * demand. show() puts a canvas-wide blocker and then the rows under the root canvas; their small
 * click components call back into hide() or choose(). The index is written only in set(), which
 * clamps it, updates the caption and then raises the event if asked. list_ and blocker_ are filled
 * by show() and cleared by hide().
 */
#include "platform/ui/dropdown.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace platform {

// A row of an open list: a click chooses its option.
class Dropdown_row : public Component {
  public:
    Dropdown_row(Dropdown& owner, int index) : owner_(&owner), index_(index) {}
    void on_pointer_click(const Pointer_event&) override {
        // The row holds a Ref, so a click after the dropdown is gone does nothing.
        if (Dropdown* d = owner_.get()) d->choose(index_);
    }

  private:
    Ref<Dropdown> owner_;
    int index_;
};

namespace {

// Covers the screen under an open list: a click beside the rows closes the list.
class Dropdown_blocker : public Component {
  public:
    explicit Dropdown_blocker(Dropdown& owner) : owner_(&owner) {}
    void on_pointer_click(const Pointer_event&) override {
        if (Dropdown* d = owner_.get()) d->hide();
    }

  private:
    Ref<Dropdown> owner_;
};

constexpr Color k_list_color{1, 1, 1, 1};
constexpr Color k_row_color{0.95f, 0.95f, 0.95f, 1};
constexpr Color k_chosen_row_color{0.8f, 0.87f, 1, 1};

}  // namespace

// Re-applies the old index to the new texts: index 4 with three options left becomes 2, silently.
void Dropdown::set_options(std::vector<std::string> options) {
    options_ = std::move(options);
    set(value_, false);
}

void Dropdown::set_value(int index) {
    set(index, true);
}

void Dropdown::set_value_without_notify(int index) {
    set(index, false);
}

void Dropdown::set(int index, bool notify) {
    if (options_.empty()) {
        value_ = 0;
        show_caption();
        return;
    }
    const int next = std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
    // Compared after clamping: with three options and 2 chosen, asking for 9 is no change and
    // raises nothing.
    const bool changed = next != value_;
    value_ = next;
    show_caption();
    if (changed && notify) on_value_changed.invoke(value_);
}

void Dropdown::on_create() {
    show_caption();
}

// The index needs no check here because set() has already held it within the options; with none,
// the caption goes blank.
void Dropdown::show_caption() {
    if (Ui_text* t = caption_text.get())
        t->text = options_.empty() ? std::string() : options_[static_cast<size_t>(value_)];
}

bool Dropdown::is_expanded() const {
    // A list already marked for destruction counts as closed, so show() may build a new one.
    return list_ && !list_->destroy_pending();
}

void Dropdown::click() {
    if (!interactable || !is_active_and_enabled()) return;
    if (is_expanded())
        hide();
    else
        show();
}

void Dropdown::choose(int index) {
    // Listeners run before the list closes, and already read the new value.
    set_value(index);
    hide();
}

void Dropdown::show() {
    if (is_expanded() || options_.empty() || !is_active_and_enabled()) return;
    Canvas* canvas = object().get_component_in_parent<Canvas>();
    if (!canvas) return;
    Scene_object& root = canvas->root_canvas().object();
    Engine& e = engine();

    // The blocker, then the list: the last children of the root canvas, so they lie on top.
    Scene_object& blocker = e.create_child(root, "Dropdown_blocker");
    auto& blocker_rect = blocker.add_component<Rect_transform>();
    // Anchors at opposite corners with no extra size make the blocker match the root canvas's
    // rectangle.
    blocker_rect.set_anchors({0, 0}, {1, 1});
    blocker_rect.set_size_delta({0, 0});
    blocker_rect.set_anchored_position({0, 0});
    // Fully transparent, but still a graphic that pointers can hit.
    blocker.add_component<Ui_image>().color = {0, 0, 0, 0};
    blocker.add_component<Dropdown_blocker>(*this);
    blocker_.reset(&blocker);

    // Under the dropdown's rectangle, as wide as it (in the root canvas's units).
    Vec3 left = transform().position(), right = left;
    // Without a rectangle both points stay at the object's position, and the width falls back to
    // item_height below.
    if (auto* own = object().get_component<Rect_transform>()) {
        auto corners = own->world_corners();
        left = corners[0];
        right = corners[3];
    }
    const Vec3 at = root.transform().inverse_transform_point(left);
    const Vec3 to = root.transform().inverse_transform_point(right);
    const float width = std::max(to.x - at.x, item_height);
    const int count = static_cast<int>(options_.size());

    Scene_object& list = e.create_child(root, "Dropdown_list");
    auto& list_rect = list.add_component<Rect_transform>();
    // With the pivot at its top-left corner, the list hangs down from the dropdown's bottom-left
    // corner. Three rows of 30 make it 90 high.
    list_rect.set_pivot({0, 1});
    list_rect.set_size_delta({width, item_height * static_cast<float>(count)});
    // Set through the transform because `at` is already in the root canvas's space, not relative
    // to anchors.
    list.transform().set_local_position({at.x, at.y, 0});
    list.add_component<Ui_image>().color = k_list_color;
    list_.reset(&list);

    for (int i = 0; i < count; ++i) {
        Scene_object& row = e.create_child(list, "Item_" + std::to_string(i));
        auto& r = row.add_component<Rect_transform>();
        // Each row spans the list's width and hangs from its top edge, so row 2 with a height of
        // 30 sits at -60.
        r.set_anchors({0, 1}, {1, 1});
        r.set_pivot({0.5f, 1});
        r.set_size_delta({0, item_height});
        r.set_anchored_position({0, -item_height * static_cast<float>(i)});
        row.add_component<Ui_image>().color = i == value_ ? k_chosen_row_color : k_row_color;
        row.add_component<Dropdown_row>(*this, i);

        Scene_object& label = e.create_child(row, "Label");
        auto& lr = label.add_component<Rect_transform>();
        lr.set_anchors({0, 0}, {1, 1});
        // The centred pivot splits the 12 units into a margin of 6 on either side.
        lr.set_size_delta({-12, 0});
        lr.set_anchored_position({0, 0});
        auto& text = label.add_component<Ui_text>();
        text.text = options_[static_cast<size_t>(i)];
        text.font_size = item_font_size;
        // Lets the click reach the row behind the text, which carries the handler.
        text.raycast_target = false;
    }
}

// Does nothing on a closed list, so on_disable can call it at any time.
void Dropdown::hide() {
    if (Scene_object* l = list_.get()) engine().destroy(*l);
    if (Scene_object* b = blocker_.get()) engine().destroy(*b);
    list_.reset();
    blocker_.reset();
}

}  // namespace platform
