#pragma once
// Runs the game's executable as a child process, without a shell (the arguments reach it as they
// are), with resource limits of its own, and collects what it prints (through a pipe, which no
// file-size limit touches). RAGSHOT_EXECUTABLE comes with the test support (tests/CMakeLists.txt).

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace test_support {

struct Limits {
    rlim_t file_size = RLIM_INFINITY;      // RLIMIT_FSIZE, bytes
    rlim_t address_space = RLIM_INFINITY;  // RLIMIT_AS, bytes
    bool as_nobody = false;                // run as user and group 65534 (the tests run as root)
};

struct Finished {
    int exit_code = -1;  // -1 when ended by a signal
    int signal = 0;
    std::string output;  // stdout and stderr together
    double seconds = 0;
};

class Ragshot_process {
  public:
    Ragshot_process(const std::vector<std::string>& args, Limits limits = {}) {
        start_ = std::chrono::steady_clock::now();
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[1]);
            // The game's own dispositions, not the test program's.
            signal(SIGXFSZ, SIG_DFL);
            rlimit fsize{limits.file_size, limits.file_size};
            rlimit as{limits.address_space, limits.address_space};
            if (limits.file_size != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &fsize) != 0) _exit(120);
            if (limits.address_space != RLIM_INFINITY && setrlimit(RLIMIT_AS, &as) != 0) _exit(121);
            if (limits.as_nobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(122);
            std::vector<char*> argv;
            std::string exe = RAGSHOT_EXECUTABLE;
            argv.push_back(exe.data());
            std::vector<std::string> copy = args;
            for (std::string& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_fd_ = fds[0];
    }
    ~Ragshot_process() {
        if (pid_ > 0 && !done_) {
            kill(pid_, SIGKILL);
            wait();
        }
    }
    Ragshot_process(const Ragshot_process&) = delete;
    Ragshot_process& operator=(const Ragshot_process&) = delete;

    pid_t pid() const { return pid_; }
    void kill_now() { kill(pid_, SIGKILL); }

    // Reads everything the process prints and waits for its end.
    Finished wait() {
        Finished f;
        char buffer[4096];
        ssize_t n;
        while ((n = read(out_fd_, buffer, sizeof buffer)) != 0) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            f.output.append(buffer, static_cast<size_t>(n));
        }
        close(out_fd_);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        done_ = true;
        f.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        f.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        return f;
    }

  private:
    pid_t pid_ = -1;
    int out_fd_ = -1;
    bool done_ = false;
    std::chrono::steady_clock::time_point start_;
};

inline Finished run_ragshot(const std::vector<std::string>& args, Limits limits = {}) {
    return Ragshot_process(args, limits).wait();
}

}  // namespace test_support
