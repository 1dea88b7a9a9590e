#include "platform/time/scheduler.h"

#include <algorithm>
#include <cassert>

#include "platform/base/tracked.h"

namespace platform {
namespace {
// Scaled time is a sum of frame times; allow for its rounding so that 1.2 s of 1/60 s frames
// is due on the 72nd frame.
constexpr double k_time_epsilon = 1e-7;
}  // namespace

void Routine::promise_type::Wait_awaiter::await_suspend(
    std::coroutine_handle<promise_type>) const {
    promise->scheduler->suspend(promise->id, seconds, next_frame);
}

Scheduler::~Scheduler() {
    for (auto& [id, r] : routines_) r.handle.destroy();
}

void Scheduler::invoke(Tracked& owner, std::string name, float delay, std::function<void()> fn) {
    std::uint64_t id = next_id_++;
    calls_.emplace(id, Call{&owner, owner.token(), std::move(name), std::move(fn)});
    call_queue_.push({time_->time + std::max(0.0f, delay), next_seq_++, id});
    ++live_calls_;
}

void Scheduler::cancel_invoke(const Tracked& owner, std::string_view name) {
    for (auto& [id, c] : calls_) {
        if (c.owner == &owner && !c.cancelled && (name.empty() || c.name == name)) {
            c.cancelled = true;
            --live_calls_;
        }
    }
}

bool Scheduler::is_invoking(const Tracked& owner, std::string_view name) const {
    for (auto& [id, c] : calls_)
        if (c.owner == &owner && !c.cancelled && (name.empty() || c.name == name)) return true;
    return false;
}

Routine_handle Scheduler::start(Tracked& owner, Routine routine) {
    auto handle = routine.release();
    if (!handle) return {};
    std::uint64_t id = next_id_++;
    handle.promise().scheduler = this;
    handle.promise().id = id;
    routines_.emplace(id, Routine_entry{handle, &owner, owner.token()});
    routines_of_[&owner].push_back(id);
    resume(id);
    return routines_.count(id) ? Routine_handle{id} : Routine_handle{};
}

void Scheduler::suspend(std::uint64_t id, double seconds, bool next_frame) {
    auto it = routines_.find(id);
    assert(it != routines_.end());
    Routine_entry& r = it->second;
    r.suspended_frame = time_->frame;
    r.next_frame = next_frame;
    r.wait_seq = next_seq_++;
    if (next_frame) {
        frame_waits_.push_back({r.wait_seq, id});
    } else {
        r.due = time_->time + std::max(0.0, seconds);
        routine_queue_.push({r.due, r.wait_seq, id});
    }
}

void Scheduler::resume(std::uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    if (it->second.token.expired()) {
        destroy_routine(id);
        return;
    }
    auto handle = it->second.handle;
    std::uint64_t outer = running_;
    running_ = id;
    handle.resume();
    running_ = outer;
    it = routines_.find(id);
    if (it == routines_.end()) return;
    if (handle.done() || it->second.stop_requested) destroy_routine(id);
}

void Scheduler::destroy_routine(std::uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    if (running_ == id) {
        // Stopped from inside itself: finish the job once it has suspended.
        it->second.stop_requested = true;
        return;
    }
    auto handle = it->second.handle;
    Tracked* owner = it->second.owner;
    routines_.erase(it);
    if (auto o = routines_of_.find(owner); o != routines_of_.end()) {
        auto& ids = o->second;
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
        if (ids.empty()) routines_of_.erase(o);
    }
    handle.destroy();
}

void Scheduler::stop(Routine_handle h) {
    if (h) destroy_routine(h.id);
}

void Scheduler::stop_all(const Tracked& owner) {
    auto o = routines_of_.find(&owner);
    if (o == routines_of_.end()) return;
    std::vector<std::uint64_t> ids = o->second;
    for (auto id : ids) destroy_routine(id);
}

bool Scheduler::is_running(Routine_handle h) const {
    if (!h) return false;
    auto it = routines_.find(h.id);
    return it != routines_.end() && !it->second.stop_requested;
}

void Scheduler::forget_owner(const Tracked& owner) {
    cancel_invoke(owner);
    stop_all(owner);
}

void Scheduler::run_pass() {
    const double now = time_->time + k_time_epsilon;

    // Delayed calls first, in due order. A call may add calls; those wait for a later pass
    // unless already due (a zero delay added here runs in this pass, as it is due).
    while (!call_queue_.empty() && call_queue_.top().due <= now) {
        Timed t = call_queue_.top();
        call_queue_.pop();
        auto it = calls_.find(t.id);
        if (it == calls_.end()) continue;
        Call call = std::move(it->second);
        calls_.erase(it);
        if (call.cancelled) continue;
        --live_calls_;
        if (call.token.expired()) continue;
        call.fn();
    }
    // Compact cancelled calls now and then so the queue does not grow without bound.
    if (calls_.size() > 64 && calls_.size() > 2 * live_calls_) {
        for (auto it = calls_.begin(); it != calls_.end();)
            it = it->second.cancelled ? calls_.erase(it) : std::next(it);
    }

    // Routines due now, in the order they began waiting; each wait lasts at least one frame.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> due;  // (seq, id)
    std::vector<Timed> not_yet;
    while (!routine_queue_.empty() && routine_queue_.top().due <= now) {
        Timed t = routine_queue_.top();
        routine_queue_.pop();
        auto it = routines_.find(t.id);
        if (it == routines_.end() || it->second.wait_seq != t.seq || it->second.next_frame) continue;
        if (it->second.suspended_frame >= time_->frame) {
            not_yet.push_back(t);
            continue;
        }
        due.push_back({t.seq, t.id});
    }
    for (auto& t : not_yet) routine_queue_.push(t);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> later;
    for (auto& w : frame_waits_) {
        auto it = routines_.find(w.second);
        if (it == routines_.end() || it->second.wait_seq != w.first || !it->second.next_frame) continue;
        if (it->second.suspended_frame >= time_->frame) {
            later.push_back(w);
        } else {
            due.push_back(w);
        }
    }
    frame_waits_ = std::move(later);
    std::sort(due.begin(), due.end());
    for (auto& [seq, id] : due) {
        auto it = routines_.find(id);
        // Stopped or re-waited by a routine resumed earlier in this pass.
        if (it == routines_.end() || it->second.wait_seq != seq) continue;
        resume(id);
    }
}

}  // namespace platform
