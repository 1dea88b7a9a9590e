/*
 * Maps a flag to a cursor lock mode, holding no state of its own.
 */
#include "core/game_player.h"

#include "platform/input/cursor.h"

void Game_Player::Cursor_player(bool _active) {
    platform::set_cursor_lock_mode(_active ? platform::Cursor_lock_mode::none
                                           : platform::Cursor_lock_mode::locked);
}
