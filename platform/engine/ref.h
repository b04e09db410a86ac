#pragma once

// Non-owning references that the engine invalidates when their target is freed.

#include <memory>
#include <utility>

namespace tamboro::platform {

/// A non-owning reference that reads as empty once its target has been freed.
/// @code
///   Ref<SceneObject> panel = object.Self();
///   if (SceneObject* p = panel.Get()) { p->SetActive(false); }
/// @endcode
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* target, std::weak_ptr<const void> token) : target_(target), token_(std::move(token)) {}
    template <typename U>
    Ref(const Ref<U>& other) : target_(other.target_), token_(other.token_) {}

    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }

private:
    template <typename U>
    friend class Ref;
    T* target_ = nullptr;
    std::weak_ptr<const void> token_;
};

} // namespace tamboro::platform
