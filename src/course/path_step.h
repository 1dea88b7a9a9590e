#pragma once
// The back-and-forth path parameter shared by the moving obstacles.

// Advances `step` by one physics step of `speed`: forward while `toward_end` is set and the
// parameter is below 1; at 1 or more it turns and steps back in the same call; back while above
// 0; at 0 or less it turns and stays put for this call. The parameter may pass 0 or 1 by less
// than one `speed`.
inline void Advance_path_step(float& step, bool& toward_end, float speed) {
    if (toward_end && step < 1) {
        step += speed;
        return;
    }
    if (toward_end) toward_end = false;
    if (step > 0) {
        step -= speed;
    } else {
        toward_end = true;
    }
}
