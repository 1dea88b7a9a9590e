/*
 * Steps the page number with wrap-around, then switches all pages off before the chosen one on.
 */
#include "scenes/lvl_manager.h"

#include "platform/scene/scene_object.h"

void Lvl_manager::Next_lvl() {
    ++N_lvl;
    // With 3 pages, 3 becomes 4 and then 1.
    if (N_lvl > static_cast<std::int32_t>(Lvl.size())) N_lvl = 1;
    Show_page();
}

void Lvl_manager::Previous_lvl() {
    --N_lvl;
    if (N_lvl <= 0) N_lvl = static_cast<std::int32_t>(Lvl.size());
    Show_page();
}

void Lvl_manager::Show_page() {
    for (auto& page : Lvl)
        if (page) page->set_active(false);
    // With no pages, N_lvl ends up as 1 or 0, both outside the list.
    if (N_lvl >= 1 && N_lvl <= static_cast<std::int32_t>(Lvl.size()))
        if (auto& page = Lvl[static_cast<size_t>(N_lvl - 1)]) page->set_active(true);
}
