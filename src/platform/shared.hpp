#pragma once

#include <mutex>
#include <type_traits>
#include <utility>

namespace zr {

// A field that more than one thread reads or writes. Every access takes the controller's state
// lock for that one field, reads or replaces the whole value, and lets go; no access holds the
// lock across another field or a blocking call.
template <class T>
class Shared {
 public:
  Shared(std::mutex& lock, T value = T{}) : lock_(lock), value_(std::move(value)) {}
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  T get() const {
    std::lock_guard guard(lock_);
    return value_;
  }
  void set(T value) {
    std::lock_guard guard(lock_);
    value_ = std::move(value);
  }
  // Replaces the value and returns the one it held.
  T exchange(T value) {
    std::lock_guard guard(lock_);
    std::swap(value_, value);
    return value;
  }
  // Changes the value in place, so storage it already holds is reused.
  template <class Change>
  void update(Change&& change) {
    std::lock_guard guard(lock_);
    change(value_);
  }

 private:
  std::mutex& lock_;
  T value_;
};

template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<Shared<T>> : std::true_type {};

// A field of type T with its starting value; a Shared one is also tied to the lock that guards it.
template <class T, class V>
T startingValue(std::mutex& lock, V&& value) {
  if constexpr (IsShared<T>::value)
    return T(lock, std::forward<V>(value));
  else
    return T(std::forward<V>(value));
}

}  // namespace zr
