// ElementStore: the elements of one list in key order, in flat storage.
//
// Rows: one per element in a RowBuffer, holding the key's indices (every key of a list
// has the list's depth, so no key allocates at any depth), the tentative mark and where
// the element's record lies in the arena: one word (the chunk times 2^15 plus the place
// in it) while the arena has fewer chunks than 2^17, which holds 8 GiB; past that, the
// rows are rebuilt once with two words. The list is always the owner and is not
// stored.
//
// Records: one arena of char16_t per list, in chunks that double from 64 units up to
// 32K units (a larger record gets a chunk of its own), so the arena grows without moving
// what it holds. A record is a byte sequence from a unit on: a number (twice the number
// of its shape, the entry indices and variables of its members, kept once per list,
// plus one when its texts are narrow), a word per member's text, then the texts side by
// side: a record whose texts are all below U+0100 keeps them one byte per unit right
// after the words, and its readers widen them; other texts start at the next unit. A
// member's text that lies inside a composite member's text of the same record (a LINE
// or a SEQUENCE and its members, as the data parser fills them) is not stored again:
// its word is twice its length plus one, followed by its offset into the record's
// texts; any other text's word is twice its length. Numbers take seven bits a byte:
// below 128 one byte, below 16,384 two. An element costs no allocation of its own.
// A rewrite that fits stays in place, a longer one moves to the end of the arena; the
// space left behind is counted, a chunk with nothing live left is freed at once, and
// once the dead space exceeds the live space the arena is compacted in row order,
// O(live), which is amortised O(1) per unit left behind. Finding a text inside the
// composite looks a short way past the member before: O(its length) times at most 256.
//
// Costs, n elements:
//   append after the last key, and removal at the end: O(1) amortised;
//   insertion or removal at index i: O(1) plus the rows between i and the place of the
//     previous one (the gap of the RowBuffer moves), so runs at one place are O(1) each;
//   lookup by key, lower and upper bound: O(log n); Locate is O(1) at the element it
//     located last or the one after it;
//   the children of an outer element are the contiguous range [LowerBound, UpperBound)
//     of the padded parent key; the next element of a walk is the next index;
//   a key, a mark: O(1); a text read in place: O(members); a record copied: O(its size);
//   MaxLastIndex: O(1), O(log n) once the last indices of a nested list stop rising
//     with the keys;
//   emptying: O(removed) and, for the records not at the end of the arena, the
//     compactions they bring about (amortised O(1) each).
#pragma once

#include "variables/ElementRecord.h"
#include "variables/PositionPath.h"
#include "variables/RowBuffer.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace zop {

class CVariable;
class CVariableZOPCategoryList;

// One member of a stored record's shape.
struct StoredMember {
  std::int32_t index = 0;
  CVariable* variable = nullptr; // not owned
  bool operator==(const StoredMember&) const = default;
};

// A member text to store, by entry index; members come in entry index order.
struct MemberText {
  std::int32_t index = 0;
  CVariable* variable = nullptr; // not owned
  std::u16string_view text;
};

// A text of a stored record, read in place: its UTF-16 units, or, in a record whose
// texts are all below U+0100, one byte per unit, which a reader widens.
class StoredText {
public:
  StoredText() = default;
  StoredText(const char16_t* units, std::size_t size) : units_(units), size_(size) {}
  StoredText(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  std::size_t size() const { return size_; }
  bool IsNarrow() const { return bytes_ != nullptr; }
  // The units in place; only for a text that is not narrow.
  std::u16string_view Units() const { return {units_, size_}; }
  // The text in place, or widened into scratch.
  std::u16string_view View(std::u16string& scratch) const;
  // out becomes the text.
  void AssignTo(std::u16string& out) const;
  // The same units, narrow or not.
  friend bool operator==(const StoredText& a, const StoredText& b);

private:
  const char16_t* units_ = nullptr;
  const unsigned char* bytes_ = nullptr;
  std::size_t size_ = 0;
};

// The texts of one stored record, read in place; valid until the store is written.
class StoredRecord {
public:
  StoredRecord() = default;
  StoredRecord(std::span<const StoredMember> members, const char16_t* record, const unsigned char* words,
               bool narrow)
      : members_(members), record_(record), words_(words), narrow_(narrow) {}

  std::span<const StoredMember> Members() const { return members_; }
  std::size_t size() const { return members_.size(); }
  // The text of the member with member's entry index; none when the record lacks it.
  std::optional<StoredText> FindText(const CVariable& member) const;
  // The text of the member at place i of Members().
  StoredText TextAt(std::size_t i) const;

private:
  std::span<const StoredMember> members_;
  const char16_t* record_ = nullptr;     // its first unit
  const unsigned char* words_ = nullptr; // the members' words, then the texts
  bool narrow_ = false;                  // the texts one byte per unit
};

class PinnedRecord;

class ElementStore {
public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  // Dead space of the arena is left alone below this many units.
  static constexpr std::size_t kCompactFrom = 4096;
  // What the iteration shows: the key with the owner and the mark, and a copy of the
  // record. For tests and tools; the list itself works on indices.
  using value_type = std::pair<PositionPath, ElementRecord>;
  template <bool Reverse> class Cursor;
  using const_iterator = Cursor<false>;
  using iterator = const_iterator;
  using const_reverse_iterator = Cursor<true>;

  // Rows refer to the records by one word while the arena has fewer chunks than this.
  static constexpr std::size_t kPackedChunks = std::size_t{1} << 17;

  explicit ElementStore(CVariableZOPCategoryList* owner, std::size_t packedChunks = kPackedChunks)
      : owner_(owner), packedChunks_(packedChunks) {}
  ElementStore(const ElementStore&) = delete;
  ElementStore& operator=(const ElementStore&) = delete;
  // Pinned records keep copies.
  ~ElementStore() { ReleasePins(); }

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  // Number of indices of every key; 0 while empty.
  std::size_t Depth() const { return empty() ? 0 : depth_; }

  IndexSpan Key(std::size_t i) const { return {rows_.Row(i), depth_}; }
  std::int32_t Mark(std::size_t i) const { return rows_.Row(i)[depth_]; }
  void SetMark(std::size_t i, std::int32_t mark) { rows_.Row(i)[depth_] = mark; }
  // Key, owner and mark of element i.
  PositionPath Path(std::size_t i) const;

  // The first element not before probe, the first one after it (in PositionBefore
  // order; probes may have any length).
  std::size_t LowerBound(IndexSpan probe) const;
  std::size_t UpperBound(IndexSpan probe) const;
  // The element whose key is key; npos when there is none.
  std::size_t Find(IndexSpan key) const;
  // Find, O(1) when it is the element located last or the one after it (a loop
  // stepping on, storing back, looking ahead).
  std::size_t Locate(IndexSpan key) const;

  StoredRecord Record(std::size_t i) const;
  // out becomes a copy of record i, reusing out's storage when it has the same members.
  void ReadRecord(std::size_t i, ElementRecord& out) const;

  // Every write below first gives each pinned record a copy. Texts to store must not
  // lie in this store.
  // A new element at at, which must keep the keys in order; key must have the depth of
  // the stored keys. Returns at, or npos for a key of another depth.
  std::size_t Insert(std::size_t at, IndexSpan key, std::int32_t mark, std::span<const MemberText> members);
  std::size_t Insert(std::size_t at, IndexSpan key, std::int32_t mark, const ElementRecord& record);
  // Replaces the record of element i.
  void WriteRecord(std::size_t i, std::span<const MemberText> members);
  void WriteRecord(std::size_t i, const ElementRecord& record);
  // Removes elements first to last.
  void Erase(std::size_t first, std::size_t last);
  // A list of one level: row first + j becomes the row first + from[j] was, its key
  // index[j]; the records stay where they are. The new keys must keep the order.
  void Reorder(std::size_t first, std::span<const std::size_t> from, std::span<const std::int32_t> index);
  void Clear();

  // The largest last index of any key; the store must not be empty.
  std::int32_t MaxLastIndex() const;

  // Units the arena holds, and how many of them no record uses.
  std::size_t ArenaUnits() const { return arenaUnits_; }
  std::size_t DeadUnits() const { return deadUnits_; }

  const_iterator begin() const;
  const_iterator end() const;
  const_reverse_iterator rbegin() const;
  const_reverse_iterator rend() const;
  const_iterator find(const PositionPath& key) const;

private:
  friend class PinnedRecord;
  void AddPin(PinnedRecord* pin) const { pins_.push_back(pin); }
  void DropPin(PinnedRecord* pin) const;
  void ReleasePins();
  // Where a record lies in the arena.
  struct UnitRef {
    std::uint32_t chunk = 0;
    std::uint32_t pos = 0;
  };
  struct ArenaChunk {
    std::unique_ptr<char16_t[]> units;
    std::size_t size = 0; // units in use, live or dead
    std::size_t capacity = 0;
    std::size_t live = 0;
  };
  static constexpr std::size_t kFirstChunk = 64;
  static constexpr std::size_t kLargestChunk = std::size_t{1} << 15;

  UnitRef RefOf(std::size_t i) const;
  void SetRef(std::size_t i, UnitRef ref);
  char16_t* Units(UnitRef ref) const { return chunks_[ref.chunk].units.get() + ref.pos; }
  std::size_t RecordUnits(const char16_t* start) const;
  // Room for units at the end of the arena.
  char16_t* Allocate(std::size_t units, UnitRef& ref);
  void AddChunk(std::size_t capacity);
  // The rows get two words for where the record lies.
  void Unpack();
  bool IsLastInArena(UnitRef ref, std::size_t units) const;
  // The record at ref of units no longer counts: cut off at the end of the arena, else
  // dead, and its chunk freed when nothing in it is live.
  void Release(UnitRef ref, std::size_t units);
  std::uint32_t ShapeOf(std::span<const MemberText> members);
  // Writes the record at the end of the arena.
  UnitRef Place(std::span<const MemberText> members);
  // The same once Plan gave units.
  UnitRef Place(std::span<const MemberText> members, std::uint32_t shape, std::size_t units);
  // Finds the texts that lie inside a composite member's text (placement_) and gives
  // the units of the record; Encode writes what it found.
  std::size_t Plan(std::span<const MemberText> members, std::uint32_t shape);
  void Encode(char16_t* out, std::uint32_t shape, std::span<const MemberText> members) const;
  std::span<const MemberText> TextsOf(const ElementRecord& record);
  void MaybeCompact();
  // Keeps the last index bookkeeping in step with an insertion at at.
  void NoteInsert(std::size_t at, std::int32_t last);
  void CountLastIndices();

  CVariableZOPCategoryList* owner_; // not owned
  std::size_t depth_ = 0;
  // Per row: depth_ indices, the mark, the record's chunk and place in it (one word while
  // packed_).
  RowBuffer rows_;
  std::size_t packedChunks_;
  bool packed_ = true;
  std::vector<ArenaChunk> chunks_;
  std::size_t arenaUnits_ = 0; // in use, live or dead
  std::size_t deadUnits_ = 0;
  std::vector<std::vector<StoredMember>> shapes_;
  std::uint32_t lastShape_ = 0;
  // Nested lists: while every key's last index exceeds that of the key before, the
  // largest is the last key's. Otherwise each last index in use with its number of
  // keys.
  bool lastIndicesRise_ = true;
  std::map<std::int32_t, std::int32_t> lastIndexUse_;
  std::vector<MemberText> scratch_;
  // Per member of the record being written: its text's offset into the record's texts
  // when it lies inside another member's text, else none (-1).
  std::vector<std::size_t> placement_;
  // The record being written keeps its texts one byte per unit.
  bool narrow_ = false;
  mutable std::size_t located_ = npos;
  mutable std::vector<PinnedRecord*> pins_;
};

// Walks the store (backwards when Reverse), showing each element as a copy that lives
// as long as the cursor stands on it.
template <bool Reverse> class ElementStore::Cursor {
public:
  using iterator_category = std::bidirectional_iterator_tag;
  using value_type = ElementStore::value_type;
  using difference_type = std::ptrdiff_t;
  using reference = const value_type&;
  using pointer = const value_type*;

  Cursor() = default;
  // at is the element; for Reverse, one past it.
  Cursor(const ElementStore* store, std::size_t at) : store_(store), at_(at) {}

  reference operator*() const {
    if (!entry_) {
      const std::size_t i = Reverse ? at_ - 1 : at_;
      entry_.emplace(store_->Path(i), ElementRecord());
      store_->ReadRecord(i, entry_->second);
    }
    return *entry_;
  }
  pointer operator->() const { return &**this; }
  Cursor& operator++() {
    Reverse ? --at_ : ++at_;
    entry_.reset();
    return *this;
  }
  Cursor operator++(int) {
    Cursor old = *this;
    ++*this;
    return old;
  }
  Cursor& operator--() {
    Reverse ? ++at_ : --at_;
    entry_.reset();
    return *this;
  }
  Cursor operator--(int) {
    Cursor old = *this;
    --*this;
    return old;
  }
  bool operator==(const Cursor& other) const { return at_ == other.at_; }

private:
  const ElementStore* store_ = nullptr;
  std::size_t at_ = 0;
  mutable std::optional<value_type> entry_;
};

} // namespace zop
