#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// Base of everything a scene owns (objects and components). It carries a life flag that
// references check, so a reference to a destroyed thing reads as null instead of dangling.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    std::shared_ptr<const bool> lifeFlag() const { return alive_; }

private:
    std::shared_ptr<bool> alive_;
};

// A non-owning reference to an object or component that becomes null once its target is
// destroyed. Designer fields that point at other things are Refs.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    T* get() const { return life_ && *life_ ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    void Reset(T* target) {
        target_ = target;
        life_ = target ? target->lifeFlag() : nullptr;
    }

private:
    T* target_ = nullptr;
    std::shared_ptr<const bool> life_;
};

}  // namespace engine
