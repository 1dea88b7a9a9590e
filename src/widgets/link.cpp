/*
 * Recolours the text as the pointer comes and goes, and hands `link` to the platform's URL opener
 * on activation.
 */
#include "widgets/link.h"

#include "platform/app/open_url.h"

void Link::on_pointer_enter(const platform::Pointer_event&) {
    if (Text_) Text_->color = color_enter;
}

void Link::on_pointer_exit(const platform::Pointer_event&) {
    if (Text_) Text_->color = color_exit;
}

void Link::Active() {
    engine().subsystem<platform::Url_opener>().open(link);
}
