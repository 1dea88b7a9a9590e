#include "widgets/authors_menu.h"

#include "platform/base/log.h"
#include "widgets/author_element.h"

void Authors_menu::on_start() {
    for (const auto& parent : Parrents_transform)
        if (parent && parent->transform().child_count() <= 1) parent->set_active(false);
}

void Authors_menu::Generation_author() {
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
    platform::Scene_object* line = engine().instantiate(Authors_prefab_menu, &parent->transform());
    if (!line) return;
    auto* element = line->get_component<Author_element>();
    if (!element) {
        platform::log_error("Authors_menu on '" + object().name() + "': the line template '" +
                            Authors_prefab_menu.name() + "' has no Author_element on its root");
        return;
    }
    element->Update_info(Name_Author, Link_VK, Link_Telegram);
}
