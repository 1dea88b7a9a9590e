/*
 * Runs a state machine over named animation states and converts its setup to and from text lines.
 * Each late update advances the time, then leaves the current state by a matching transition or,
 * once its length has passed, for its next state. Those switches, play() and the start all go
 * through enter(), which calls the leave and enter hooks and queues requests made by them. When
 * the setup is loaded from lines, states must come before transitions and behaviours, because both
 * look up their state by name.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {
// Hooks that keep calling play() on each other would never finish a switch.
constexpr int k_max_chained_switches = 64;
// Functions that return a name by reference need an empty string that outlives the call.
const std::string k_none;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole word must be a number: "1.5" passes, while "1.5s" fails because parsing stops before
// the end. from_chars ignores the locale, so the decimal point is always a dot.
bool read_float(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The shortest text that reads back as the same float.
std::string float_text(float v) {
    char buf[32];
    // to_chars writes no terminating zero, so the string is built from the range up to ptr.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ptr);
}

std::string trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    // For a blank string both searches give npos, so a is tested before the length is worked out
    // from b.
    return a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
}
}  // namespace

std::string Animator::where() const {
    return "animation controller of '" + object().name() + "'";
}

Animation_state* Animator::add_state(std::string name, float length, bool loop) {
    if (find_state(name)) {
        log_warning(where() + ": a second state named '" + name + "' was not added");
        return nullptr;
    }
    // Each state is allocated on its own, so the pointer handed out stays valid while the list
    // grows, until the state itself is removed.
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
    // An explicit name is returned even if no state has it; on_start then enters nothing. Only an
    // empty name falls back on the first state in the list.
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
    // Attaching calls no hook. A behaviour added to a state that has already been entered may
    // therefore get a leave call before its first enter call.
    s->behaviours.push_back(std::move(behaviour));
    return true;
}

void Animator::add_bool(std::string name, bool initial) {
    // Declaring a known name again resets its value instead of adding a second entry.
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
    // insert() reports true only for a name not yet in the set, so a missing parameter that is
    // used every frame is logged once. Reading and writing share this set.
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
    // A hook that calls play() arrives here while the loop below is still running. The request
    // waits until that switch is complete: if a leave hook asks for C during a switch from A to B,
    // B is entered first and then left for C.
    if (switching_) {
        queued_ = &target;  // the latest request made from a hook wins
        return;
    }
    switching_ = true;
    Animation_state* next = &target;
    for (int chained = 0; next; ++chained) {
        // The requested switch counts as number 0, so one call makes at most 64 switches, 63 of
        // them chained.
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
        // Leave hooks still see the old state as current, and enter hooks see the new one at time
        // 0. Playing the current state again goes the same way: it is left and re-entered from the
        // beginning.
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
    // A state without length counts as finished, which also avoids dividing by zero.
    if (current_->length <= 0) return 1;
    // A looping state keeps its whole part as the number of passes: 5 s into a 2 s loop gives 2.5.
    // Without looping the result stops at 1.
    float t = time_ / current_->length;
    return current_->loop ? t : std::min(t, 1.0f);
}

// States refer to each other by name, and a name may be set before its target exists. These
// references are therefore checked together here, once the setup is complete, and not while lines
// are read.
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

void Animator::report_entry(const char* list, const std::string& entry,
                            const std::string& why) const {
    log_error(where() + ", " + list + " entry \"" + entry + "\": " + why);
}

std::vector<std::string> Animator::state_lines() const {
    std::vector<std::string> out;
    for (auto& s : states_) {
        std::string line = s->name + " " + float_text(s->length);
        if (s->loop) line += " loop";
        if (!s->next.empty()) line += " -> " + s->next;
        out.push_back(std::move(line));
    }
    return out;
}

void Animator::set_state_lines(const std::vector<std::string>& lines) {
    // The new list is built beside the old one so that states can be carried over by name. A
    // faulty line is reported and skipped while the rest still apply. For example, "run 0.8 loop
    // -> idle" gives a looping state of 0.8 s whose next state is idle.
    std::vector<std::unique_ptr<Animation_state>> kept;
    for (const std::string& line : lines) {
        std::vector<std::string> w = words(line);
        if (w.empty()) {
            report_entry("states", line, "no state name");
            continue;
        }
        auto made = std::make_unique<Animation_state>();
        made->name = w[0];
        size_t i = 1;
        // The length is optional, so the second word is taken as one only if it is not a keyword;
        // "idle loop" is complete without it.
        if (i < w.size() && w[i] != "loop" && w[i] != "->") {
            if (!read_float(w[i], made->length)) {
                report_entry("states", line, "'" + w[i] + "' is not a length in seconds");
                continue;
            }
            ++i;
        }
        if (i < w.size() && w[i] == "loop") {
            made->loop = true;
            ++i;
        }
        if (i < w.size() && w[i] == "->") {
            // The arrow must be the last word but one: "fall 1 -> land" has i = 2 and four words
            // and passes, while "fall 1 ->" has three and is refused.
            if (i + 2 != w.size()) {
                report_entry("states", line, "'->' must be followed by one state name");
                continue;
            }
            made->next = w[i + 1];
            i += 2;
        }
        if (i != w.size()) {
            report_entry("states", line,
                         "unexpected '" + w[i] + "' (write: name [length] [loop] [-> next])");
            continue;
        }
        if (std::any_of(kept.begin(), kept.end(), [&](auto& k) { return k->name == made->name; })) {
            report_entry("states", line, "a second state named '" + made->name + "'");
            continue;
        }
        // A state that stays keeps its transitions and behaviours (and the controller's place in
        // it).
        auto old = std::find_if(states_.begin(), states_.end(),
                                [&](auto& s) { return s && s->name == made->name; });
        if (old != states_.end()) {
            (*old)->length = made->length;
            (*old)->loop = made->loop;
            (*old)->next = made->next;
            // Moving the old object keeps its address, so current_ and queued_ stay valid. It
            // leaves an empty slot in states_, which is why the search above tests s first.
            made = std::move(*old);
        }
        kept.push_back(std::move(made));
    }
    auto gone = [&](Animation_state* s) {
        return s && std::none_of(kept.begin(), kept.end(), [&](auto& k) { return k.get() == s; });
    };
    // This must happen before states_ is replaced, since that destroys the states left out and
    // these pointers would dangle. With no current state, late_update does nothing until one is
    // entered.
    if (gone(current_)) current_ = nullptr;
    if (gone(queued_)) queued_ = nullptr;
    states_ = std::move(kept);
}

std::vector<std::string> Animator::transition_lines() const {
    std::vector<std::string> out;
    for (auto& s : states_)
        for (auto& t : s->transitions)
            out.push_back(s->name + " -> " + t.to + " when " + (t.value ? "" : "!") + t.parameter);
    return out;
}

void Animator::set_transition_lines(const std::vector<std::string>& lines) {
    // Clearing first makes the lines replace the old transitions. The order of the lines matters,
    // because late_update takes the first transition that matches.
    for (auto& s : states_) s->transitions.clear();
    for (const std::string& line : lines) {
        std::vector<std::string> w = words(line);
        if (w.size() != 5 || w[1] != "->" || w[3] != "when" || w[4] == "!") {
            report_entry("transitions", line, "write: from -> to when bool (or when !bool)");
            continue;
        }
        Animation_state* from = find_state(w[0]);
        if (!from) {
            report_entry("transitions", line, "no state '" + w[0] + "'");
            continue;
        }
        // "idle -> run when !grounded" is stored as parameter grounded, value false, target run.
        // The target is not looked up here; problems() reports it if it does not exist.
        const bool on_false = w[4][0] == '!';
        from->transitions.push_back({on_false ? w[4].substr(1) : w[4], !on_false, w[2]});
    }
}

std::vector<std::string> Animator::bool_lines() const {
    std::vector<std::string> out;
    // False is written as the bare name, which set_bool_lines reads back as false.
    for (auto& [name, value] : bools_) out.push_back(value ? name + "=true" : name);
    return out;
}

void Animator::set_bool_lines(const std::vector<std::string>& lines) {
    // The finished list replaces the old one whole: parameters not listed disappear, and values
    // changed while running give way to those in the lines.
    std::vector<std::pair<std::string, bool>> made;
    for (const std::string& line : lines) {
        std::string name = trim(line);
        bool value = false;
        if (size_t eq = name.find('='); eq != std::string::npos) {
            // The value is cut out before name is shortened, because both come from the same
            // string. "fast = true" ends as name fast with value true.
            std::string v = trim(std::string_view(name).substr(eq + 1));
            if (v != "true" && v != "false") {
                report_entry("bools", line, "the value after '=' must be true or false");
                continue;
            }
            value = v == "true";
            name = trim(std::string_view(name).substr(0, eq));
        }
        // Transition lines are split at blanks, so a name with a blank in it could not be used
        // there.
        if (name.empty() || name.find_first_of(" \t") != std::string::npos) {
            report_entry("bools", line, "a parameter name is one word");
            continue;
        }
        made.emplace_back(std::move(name), value);
    }
    bools_ = std::move(made);
}

std::vector<std::string> Animator::behaviour_lines() const {
    std::vector<std::string> out;
    for (auto& s : states_)
        for (auto& b : s->behaviours)
            if (!b->type_name().empty()) out.push_back(s->name + ": " + b->type_name());
    return out;
}

void Animator::set_behaviour_lines(const std::vector<std::string>& lines) {
    // Behaviours without a type name cannot be written as a line, so they stay. Named ones are
    // dropped and made anew from the lines, losing whatever they held.
    for (auto& s : states_)
        std::erase_if(s->behaviours, [](auto& b) { return !b->type_name().empty(); });
    for (const std::string& line : lines) {
        size_t colon = line.find(':');
        // A line without a colon leaves both parts empty and so ends in the same error as a blank
        // part.
        std::string state =
            colon == std::string::npos ? std::string() : trim(line.substr(0, colon));
        std::string type =
            colon == std::string::npos ? std::string() : trim(line.substr(colon + 1));
        if (state.empty() || type.empty()) {
            report_entry("behaviours", line, "write: state: type");
            continue;
        }
        Animation_state* s = find_state(state);
        if (!s) {
            report_entry("behaviours", line, "no state '" + state + "'");
            continue;
        }
        std::unique_ptr<State_behaviour> b = State_behaviour_types::instance().make(type);
        if (!b) {
            report_entry("behaviours", line, "no state behaviour type '" + type + "'");
            continue;
        }
        s->behaviours.push_back(std::move(b));
    }
}

void Animator::on_start() {
    for (auto& p : problems()) log_warning(where() + ": " + p);
    // A play() made before the start has already chosen a state, which the default must not
    // override.
    if (current_) return;
    if (Animation_state* s = find_state(default_state())) enter(*s);
}

void Animator::late_update() {
    if (!current_) return;
    // Time is scaled by speed before it is compared with a length: at speed 2, a state of 1 s is
    // over after 0.5 s.
    time_ += engine().time().frame_time * speed;
    for (auto& t : current_->transitions) {
        auto it = std::find_if(bools_.begin(), bools_.end(),
                               [&](auto& p) { return p.first == t.parameter; });
        // A transition on an undeclared parameter is passed over, as is one whose target does not
        // exist.
        if (it == bools_.end() || it->second != t.value) continue;
        if (Animation_state* to = find_state(t.to)) {
            enter(*to);
            // After a switch the loop must end, as it is still walking the transitions of the
            // state just left.
            return;
        }
    }
    // This is reached only if no transition fired. Looping is not considered, so a looping state
    // with a next state leaves after its first pass.
    if (!current_->next.empty() && time_ >= current_->length)
        if (Animation_state* to = find_state(current_->next)) enter(*to);
}

}  // namespace platform
