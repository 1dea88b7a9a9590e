/*
 * Returns RAGSHOT_VERSION as a view, so this function copies no string.
 */
#include "platform/app/app_version.h"

namespace platform {

std::string_view build_version() {
    return RAGSHOT_VERSION;
}

}  // namespace platform
