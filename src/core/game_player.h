#pragma once
// Cursor locking for scene code. Never instantiated.

class Game_Player {
  public:
    Game_Player() = delete;

    // true frees the cursor (lock mode none); false locks it. Its visibility is not touched.
    static void Cursor_player(bool _active);
};
