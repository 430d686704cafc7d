/*
 * Reads a record either from a row of an ElementStore or from the object's own copy in record_;
 * store_ decides which, and null means the copy. Pin registers the object with the store, Hold
 * copies the row out before letting go, and Replace lets go without copying. Text reads from the
 * current source and hands out views, not strings of the caller's own.
 */
#include "variables/PinnedRecord.h"

#include "variables/ElementStore.h"
#include "variables/Variable.h"

namespace zop {

PinnedRecord& PinnedRecord::operator=(const PinnedRecord& other) {
  if (this == &other)
    return *this;
  if (other.store_)
    Pin(*other.store_, other.row_);
  else
    Replace() = other.record_;
  return *this;
}

void PinnedRecord::Pin(const ElementStore& store, std::size_t at) {
  // Moving to another row of the same store keeps the existing registration and changes only row_.
  if (store_ != &store) {
    Unpin();
    store_ = &store;
    store.AddPin(this);
  }
  row_ = at;
  // The widened texts belong to the previous row. Their strings stay in widened_ for reuse.
  widenedUsed_ = 0;
}

void PinnedRecord::Unpin() {
  if (store_)
    store_->DropPin(this);
  store_ = nullptr;
}

ElementRecord& PinnedRecord::Hold() {
  if (store_) {
    // Has to run before Unpin, which sets store_ to null.
    store_->ReadRecord(row_, record_);
    Unpin();
  }
  return record_;
}

ElementRecord& PinnedRecord::Replace() {
  Unpin();
  return record_;
}

void PinnedRecord::CopyTo(ElementRecord& out) const {
  if (store_)
    store_->ReadRecord(row_, out);
  else if (&out != &record_)
    out = record_;
}

std::optional<std::u16string_view> PinnedRecord::Text(const CVariable& member) const {
  if (store_) {
    const StoredRecord record = store_->Record(row_);
    const std::optional<StoredText> text = record.FindText(member);
    if (!text)
      return std::nullopt;
    return text->IsNarrow() ? Widened(member.GetEntryIndex(), *text, record.size()) : text->Units();
  }
  const std::u16string* text = record_.FindText(member);
  return text ? std::optional<std::u16string_view>(*text) : std::nullopt;
}

std::u16string_view PinnedRecord::Widened(std::int32_t index, const StoredText& text, std::size_t members) const {
  for (std::size_t w = 0; w < widenedUsed_; ++w)
    if (widened_[w].first == index)
      return widened_[w].second;
  // Growing after a text was returned would move the strings and break its view, so the slots are
  // all made at the first widening: a row of 3 members gets at least 3, enough even if each text
  // is narrow.
  if (widenedUsed_ == 0 && widened_.size() < members)
    widened_.resize(members); // never more while the pin stays
  auto& [entry, units] = widened_[widenedUsed_++];
  entry = index;
  text.AssignTo(units);
  return units;
}

std::size_t PinnedRecord::size() const { return store_ ? store_->Record(row_).size() : record_.size(); }

} // namespace zop
