/*
 * Sets its object's active state once, at start, from the store.
 */
#include "widgets/unsaved_progress_notice.h"

#include "platform/store/settings_store.h"

void Unsaved_progress_notice::on_start() {
    object().set_active(platform::settings().saves_nothing());
}
