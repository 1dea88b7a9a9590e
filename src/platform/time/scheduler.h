#pragma once
// Delayed calls by name and resumable routines, both owned by a component (or any tracked
// thing) and both counted in scaled game time. Work of a destroyed owner is dropped; routines also end when their owner's
// object is deactivated.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/time/routine.h"
#include "platform/time/time.h"

namespace platform {

class Tracked;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(&time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `fn` once `delay` seconds of scaled time have passed, at a scheduler pass.
    void invoke(Tracked& owner, std::string name, float delay, std::function<void()> fn);
    // Cancels the owner's pending calls of that name (all of them when name is empty).
    void cancel_invoke(const Tracked& owner, std::string_view name = {});
    bool is_invoking(const Tracked& owner, std::string_view name = {}) const;

    // Runs the routine's first part now and keeps it until it ends or is stopped.
    Routine_handle start(Tracked& owner, Routine routine);
    // Stops a routine where it stands; a finished or unknown handle does nothing.
    void stop(Routine_handle h);
    void stop_all(const Tracked& owner);
    bool is_running(Routine_handle h) const;

    // Step 5 of the frame: due delayed calls, then due routines.
    void run_pass();

    // Drops everything of an owner that is being destroyed.
    void forget_owner(const Tracked& owner);

    size_t pending_calls() const { return live_calls_; }
    size_t running_routines() const { return routines_.size(); }

    // Used by the awaiters.
    void suspend(std::uint64_t id, double seconds, bool next_frame);

private:
    struct Call {
        Tracked* owner;
        std::weak_ptr<char> token;
        std::string name;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct Routine_entry {
        std::coroutine_handle<Routine::promise_type> handle;
        Tracked* owner;
        std::weak_ptr<char> token;
        double due = 0;
        long long suspended_frame = 0;
        std::uint64_t wait_seq = 0;  // queue entries of older waits are stale
        bool next_frame = false;
        bool stop_requested = false;
    };
    struct Timed {
        double due;
        std::uint64_t seq;
        std::uint64_t id;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    using Min_heap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

    void resume(std::uint64_t id);
    void destroy_routine(std::uint64_t id);

    const Time* time_;
    std::uint64_t next_id_ = 1;
    std::uint64_t next_seq_ = 1;
    size_t live_calls_ = 0;
    std::unordered_map<std::uint64_t, Call> calls_;
    Min_heap call_queue_;
    std::unordered_map<std::uint64_t, Routine_entry> routines_;
    Min_heap routine_queue_;  // seconds waits
    std::vector<std::pair<std::uint64_t, std::uint64_t>> frame_waits_;  // (seq, id)
    std::unordered_map<const Tracked*, std::vector<std::uint64_t>> routines_of_;
    std::uint64_t running_ = 0;  // routine being resumed, 0 when none
};

}  // namespace platform
