/*
 * Builds credits lines by copying a template under the parent that matches the chosen category.
 * Generation_author checks the index, notes the parent's last child, makes the copy, places it
 * below that child and fills it from the menu's fields.
 */
#include "widgets/authors_menu.h"

#include "platform/base/log.h"
#include "platform/ui/rect_transform.h"
#include "widgets/author_element.h"

void Authors_menu::on_start() {
    for (const auto& parent : Parrents_transform)
        if (parent && parent->transform().child_count() <= 1) parent->set_active(false);
}

void Authors_menu::Generation_author() {
    // The enum value serves directly as the index: Tester is 6, so it needs at least seven entries
    // in Parrents_transform.
    const int index = static_cast<int>(Author_category);
    if (index < 0 || index >= static_cast<int>(Parrents_transform.size())) {
        platform::log_warning("Authors_menu on '" + object().name() + "': no parent for category " +
                              std::to_string(index) + " in Parrents_transform (" +
                              std::to_string(Parrents_transform.size()) +
                              " entries); no line added");
        return;
    }
    const auto& parent = Parrents_transform[static_cast<size_t>(index)];
    if (!parent) return;
    platform::Transform& lines = parent->transform();
    // The line goes under the category's last child (its heading or its last line), not on top of
    // the heading where the template's own position would put it.
    const platform::Rect_transform* last =
        lines.child_count() > 0
            ? lines.child(lines.child_count() - 1)->object().get_component<platform::Rect_transform>()
            : nullptr;
    // `last` has to be found before this call, because the copy itself becomes a child of `lines`.
    platform::Scene_object* line = engine().instantiate(Authors_prefab_menu, &lines);
    if (!line) return;
    // Moves down by the last child's height and keeps its x: below a child at y -40 that is 30
    // high, the line lands at y -70.
    if (auto* rect = line->get_component<platform::Rect_transform>(); rect && last)
        rect->set_anchored_position(last->anchored_position() - platform::Vec2{0, last->size().y});
    auto* element = line->get_component<Author_element>();
    if (!element) {
        platform::log_error("Authors_menu on '" + object().name() + "': the line template '" +
                            Authors_prefab_menu.name() + "' has no Author_element on its root");
        return;
    }
    element->Update_info(Name_Author, Link_VK, Link_Telegram);
}
