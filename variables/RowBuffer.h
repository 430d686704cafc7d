// RowBuffer: a sequence of rows of one width of 32-bit words in one array with a gap.
// An insertion or a removal first moves the gap to its place, passing the rows between,
// so a run of them at one place (appends at the end, the children of one outer element
// filled in turn) costs amortised O(1) each. Reading a row is O(1).
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>

namespace zop {

class RowBuffer {
public:
  explicit RowBuffer(std::size_t width = 1) : width_(width) {}

  std::size_t Width() const { return width_; }
  // Only while empty.
  void SetWidth(std::size_t width) {
    assert(rows_ == 0);
    width_ = width;
  }
  std::size_t size() const { return rows_; }
  bool empty() const { return rows_ == 0; }

  std::int32_t* Row(std::size_t i) { return words_.get() + Physical(i) * width_; }
  const std::int32_t* Row(std::size_t i) const { return words_.get() + Physical(i) * width_; }

  // A new row at at, before the row that was there; its words are unset.
  std::int32_t* Insert(std::size_t at) {
    assert(at <= rows_);
    if (gapRows_ == 0)
      Grow(at);
    else
      MoveGap(at);
    std::int32_t* row = words_.get() + gapStart_ * width_;
    ++gapStart_;
    --gapRows_;
    ++rows_;
    return row;
  }
  // Removes the rows first to last; the memory goes when no row is left.
  void Erase(std::size_t first, std::size_t last) {
    assert(first <= last && last <= rows_);
    if (first == last)
      return;
    if (last == rows_ && first == 0) {
      Clear();
      return;
    }
    MoveGap(last);
    gapStart_ = first;
    gapRows_ += last - first;
    rows_ -= last - first;
  }
  void Clear() {
    words_.reset();
    rows_ = gapStart_ = gapRows_ = 0;
  }

private:
  std::size_t Physical(std::size_t i) const { return i < gapStart_ ? i : i + gapRows_; }

  // Rows between the gap and at cross it.
  void MoveGap(std::size_t at) {
    std::int32_t* base = words_.get();
    if (at < gapStart_) {
      std::copy_backward(base + at * width_, base + gapStart_ * width_, base + (gapStart_ + gapRows_) * width_);
    } else if (at > gapStart_) {
      const std::size_t end = gapStart_ + gapRows_;
      std::copy(base + end * width_, base + (at + gapRows_) * width_, base + gapStart_ * width_);
    }
    gapStart_ = at;
  }

  // Doubles the room of a full buffer (no gap), the new gap at at.
  void Grow(std::size_t at) {
    const std::size_t capacity = std::max<std::size_t>(8, 2 * rows_);
    auto grown = std::make_unique_for_overwrite<std::int32_t[]>(capacity * width_);
    if (words_) {
      const std::int32_t* base = words_.get();
      std::copy(base, base + at * width_, grown.get());
      std::copy(base + at * width_, base + rows_ * width_, grown.get() + (at + capacity - rows_) * width_);
    }
    words_ = std::move(grown);
    gapStart_ = at;
    gapRows_ = capacity - rows_;
  }

  std::unique_ptr<std::int32_t[]> words_;
  std::size_t width_;
  std::size_t rows_ = 0;
  std::size_t gapStart_ = 0;
  std::size_t gapRows_ = 0;
};

} // namespace zop
