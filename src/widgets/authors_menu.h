#pragma once
// The credits menu: one parent object per author category, each holding its heading and its
// author lines. Categories without lines are hidden when it starts; Generation_author adds a
// line made from the menu's own fields.

#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/template_ref.h"

// Author categories; a value is also the index of its parent in Parrents_transform.
enum class Type_author {
    Game_designer = 0,
    Programmer = 1,
    Artist_2D = 2,
    Artist_3D = 3,
    Interface_Artist = 4,
    Little_author = 5,
    Tester = 6,
    Sound_designer = 7,
    Voice_actor = 8,
    Level_designer = 9,
    Screenwriter = 10,
    Special_thanks = 11,
};

class Authors_menu : public platform::Behaviour {
  public:
    // The category of the next line.
    Type_author Author_category = Type_author::Programmer;
    std::string Name_Author = "Имя Фамилия";
    // Addresses of the next line's buttons; empty: no such button.
    std::string Link_VK;
    std::string Link_Telegram;
    // The line template; its root carries an Author_element.
    platform::Template_ref Authors_prefab_menu;
    // The category parents, at the indices of the Type_author values. A parent holds its heading
    // as one child of its own; a parent with at most one child has no authors.
    std::vector<platform::Ref<platform::Scene_object>> Parrents_transform;

    // Hides every parent with at most one child.
    void on_start() override;
    // Adds one line under the parent of Author_category, after its children; nothing when the
    // category has no parent entry (or it is absent).
    void Generation_author();
};
