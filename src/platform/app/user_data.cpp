#include "platform/app/user_data.h"

#include "platform/base/log.h"

namespace platform {

User_data_session::User_data_session(std::string_view override_dir)
    : dir_(prepare_data_dir(override_dir)) {
    // A game that writes nothing to the folder needs no lock, and takes none from a game that does.
    if (dir_.ok() && !dir_.read_only) lock_ = std::make_unique<Data_folder_lock>(dir_.path);
    if (lock_ && !lock_->problem().empty()) {
        in_use_message_ = lock_->problem();
    } else if (lock_ && !lock_->held()) {
        in_use_message_ = "the data folder " + dir_.path.string() + " is in use by another game" +
                          (lock_->holder() > 0
                               ? " (process " + std::to_string(lock_->holder()) + ")"
                               : std::string()) +
                          "; close that game first, or give this one another --data-dir";
    } else if (dir_.read_only) {
        // The saved progress is read and shown; the store refuses every save.
        store_.open_read_only(dir_.path / "settings.sqlite");
    } else if (dir_.ok()) {
        log_open_ = open_log_file((dir_.path / "ragshot.log").string());
        store_.open(dir_.path / "settings.sqlite");
        analytics_ = std::make_unique<Json_lines_analytics>(dir_.path / "analytics.jsonl");
    } else {
        log_warning("progress and settings of this run are kept in memory only");
    }
    previous_store_ = set_current_settings(&store_);
    previous_analytics_ = set_current_analytics(analytics_.get());
}

User_data_session::~User_data_session() {
    // Some changes are stored without a save (a rebound key); quitting must not lose them.
    if (!dir_.read_only && store_.has_unsaved_changes() && !store_.save())
        log_warning("the last changes to the settings could not be saved");
    set_current_analytics(previous_analytics_);
    set_current_settings(previous_store_);
    if (log_open_) close_log_file();
}

}  // namespace platform
