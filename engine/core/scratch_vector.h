#pragma once

// A vector on loan for the length of a call. Code that needs a temporary list every frame (the
// objects a deactivation reaches, the receivers of an animation event, a snapshot of listeners)
// takes one from a free list and gives it back when done, so a steady frame allocates nothing once
// the loans have grown to what it needs. Nested calls take loans of their own. Main thread only.

#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class ScratchVector {
public:
  ScratchVector() : list_(Take()) {}
  ~ScratchVector() {
    list_->clear();
    Free().push_back(std::move(list_));
  }
  ScratchVector(const ScratchVector&) = delete;
  ScratchVector& operator=(const ScratchVector&) = delete;

  std::vector<T>& operator*() { return *list_; }
  const std::vector<T>& operator*() const { return *list_; }
  std::vector<T>* operator->() { return list_.get(); }
  const std::vector<T>* operator->() const { return list_.get(); }

private:
  static std::vector<std::unique_ptr<std::vector<T>>>& Free() {
    static std::vector<std::unique_ptr<std::vector<T>>> free;
    return free;
  }
  static std::unique_ptr<std::vector<T>> Take() {
    auto& free = Free();
    if (free.empty()) return std::make_unique<std::vector<T>>();
    std::unique_ptr<std::vector<T>> list = std::move(free.back());
    free.pop_back();
    return list;
  }

  std::unique_ptr<std::vector<T>> list_;
};

}  // namespace engine
