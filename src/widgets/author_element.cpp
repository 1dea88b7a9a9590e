/*
 * Fills one credits line from three strings; both buttons go through the same helper.
 */
#include "widgets/author_element.h"

namespace {

void set_link(const platform::Ref<Link>& button, const std::string& address) {
    if (!button) return;
    button->link = address;
    // Hides the button's whole object; a later call with an address does not show it again.
    if (button->link.empty()) button->object().set_active(false);
}

}  // namespace

void Author_element::Update_info(const std::string& _name, const std::string& _link_VK,
                                 const std::string& _link_Telegram) {
    if (Name) Name->text = _name;
    set_link(Link_VK, _link_VK);
    set_link(Link_Telegram, _link_Telegram);
}
