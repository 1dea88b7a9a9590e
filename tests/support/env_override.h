/*
 * Saves a variable's old value, changes it, and restores it on destruction.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace test_support {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class Env_override {
public:
    Env_override(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied at once, since setenv may invalidate getenv's pointer. An unset variable leaves
        // `old_` empty.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~Env_override() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    Env_override(const Env_override&) = delete;
    Env_override& operator=(const Env_override&) = delete;

private:
    // Not copied: the name must outlive this object.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace test_support
