#pragma once
#include <cstddef>
#include <deque>
#include <utility>

namespace velmora {

// A record kept for tests, tools and the bot (the log, the sound and vibration journals) that
// must not grow for as long as the game runs: it holds the latest `capacity` items and
// forgets the oldest. Reads like a vector of what it still holds.
template <class T>
class BoundedList {
 public:
  explicit BoundedList(size_t capacity) : capacity_(capacity ? capacity : 1) {}

  void push_back(T item) {
    if (items_.size() == capacity_) {
      items_.pop_front();
      ++dropped_;
    }
    items_.push_back(std::move(item));
  }
  void clear() { items_.clear(); }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& operator[](size_t i) const { return items_[i]; }
  const T& front() const { return items_.front(); }
  const T& back() const { return items_.back(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  auto rbegin() const { return items_.rbegin(); }
  auto rend() const { return items_.rend(); }

  size_t capacity() const { return capacity_; }
  // Raising it keeps more from now on (a test that reads a whole level's journal);
  // lowering it forgets the oldest at once.
  void SetCapacity(size_t capacity) {
    capacity_ = capacity ? capacity : 1;
    while (items_.size() > capacity_) {
      items_.pop_front();
      ++dropped_;
    }
  }
  // How many items were forgotten to keep within the capacity.
  size_t dropped() const { return dropped_; }

 private:
  std::deque<T> items_;
  size_t capacity_;
  size_t dropped_ = 0;
};

}  // namespace velmora
