// A game process killed with SIGKILL while it collects money and buys upgrades, many times over,
// with and without room on the disk: the store opens whole afterwards and holds every state
// whose save had returned; a save that fails is logged, and the game plays on with its values.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/game_administrator.h"
#include "core/money_bonus.h"
#include "core/save_storehold.h"
#include "core/upgrade_button.h"
#include "platform/app/analytics.h"
#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/store/settings_store.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Temp_dir;
namespace fs = std::filesystem;
using P = Type_parameter_value_int;

namespace {

constexpr int k_level = 3;
constexpr int k_rounds = 40;

// What the game holds of the level: its money and both upgrade levels.
struct Game_state {
    std::int32_t money = 1;
    std::int32_t power_lvl = 1;
    std::int32_t money_lvl = 1;
    bool operator==(const Game_state&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Game_state& s) {
    return out << "{money " << s.money << ", power " << s.power_lvl << ", bonus " << s.money_lvl
               << "}";
}

Game_state stored_state(const Settings_store& store) {
    return {store.get_int(Save_Storehold::Key(P::Money_value, k_level), 1),
            store.get_int(Save_Storehold::Key(P::Power_lvl, k_level), 1),
            store.get_int(Save_Storehold::Key(P::Money_lvl, k_level), 1)};
}

// One line of the child's account: an action about to run with the state it will leave, or an
// action that ran, with whether its state is on disk.
struct Report {
    enum Kind : std::int32_t { begin, end } kind;
    std::int32_t action;
    Game_state state;
    std::int32_t saved;
};

// Exit codes of the child when the game broke a promise.
enum Child_exit {
    exit_open = 10,
    exit_pipe = 11,
    exit_unsaved = 12,
    exit_wrong_state = 13,
    exit_limit = 14,
    exit_no_log_line = 15,
    exit_not_kept = 16,
    exit_saved_late = 17,
};

struct Child_plan {
    // Sets a file-size limit this many bytes above the store's files once the game runs;
    // negative: no limit.
    long room_bytes = -1;
    // Runs this many actions and exits with 0; 0: runs until killed.
    int actions = 0;
};

// The game of the child: a level's game state and one upgrade button for each parameter.
class Child_game {
public:
    explicit Child_game(Settings_store& store) : store_(store) {
        Scene_object& level = engine_.create_object("Game");
        level.set_active(false);
        game_ = &level.add_component<Game_administrator>();
        game_->Index_lvl = k_level;
        power_ = &button(level, P::Power_lvl, 5, 1);
        bonus_ = &button(level, P::Money_lvl, 8, 2);
        level.set_active(true);
        engine_.step_frame(k_frame);
    }

    Game_state state() const { return {game_->Money, power_->Lvl, bonus_->Lvl}; }

    // The state that action `n` leaves, worked out from the rules: two collections of 1 to 7
    // base money, then a press of each button.
    Game_state predict(int n) const {
        Game_state s = state();
        switch (n % 4) {
            case 0:
            case 1: {
                const float factor = Money_bonus_factor(
                    game_->Percent_bonus_money, Save_Storehold::Know_parameter(P::Money_lvl, k_level));
                s.money += Money_with_bonus(factor, base_money(n));
                break;
            }
            case 2: buy(s.money, s.power_lvl, *power_); break;
            default: buy(s.money, s.money_lvl, *bonus_); break;
        }
        return s;
    }

    void act(int n) {
        engine_.step_frame(k_frame);
        if (n % 4 < 2)
            game_->Money_collision_add(base_money(n));
        else
            (n % 4 == 2 ? power_ : bonus_)->Pressing();
    }

    bool saved() const { return !store_.has_unsaved_changes(); }

private:
    static constexpr float k_frame = 1.0f / 60.0f;
    static int base_money(int n) { return 1 + n % 7; }

    static void buy(std::int32_t& money, std::int32_t& lvl, const Upgrade_button& b) {
        const std::int32_t charge = lvl >= 2 ? b.Price_value + b.Up_Price_value * (lvl - 2)
                                             : b.Price_value + b.Up_Price_value * (lvl - 1);
        if (money < charge) return;
        money -= charge;
        lvl += 1;
    }

    Upgrade_button& button(Scene_object& level, P parameter, int price, int rise) {
        Scene_object& o = engine_.create_child(level, "Upgrade");
        auto& b = o.add_component<Upgrade_button>();
        b.Type_parameter = parameter;
        b.Price_value = price;
        b.Up_Price_value = rise;
        return b;
    }

    Settings_store& store_;
    Engine engine_;
    Game_administrator* game_ = nullptr;
    Upgrade_button* power_ = nullptr;
    Upgrade_button* bonus_ = nullptr;
};

long size_on_disk(const fs::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// The child: opens the store, plays, and reports each action on `fd`.
[[noreturn]] void run_child(const fs::path& path, int fd, const Child_plan& plan) {
    set_log_to_stderr(false);
    // A write past the file-size limit then fails with EFBIG, as one on a full disk fails with
    // ENOSPC, instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);
    Settings_store store;
    if (!store.open(path)) _exit(exit_open);
    set_current_settings(&store);
    Recording_analytics analytics;
    set_current_analytics(&analytics);
    Child_game game(store);
    auto send = [&](Report::Kind kind, int action, const Game_state& s, bool saved) {
        Report r{kind, action, s, saved ? 1 : 0};
        if (write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(exit_pipe);
    };
    send(Report::end, 0, game.state(), true);  // what it read is on disk

    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    if (plan.room_bytes >= 0) {
        rlimit low = old_limit;
        const fs::path wal = path.string() + "-wal";
        low.rlim_cur = static_cast<rlim_t>(std::max(size_on_disk(path), size_on_disk(wal)) + plan.room_bytes);
        if (setrlimit(RLIMIT_FSIZE, &low) != 0) _exit(exit_limit);
    }
    Log_capture log;
    int failed_saves = 0;
    for (int n = 1; plan.actions == 0 || n <= plan.actions; ++n) {
        const Game_state before = game.state();
        const Game_state expected = game.predict(n);
        send(Report::begin, n, expected, false);
        game.act(n);
        if (!(game.state() == expected)) _exit(exit_wrong_state);
        if (!game.saved()) {
            if (plan.room_bytes < 0) _exit(exit_unsaved);
            // A press without the money saves nothing, and so logs nothing.
            if (!(expected == before)) ++failed_saves;
            // The values stay in memory for the rest of the run.
            if (!(stored_state(store) == expected)) _exit(exit_not_kept);
        }
        send(Report::end, n, game.state(), game.saved());
    }
    if (failed_saves > 0) {
        // Every failed save said so, naming the store.
        if (log.count("settings not saved to " + path.string()) < static_cast<size_t>(failed_saves))
            _exit(exit_no_log_line);
        // With room again, the next change writes everything that was kept.
        setrlimit(RLIMIT_FSIZE, &old_limit);
        game.act(0);
        if (!game.saved()) _exit(exit_saved_late);
        send(Report::end, plan.actions + 1, game.state(), true);
    }
    _exit(0);
}

int wait_child(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// The child's reports so far, read from the pipe.
class Account {
public:
    explicit Account(int fd) : fd_(fd) {}
    // Reads one report; false at the end of the pipe.
    bool read_one() {
        Report r{};
        if (read(fd_, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) return false;
        reports_.push_back(r);
        return true;
    }
    void read_rest() {
        while (read_one()) {
        }
    }
    const std::vector<Report>& reports() const { return reports_; }

    // Returns once `file` changes (a commit reached it) or the child reports again.
    void wait_for_write_or_end(const fs::path& file) {
        const auto stamp = [&] {
            struct stat st {};
            stat(file.c_str(), &st);
            return std::pair(st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec);
        };
        const auto before = stamp();
        pollfd pipe_end{fd_, POLLIN, 0};
        while (stamp() == before && poll(&pipe_end, 1, 0) == 0) {
        }
    }

    // The states the store may hold: the last one known to be on disk and every later one.
    std::vector<Game_state> allowed() const {
        std::size_t from = 0;
        for (std::size_t i = 0; i < reports_.size(); ++i)
            if (reports_[i].kind == Report::end && reports_[i].saved) from = i;
        std::vector<Game_state> out;
        for (std::size_t i = from; i < reports_.size(); ++i) out.push_back(reports_[i].state);
        return out;
    }

private:
    int fd_;
    std::vector<Report> reports_;
};

void note_figure(const std::string& line) {
    std::cout << "[ figures  ] " << line << "\n";
    if (const char* file = std::getenv("RAGSHOT_FIGURES")) std::ofstream(file, std::ios::app) << line << "\n";
}

struct Kill_tally {
    int survived = 0;
    // Actions whose save failed for want of room, over all rounds.
    int unsaved = 0;
};

// Kills a child `k_rounds` times in the middle of its actions; counts the kills it survived.
Kill_tally kill_rounds(const fs::path& path, const Child_plan& plan) {
    Kill_tally tally;
    int& survived = tally.survived;
    for (int round = 0; round < k_rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            run_child(path, fds[1], plan);
        }
        EXPECT_GT(pid, 0);
        close(fds[1]);
        Account account(fds[0]);
        // The kill comes in the first to fifth action of the round: just after an action ended
        // (as the next one starts), just after one began, or once a purchase's first write is
        // on disk, where a purchase saved in parts would be half done.
        const int moment = round % 3;
        const int wanted = 1 + round % 5;
        int seen = 0;
        while (seen < wanted && account.read_one()) {
            const Report& r = account.reports().back();
            if (r.action == 0) continue;
            if (moment == 0 ? r.kind == Report::end
                            : r.kind == Report::begin && (moment == 1 || r.action % 4 >= 2))
                ++seen;
        }
        if (moment == 2) account.wait_for_write_or_end(path.string() + "-wal");
        kill(pid, SIGKILL);
        const int ended = wait_child(pid);
        account.read_rest();
        close(fds[0]);
        EXPECT_EQ(ended, -SIGKILL) << "the child stopped by itself (exit code " << ended << ")";
        if (ended != -SIGKILL) return tally;
        for (const Report& r : account.reports()) tally.unsaved += r.kind == Report::end && !r.saved;

        Log_capture log;
        Settings_store store;
        EXPECT_TRUE(store.open(path));
        EXPECT_TRUE(log.lines().empty()) << "the store is whole after the kill";
        const Game_state held = stored_state(store);
        const std::vector<Game_state> allowed = account.allowed();
        bool known = std::find(allowed.begin(), allowed.end(), held) != allowed.end();
        EXPECT_TRUE(known) << "the store holds " << held << ", but the last state saved was "
                           << allowed.front() << " and the child reached "
                           << account.reports().back().state;
        if (!known) return tally;
        ++survived;
    }
    return tally;
}

TEST(Crash_safety, KillsWhileCollectingAndBuyingLoseNoStateWhoseSaveReturned) {
    Temp_dir dir;
    const Kill_tally tally = kill_rounds(dir / "settings.sqlite", Child_plan{});
    EXPECT_EQ(tally.survived, k_rounds);
    note_figure("crash safety: " + std::to_string(tally.survived) + " of " +
                std::to_string(k_rounds) + " kills while saving survived");
}

TEST(Crash_safety, KillsWithTheDiskFullLoseNoStateWhoseSaveReturned) {
    Temp_dir dir;
    // Room for a few saves, then every save fails until the process ends.
    Child_plan plan;
    plan.room_bytes = 3 * 4096;
    const Kill_tally tally = kill_rounds(dir / "settings.sqlite", plan);
    EXPECT_EQ(tally.survived, k_rounds);
    EXPECT_GT(tally.unsaved, 0) << "the disk never ran full";
    note_figure("crash safety: " + std::to_string(tally.survived) + " of " +
                std::to_string(k_rounds) + " kills with the disk full survived (" +
                std::to_string(tally.unsaved) + " actions unsaved for want of room)");
}

TEST(Crash_safety, WithTheDiskFullTheGamePlaysOnLoggingEachFailedSaveAndSavesOnceThereIsRoom) {
    Temp_dir dir;
    const fs::path path = dir / "settings.sqlite";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Child_plan plan;
    plan.room_bytes = 0;
    plan.actions = 24;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        run_child(path, fds[1], plan);
    }
    ASSERT_GT(pid, 0);
    close(fds[1]);
    Account account(fds[0]);
    account.read_rest();
    close(fds[0]);
    ASSERT_EQ(wait_child(pid), 0) << "see Child_exit for what the child found";

    std::size_t failed = 0;
    for (const Report& r : account.reports()) failed += r.kind == Report::end && !r.saved;
    EXPECT_EQ(failed, static_cast<std::size_t>(plan.actions)) << "no save found room";
    Settings_store store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(stored_state(store), account.reports().back().state)
        << "the values kept through the failed saves reached the file";
}

}  // namespace
