#pragma once
// The mouse cursor's lock mode. It belongs to the thread's running game (one engine per thread);
// the window applies it, a headless run only keeps it.

namespace platform {

enum class Cursor_lock_mode {
    none,      // the cursor moves freely
    locked,    // held at the window's centre and hidden; the mouse axes still report movement
    confined,  // kept inside the window
};

// The current mode of this thread; none until set.
Cursor_lock_mode cursor_lock_mode();
void set_cursor_lock_mode(Cursor_lock_mode mode);

}  // namespace platform
