// PinnedRecord: an element's record as a loop holds it, read in place from the list's
// ElementStore for as long as nothing writes the store.
#pragma once

#include "variables/ElementRecord.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zop {

class CVariable;
class ElementStore;
class StoredText;

// A record read in place: it reads a row of a store until the store is next written,
// and from then on holds a copy of what the row's record was, so that it never sees a
// later write. A copy of a pinned record is a second pin on the row. Pinning is O(1);
// a write to the store copies the records of its pins first.
class PinnedRecord {
public:
  PinnedRecord() = default;
  PinnedRecord(const PinnedRecord& other) { *this = other; }
  PinnedRecord& operator=(const PinnedRecord& other);
  // Becomes a held copy of record.
  PinnedRecord& operator=(const ElementRecord& record) {
    Replace() = record;
    return *this;
  }
  ~PinnedRecord() { Unpin(); }

  // Reads the record of element at of store from now on.
  void Pin(const ElementStore& store, std::size_t at);
  // Whether it reads element at of store in place.
  bool IsPinnedAt(const ElementStore& store, std::size_t at) const { return store_ == &store && row_ == at; }
  bool IsPinned() const { return store_ != nullptr; }
  std::size_t Row() const { return row_; }

  // The record as a held copy, taken out of the store first when pinned; it stays held
  // until pinned again. For a caller that edits it.
  ElementRecord& Hold();
  // The held copy as it is, without taking the pinned record out first: for a caller
  // that overwrites it whole.
  ElementRecord& Replace();
  // out becomes a copy of the record (nothing when out is the held copy).
  void CopyTo(ElementRecord& out) const;

  // The text of member (by entry index), in place while pinned; none when absent.
  std::optional<std::u16string_view> Text(const CVariable& member) const;
  std::size_t size() const;
  bool empty() const { return size() == 0; }

  // The spelling of ElementRecord, for callers that edit: each of these holds.
  std::u16string* FindText(const CVariable& member) { return Hold().FindText(member); }
  void clear() { Replace().clear(); }
  operator ElementRecord&() { return Hold(); }

private:
  friend class ElementStore;
  void Unpin();
  // A narrow text of the pinned row (of members members) widened, once per member while
  // the pin stays.
  std::u16string_view Widened(std::int32_t index, const StoredText& text, std::size_t members) const;

  ElementRecord record_;
  const ElementStore* store_ = nullptr; // not owned; null while held
  std::size_t row_ = 0;
  // The widened texts of the row, by entry index; the first widenedUsed_ are the row's.
  // Sized for the row's members at its first widening, so no text moves while it stays.
  mutable std::vector<std::pair<std::int32_t, std::u16string>> widened_;
  mutable std::size_t widenedUsed_ = 0;
};

} // namespace zop
