#pragma once
// Saving a file whole or not at all.
// Linux (and any POSIX system): os/linux/atomic_save.cpp. Android keeps the same calls for files
// of the app's own storage; iOS the same, or NSFileManager's replaceItemAtURL in os/ios/.

#include <filesystem>
#include <string>

namespace platform {

// Writes `text` over `file` so that a failure leaves the old file whole: through a new file in
// the same folder (with the old one's permissions), synced, then renamed over it. A file that
// may not be written is refused as such. False with `error` naming the file and the fault.
bool save_text_file(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace platform
