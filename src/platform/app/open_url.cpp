/*
 * Hands web addresses to an external program without going through a shell. An address is first
 * checked for its scheme, a host and forbidden characters, then either recorded or added as the
 * last argument of the configured command and spawned. Launched children are remembered by pid,
 * and end_frame must be called regularly to collect those that have ended.
 */
#include "platform/app/open_url.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/log.h"

extern char** environ;

namespace platform {
namespace {

// Only `text` is folded to lower case, so `prefix` must already be lower case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as it can be quoted in a log line: control characters shown as '?'.
std::string printable(std::string_view url) {
    // Cut by bytes: an address of 250 bytes gives its first 200 and "...", 203 in all.
    std::string out(url.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (url.size() > 200) out += "...";
    return out;
}

}  // namespace

bool is_openable_url(std::string_view url) {
    size_t rest = 0;
    if (starts_with_ignoring_case(url, "https://"))
        rest = 8;
    else if (starts_with_ignoring_case(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return false;  // no host
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and be
    // refused as a control character.
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

Spawn_result spawn_process(const std::vector<std::string>& argv) {
    Spawn_result result;
    if (argv.empty() || argv[0].empty()) {
        result.error = "cannot start a program: no program given";
        return result;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers borrow from `argv`, which must stay unchanged until the spawn returns; the
    // list has to end in a null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads end of file instead of taking input from our terminal; its output still goes
    // where ours does.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so `rc` is used here and not errno.
    if (rc != 0) {
        result.error = "cannot start '" + argv[0] + "': " + std::strerror(rc);
        return result;
    }
    result.pid = pid;
    return result;
}

int wait_process(int pid) {
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    // A child ended by a signal has no exit code and gives -1, as does a failed wait.
    if (r != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

Url_open_result Url_opener::open(std::string_view url) {
    Url_open_result result;
    // Checked before the mode, so recording refuses the same addresses as launching.
    if (!is_openable_url(url)) {
        log_warning("refused to open the address '" + printable(url) +
                    "': only http and https addresses are opened");
        return result;
    }
    if (mode_ == Url_open_mode::record) {
        recorded_.emplace_back(url);
        log_info("open address (recorded, not launched): " + std::string(url));
        result.status = Url_open_status::recorded;
        return result;
    }
    std::vector<std::string> argv = command_;
    argv.emplace_back(url);
    Spawn_result spawned = spawn_process(argv);
    if (!spawned.ok()) {
        log_error("cannot open the address '" + std::string(url) + "': " + spawned.error);
        result.status = Url_open_status::failed;
        return result;
    }
    children_.push_back(spawned.pid);
    result.status = Url_open_status::launched;
    result.pid = spawned.pid;
    return result;
}

void Url_opener::end_frame() {
    // WNOHANG makes waitpid return 0 for a child still running, which keeps it in the list without
    // stalling the frame.
    std::erase_if(children_, [](int pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // Ended, or already collected by someone else (wait_process): either way it is gone.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

Url_open_result open_url(std::string_view url) {
    if (Engine* engine = Engine::current_or_null())
        return engine->subsystem<Url_opener>().open(url);
    log_warning("refused to open the address '" + printable(url) + "': no engine is running");
    return {};
}

}  // namespace platform
