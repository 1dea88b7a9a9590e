/*
 * Frees the pointer, which GameMenu may have left locked in a level.
 */
#include "scenes/main_menu.h"

#include "platform/input/cursor.h"

void Main_menu::on_start() {
    platform::set_cursor_lock_mode(platform::Cursor_lock_mode::none);
}
