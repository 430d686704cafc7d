// PositionIndices: the indices of an element position, outermost first. Up to four sit
// inline, so the keys of the usual nesting depths take no allocation; deeper ones move
// to the heap. Copying costs the size; push_back is amortised O(1).
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zop {

// While heap_ is null the indices sit in inline_ and capacity_ is kInline; once heap_ is set it
// holds all of them and inline_ is stale. Readers go through data(), which picks the right one.
// Pointers and iterators end with a growth or a move.
class PositionIndices {
public:
  using value_type = std::int32_t;
  using iterator = std::int32_t*;
  using const_iterator = const std::int32_t*;
  using size_type = std::size_t;

  static constexpr std::size_t kInline = 4;

  PositionIndices() = default;
  PositionIndices(std::initializer_list<std::int32_t> indices) { assign(indices.begin(), indices.end()); }
  // Implicit both ways, so that index vectors and positions mix where they used to.
  PositionIndices(const std::vector<std::int32_t>& indices) { assign(indices.data(), indices.data() + indices.size()); }
  operator std::vector<std::int32_t>() const { return std::vector<std::int32_t>(begin(), end()); }

  PositionIndices(const PositionIndices& other) { assign(other.begin(), other.end()); }
  PositionIndices(PositionIndices&& other) noexcept { Take(other); }
  PositionIndices& operator=(const PositionIndices& other) {
    if (this != &other)
      assign(other.begin(), other.end());
    return *this;
  }
  PositionIndices& operator=(PositionIndices&& other) noexcept {
    if (this != &other)
      Take(other);
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::int32_t* data() { return heap_ ? heap_.get() : inline_; }
  const std::int32_t* data() const { return heap_ ? heap_.get() : inline_; }
  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  std::int32_t& operator[](std::size_t i) { return data()[i]; }
  std::int32_t operator[](std::size_t i) const { return data()[i]; }
  // Needs at least one index, as does pop_back: size_ is unsigned and would wrap below 0.
  std::int32_t& back() { return data()[size_ - 1]; }
  std::int32_t back() const { return data()[size_ - 1]; }

  // Keeps the heap block and its capacity, so refilling up to that size allocates nothing.
  void clear() { size_ = 0; }
  void reserve(std::size_t capacity) {
    if (capacity <= capacity_)
      return;
    auto grown = std::make_unique<std::int32_t[]>(capacity);
    // Copies while begin() still points at the old storage, inline or heap; heap_ changes only
    // afterwards.
    std::copy(begin(), end(), grown.get());
    heap_ = std::move(grown);
    capacity_ = static_cast<std::uint32_t>(capacity);
  }
  void push_back(std::int32_t index) {
    // The fifth index moves the four inline ones to a heap block of 8, the ninth moves on to a
    // block of 16.
    if (size_ == capacity_)
      reserve(2 * capacity_);
    data()[size_++] = index;
  }
  void pop_back() { --size_; }
  void resize(std::size_t size, std::int32_t fill = 0) {
    // Does nothing when shrinking, which only lowers size_. Growing {1, 2} to size 4 with fill -1
    // gives {1, 2, -1, -1}.
    reserve(size);
    if (size > size_)
      std::fill(data() + size_, data() + size, fill);
    size_ = static_cast<std::uint32_t>(size);
  }
  void assign(const std::int32_t* first, const std::int32_t* last) {
    const std::size_t count = static_cast<std::size_t>(last - first);
    // With size_ at 0, a growth in reserve carries no old indices over.
    size_ = 0;
    reserve(count);
    std::copy(first, last, data());
    size_ = static_cast<std::uint32_t>(count);
  }

  friend bool operator==(const PositionIndices& a, const PositionIndices& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  // Plain lexicographic order, in which a prefix comes first: {1, 2} < {1, 2, 0} < {1, 3}. Unlike
  // IndicesBefore, it stays transitive over mixed lengths.
  friend bool operator<(const PositionIndices& a, const PositionIndices& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
  }

private:
  // Takes over the heap block, or copies the at most four inline indices, and leaves other empty
  // and inline so that it can be filled again. The caller rules out a move onto itself.
  void Take(PositionIndices& other) {
    if (other.heap_) {
      heap_ = std::move(other.heap_);
      capacity_ = other.capacity_;
    } else {
      heap_.reset();
      // Must fall back together with the block: a larger leftover value would let push_back write
      // past inline_.
      capacity_ = kInline;
      std::copy(other.inline_, other.inline_ + other.size_, inline_);
    }
    size_ = other.size_;
    other.size_ = 0;
    other.capacity_ = kInline;
  }

  std::int32_t inline_[kInline] = {};
  std::unique_ptr<std::int32_t[]> heap_;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = kInline;
};

} // namespace zop
