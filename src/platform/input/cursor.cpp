/*
 * Stores the lock mode per thread, so engines on different threads do not affect each other.
 */
#include "platform/input/cursor.h"

namespace platform {
namespace {
thread_local Cursor_lock_mode g_lock_mode = Cursor_lock_mode::none;
}  // namespace

Cursor_lock_mode cursor_lock_mode() {
    return g_lock_mode;
}

void set_cursor_lock_mode(Cursor_lock_mode mode) {
    g_lock_mode = mode;
}

}  // namespace platform
