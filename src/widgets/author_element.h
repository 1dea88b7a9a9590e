#pragma once
// One line of the credits: an author's name and up to two link buttons (VK and Telegram).

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/ui/ui_text.h"
#include "widgets/link.h"

class Author_element : public platform::Behaviour {
  public:
    // Each may be absent; an absent one is skipped.
    platform::Ref<platform::Ui_text> Name;
    platform::Ref<Link> Link_VK;
    platform::Ref<Link> Link_Telegram;

    // Shows `_name` and gives the buttons their addresses; a button whose address is empty is
    // hidden, one with an address is left as it is.
    void Update_info(const std::string& _name, const std::string& _link_VK,
                     const std::string& _link_Telegram);
};
