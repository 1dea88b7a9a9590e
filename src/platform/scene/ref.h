#pragma once
// Handles to scene things that know when their target is gone.

#include <memory>
#include <type_traits>

#include "platform/base/tracked.h"

namespace platform {

// A reference that reads as empty once its target is destroyed: "absent or destroyed" is `!ref`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* target = nullptr) {
        ptr_ = target;
        if (target) {
            token_ = static_cast<const Tracked*>(target)->token();
        } else {
            token_.reset();
        }
    }

    // The target, or null when never set or destroyed. The pointer is for this call only.
    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace platform
