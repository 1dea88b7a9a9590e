#pragma once
// The user's data of one run: the data folder, its log file, the settings store and the
// analytics log, made current for this thread while the session lives.

#include <memory>
#include <string>
#include <string_view>

#include "platform/app/analytics.h"
#include "platform/app/data_dir.h"
#include "platform/os/file_lock.h"
#include "platform/store/settings_store.h"

namespace platform {

class User_data_session {
public:
    // Prepares the folder (`override_dir` wins, see data_dir.h). A folder that cannot be used
    // leaves the store in memory and analytics dropped, each with one warning; the run goes on.
    // A folder that another running game holds, or whose lock cannot be taken, is left alone:
    // nothing is opened in it, and in_use_elsewhere() says so (the caller ends the run). A
    // folder that can only be read has its store read and nothing written.
    explicit User_data_session(std::string_view override_dir = {});
    ~User_data_session();
    User_data_session(const User_data_session&) = delete;
    User_data_session& operator=(const User_data_session&) = delete;

    const Data_dir& data_dir() const { return dir_; }
    Settings_store& store() { return store_; }
    // Another process holds the data folder, or its lock cannot be taken; the message says
    // which and what to do.
    bool in_use_elsewhere() const { return !in_use_message_.empty(); }
    const std::string& in_use_message() const { return in_use_message_; }

private:
    Data_dir dir_;
    std::unique_ptr<Data_folder_lock> lock_;
    std::string in_use_message_;
    Settings_store store_;
    std::unique_ptr<Json_lines_analytics> analytics_;
    Settings_store* previous_store_ = nullptr;
    Analytics* previous_analytics_ = nullptr;
    bool log_open_ = false;
};

}  // namespace platform
