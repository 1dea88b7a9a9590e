#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/app/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {
// Hooks that keep calling play() on each other would never finish a switch.
constexpr int k_max_chained_switches = 64;
const std::string k_none;
}  // namespace

std::string Animator::where() const {
    return "animation controller of '" + object().name() + "'";
}

Animation_state* Animator::add_state(std::string name, float length, bool loop) {
    if (find_state(name)) {
        log_warning(where() + ": a second state named '" + name + "' was not added");
        return nullptr;
    }
    auto s = std::make_unique<Animation_state>();
    s->name = std::move(name);
    s->length = length;
    s->loop = loop;
    states_.push_back(std::move(s));
    return states_.back().get();
}

Animation_state* Animator::find_state(std::string_view name) const {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

const std::string& Animator::default_state() const {
    if (!default_state_.empty()) return default_state_;
    return states_.empty() ? k_none : states_.front()->name;
}

bool Animator::attach_behaviour(std::string_view state,
                                std::unique_ptr<State_behaviour> behaviour) {
    Animation_state* s = find_state(state);
    if (!s) {
        log_error(where() + ": no state '" + std::string(state) + "' to attach a behaviour to");
        return false;
    }
    s->behaviours.push_back(std::move(behaviour));
    return true;
}

void Animator::add_bool(std::string name, bool initial) {
    for (auto& [n, v] : bools_) {
        if (n == name) {
            v = initial;
            return;
        }
    }
    bools_.emplace_back(std::move(name), initial);
}

bool Animator::has_bool(std::string_view name) const {
    return std::any_of(bools_.begin(), bools_.end(), [&](auto& p) { return p.first == name; });
}

void Animator::set_bool(std::string_view name, bool value) {
    for (auto& [n, v] : bools_) {
        if (n == name) {
            v = value;
            return;
        }
    }
    if (reported_.insert(std::string(name)).second)
        log_warning(where() + " has no bool parameter '" + std::string(name) + "'");
}

bool Animator::get_bool(std::string_view name) const {
    for (auto& [n, v] : bools_)
        if (n == name) return v;
    if (reported_.insert(std::string(name)).second)
        log_warning(where() + " has no bool parameter '" + std::string(name) + "'");
    return false;
}

void Animator::play(std::string_view state) {
    Animation_state* s = find_state(state);
    if (!s) {
        log_warning(where() + " has no state '" + std::string(state) + "' to play");
        return;
    }
    enter(*s);
}

void Animator::enter(Animation_state& target) {
    if (switching_) {
        queued_ = &target;  // the latest request made from a hook wins
        return;
    }
    switching_ = true;
    Animation_state* next = &target;
    for (int chained = 0; next; ++chained) {
        if (chained == k_max_chained_switches) {
            log_error(where() + ": state hooks kept switching states; stopped in '" +
                      current_->name + "'");
            queued_ = nullptr;
            break;
        }
        // Index loops: a hook may attach more behaviours.
        if (Animation_state* old = current_)
            for (size_t i = 0; i < old->behaviours.size(); ++i)
                old->behaviours[i]->on_state_leave(*this, *old);
        current_ = next;
        time_ = 0;
        ++switches_;
        for (size_t i = 0; i < next->behaviours.size(); ++i)
            next->behaviours[i]->on_state_enter(*this, *next);
        next = std::exchange(queued_, nullptr);
    }
    switching_ = false;
}

const std::string& Animator::current_state() const {
    return current_ ? current_->name : k_none;
}

float Animator::normalized_time() const {
    if (!current_) return 0;
    if (current_->length <= 0) return 1;
    float t = time_ / current_->length;
    return current_->loop ? t : std::min(t, 1.0f);
}

std::vector<std::string> Animator::problems() const {
    std::vector<std::string> out;
    if (!default_state_.empty() && !find_state(default_state_))
        out.push_back("default state '" + default_state_ + "' does not exist");
    for (auto& s : states_) {
        if (!s->next.empty() && !find_state(s->next))
            out.push_back("state '" + s->name + "' names next state '" + s->next +
                          "', which does not exist");
        for (auto& t : s->transitions) {
            if (!find_state(t.to))
                out.push_back("state '" + s->name + "' has a transition to '" + t.to +
                              "', which does not exist");
            if (!has_bool(t.parameter))
                out.push_back("state '" + s->name + "' has a transition on bool parameter '" +
                              t.parameter + "', which is not declared");
        }
    }
    return out;
}

void Animator::on_start() {
    for (auto& p : problems()) log_warning(where() + ": " + p);
    if (current_) return;
    if (Animation_state* s = find_state(default_state())) enter(*s);
}

void Animator::late_update() {
    if (!current_) return;
    time_ += engine().time().frame_time * speed;
    for (auto& t : current_->transitions) {
        auto it = std::find_if(bools_.begin(), bools_.end(),
                               [&](auto& p) { return p.first == t.parameter; });
        if (it == bools_.end() || it->second != t.value) continue;
        if (Animation_state* to = find_state(t.to)) {
            enter(*to);
            return;
        }
    }
    if (!current_->next.empty() && time_ >= current_->length)
        if (Animation_state* to = find_state(current_->next)) enter(*to);
}

}  // namespace platform
