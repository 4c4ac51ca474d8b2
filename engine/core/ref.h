/*
 * Counts references to an ObjectHandle, the record that stands between a reference and its object.
 * RefBase does the counting and reads the object through the handle, and Ref adds the static type,
 * the null forms and the comparisons. Each non-null handle_ accounts for one count, taken by
 * Retain and given back by Release.
 */
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace engine {

// A reference to a scene object or component that reads as none once its target is destroyed.
// Every field that holds a scene object, a transform or a component is one of these.
class RefBase {
public:
  RefBase() = default;
  explicit RefBase(Object* object) { Attach(object); }
  RefBase(const RefBase& other) : handle_(other.handle_) { Retain(); }
  // The count passes over with the pointer, so it needs no change.
  RefBase(RefBase&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  RefBase& operator=(const RefBase& other) {
    // This also covers self-assignment, where Release would clear the very handle about to be
    // copied.
    if (handle_ != other.handle_) {
      Release();
      handle_ = other.handle_;
      Retain();
    }
    return *this;
  }
  RefBase& operator=(RefBase&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  ~RefBase() { Release(); }

  Object* object() const { return handle_ ? handle_->object : nullptr; }
  void Reset(Object* object = nullptr) {
    Release();
    Attach(object);
  }

private:
  void Attach(Object* object) {
    handle_ = object ? object->handle() : nullptr;
    Retain();
  }
  void Retain() {
    if (handle_) ++handle_->references;
  }
  void Release() {
    if (handle_ && --handle_->references == 0) ObjectHandle::Give(handle_);
    handle_ = nullptr;
  }

  ObjectHandle* handle_ = nullptr;
};

template <class T>
class Ref : public RefBase {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : RefBase(target) {}
  Ref(T& target) : RefBase(&target) {}
  // Goes through get(), so a reference whose target is gone converts to one with no handle.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : RefBase(static_cast<T*>(other.get())) {}

  Ref& operator=(T* target) {
    Reset(target);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  // The cast has no run-time check: the target must really be a T.
  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return object() != nullptr; }

  // Compares targets, not handles, so two references to different destroyed objects are equal.
  friend bool operator==(const Ref& a, const Ref& b) { return a.object() == b.object(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.object() == nullptr; }
};

}  // namespace engine
