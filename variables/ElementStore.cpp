#include "variables/ElementStore.h"

#include "variables/PinnedRecord.h"
#include "variables/Variable.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <ranges>

namespace zop {
namespace {

// Numbers in a record, which is read byte by byte: seven bits a byte, the low ones
// first, the high bit set on every byte but the last.
std::size_t NumberBytes(std::size_t value) {
  std::size_t bytes = 1;
  for (; value >= 0x80; value >>= 7)
    ++bytes;
  return bytes;
}

unsigned char* PutNumber(unsigned char* out, std::size_t value) {
  for (; value >= 0x80; value >>= 7)
    *out++ = static_cast<unsigned char>(value | 0x80);
  *out++ = static_cast<unsigned char>(value);
  return out;
}

const unsigned char* GetNumber(const unsigned char* in, std::size_t& value) {
  value = *in & 0x7F;
  for (int shift = 7; *in++ & 0x80; shift += 7)
    value |= static_cast<std::size_t>(*in & 0x7F) << shift;
  return in;
}

const unsigned char* Bytes(const char16_t* units) { return reinterpret_cast<const unsigned char*>(units); }
unsigned char* Bytes(char16_t* units) { return reinterpret_cast<unsigned char*>(units); }

// A member's word: the length of its text and, for a text that lies inside another
// one of the record, its offset into the record's texts.
constexpr std::size_t kStored = static_cast<std::size_t>(-1);

struct TextWord {
  std::size_t length = 0;
  std::size_t inside = kStored;
};

const unsigned char* GetWord(const unsigned char* in, TextWord& word) {
  std::size_t value = 0;
  in = GetNumber(in, value);
  word.length = value >> 1;
  word.inside = kStored;
  if (value & 1)
    in = GetNumber(in, word.inside);
  return in;
}

std::size_t WordBytes(std::size_t length, std::size_t inside) {
  return inside == kStored ? NumberBytes(2 * length) : NumberBytes(2 * length + 1) + NumberBytes(inside);
}

// Texts that hold the texts of other members: those of the categories but a list's,
// which is a place holder.
bool IsComposite(const CVariable* variable) {
  return variable && IsCategoryKind(variable->GetKind()) && variable->GetKind() != VariableKind::List;
}

// The members of a composite follow each other in its text: each one is looked for a
// short way on from where the member before it ended, then from where the composite
// found last inside it ended, and in all of a short composite text.
constexpr std::size_t kNearby = 64;
constexpr std::size_t kShortBase = 256;

std::size_t FindNear(std::u16string_view base, std::u16string_view text, std::size_t from) {
  if (from > base.size() - text.size())
    return kStored;
  const std::size_t at = base.substr(from, kNearby + text.size()).find(text);
  return at == std::u16string_view::npos ? kStored : from + at;
}

std::size_t FindInside(std::u16string_view base, std::u16string_view text, std::size_t cursor,
                       std::size_t groupEnd) {
  if (text.size() > base.size())
    return kStored;
  std::size_t at = FindNear(base, text, cursor);
  if (at == kStored && groupEnd > cursor)
    at = FindNear(base, text, groupEnd);
  if (at != kStored || base.size() > kShortBase)
    return at;
  at = base.find(text);
  return at == std::u16string_view::npos ? kStored : at;
}

bool SameKey(IndexSpan a, IndexSpan b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

bool IsNarrow(std::u16string_view text) {
  char16_t high = 0; // the bits above the low byte of any unit; a loop the compiler widens
  for (const char16_t c : text)
    high |= static_cast<char16_t>(c & 0xFF00);
  return high == 0;
}

// Arena units of a record of headBytes of numbers and texts of length units in all:
// narrow texts follow the numbers byte by byte, others start at the next unit.
std::size_t RecordUnitsOf(std::size_t headBytes, std::size_t length, bool narrow) {
  return narrow ? (headBytes + length + 1) / 2 : (headBytes + 1) / 2 + length;
}

} // namespace

std::u16string_view StoredText::View(std::u16string& scratch) const {
  if (!bytes_)
    return Units();
  AssignTo(scratch);
  return scratch;
}

void StoredText::AssignTo(std::u16string& out) const {
  if (!bytes_) {
    out.assign(units_, size_);
    return;
  }
  out.resize(size_);
  std::copy_n(bytes_, size_, out.data());
}

bool operator==(const StoredText& a, const StoredText& b) {
  if (a.size_ != b.size_)
    return false;
  for (std::size_t i = 0; i < a.size_; ++i)
    if ((a.bytes_ ? a.bytes_[i] : a.units_[i]) != (b.bytes_ ? b.bytes_[i] : b.units_[i]))
      return false;
  return true;
}

std::optional<StoredText> StoredRecord::FindText(const CVariable& member) const {
  const std::int32_t index = member.GetEntryIndex();
  for (std::size_t m = 0; m < members_.size() && members_[m].index <= index; ++m)
    if (members_[m].index == index)
      return TextAt(m);
  return std::nullopt;
}

StoredText StoredRecord::TextAt(std::size_t i) const {
  const unsigned char* in = words_;
  std::size_t skip = 0;
  TextWord wanted;
  for (std::size_t m = 0; m < members_.size(); ++m) {
    TextWord word;
    in = GetWord(in, word);
    if (m < i && word.inside == kStored)
      skip += word.length;
    else if (m == i)
      wanted = word;
  }
  // in: the record's texts, or the unit they start at.
  const std::size_t at = wanted.inside == kStored ? skip : wanted.inside;
  if (narrow_)
    return StoredText(in + at, wanted.length);
  const std::size_t head = static_cast<std::size_t>(in - Bytes(record_));
  return StoredText(record_ + (head + 1) / 2 + at, wanted.length);
}

void ElementStore::DropPin(PinnedRecord* pin) const {
  auto it = std::find(pins_.begin(), pins_.end(), pin);
  if (it == pins_.end())
    return;
  *it = pins_.back();
  pins_.pop_back();
}

void ElementStore::ReleasePins() {
  for (PinnedRecord* pin : pins_) {
    ReadRecord(pin->row_, pin->record_);
    pin->store_ = nullptr;
  }
  pins_.clear();
}

PositionPath ElementStore::Path(std::size_t i) const {
  PositionPath path;
  IndexSpan key = Key(i);
  path.indices.assign(key.data(), key.data() + key.size());
  path.list = owner_;
  path.tentative = Mark(i);
  return path;
}

namespace {
// The first row for which before is false; before holds for every row ahead of it.
template <class Before> std::size_t FirstRowNotBefore(std::size_t rows, Before before) {
  const auto all = std::views::iota(std::size_t{0}, rows);
  return *std::ranges::partition_point(all, before);
}
} // namespace

std::size_t ElementStore::LowerBound(IndexSpan probe) const {
  return FirstRowNotBefore(size(), [&](std::size_t i) { return IndicesBefore(Key(i), probe); });
}

std::size_t ElementStore::UpperBound(IndexSpan probe) const {
  return FirstRowNotBefore(size(), [&](std::size_t i) { return !IndicesBefore(probe, Key(i)); });
}

std::size_t ElementStore::Find(IndexSpan key) const {
  const std::size_t at = LowerBound(key);
  return at < size() && !IndicesBefore(key, Key(at)) ? at : npos;
}

std::size_t ElementStore::Locate(IndexSpan key) const {
  if (located_ < size()) {
    if (SameKey(Key(located_), key))
      return located_;
    if (located_ + 1 < size() && SameKey(Key(located_ + 1), key))
      return ++located_;
  }
  const std::size_t at = Find(key);
  if (at != npos)
    located_ = at;
  return at;
}

namespace {
constexpr int kPosBits = 15; // a place in a chunk, below kLargestChunk
} // namespace

ElementStore::UnitRef ElementStore::RefOf(std::size_t i) const {
  const std::int32_t* row = rows_.Row(i) + depth_ + 1;
  if (packed_) {
    const auto word = static_cast<std::uint32_t>(row[0]);
    return {word >> kPosBits, word & ((1u << kPosBits) - 1)};
  }
  return {static_cast<std::uint32_t>(row[0]), static_cast<std::uint32_t>(row[1])};
}

void ElementStore::SetRef(std::size_t i, UnitRef ref) {
  static_assert(kLargestChunk == std::size_t{1} << kPosBits);
  std::int32_t* row = rows_.Row(i) + depth_ + 1;
  if (packed_) {
    assert(ref.chunk < packedChunks_ && ref.pos < (1u << kPosBits));
    row[0] = static_cast<std::int32_t>((ref.chunk << kPosBits) | ref.pos);
    return;
  }
  row[0] = static_cast<std::int32_t>(ref.chunk);
  row[1] = static_cast<std::int32_t>(ref.pos);
}

void ElementStore::Unpack() {
  RowBuffer wide(depth_ + 3);
  for (std::size_t i = 0; i < size(); ++i) {
    const UnitRef ref = RefOf(i);
    std::int32_t* row = wide.Insert(i);
    std::copy_n(rows_.Row(i), depth_ + 1, row);
    row[depth_ + 1] = static_cast<std::int32_t>(ref.chunk);
    row[depth_ + 2] = static_cast<std::int32_t>(ref.pos);
  }
  rows_ = std::move(wide);
  packed_ = false;
}

std::size_t ElementStore::RecordUnits(const char16_t* start) const {
  std::size_t head = 0;
  const unsigned char* in = GetNumber(Bytes(start), head);
  std::size_t texts = 0;
  for (std::size_t m = shapes_[head >> 1].size(); m > 0; --m) {
    TextWord word;
    in = GetWord(in, word);
    if (word.inside == kStored)
      texts += word.length;
  }
  return RecordUnitsOf(static_cast<std::size_t>(in - Bytes(start)), texts, head & 1);
}

char16_t* ElementStore::Allocate(std::size_t units, UnitRef& ref) {
  // A chunk of one large record that shrank in place takes no more: places in a chunk
  // stay below kLargestChunk.
  if (chunks_.empty() || chunks_.back().capacity - chunks_.back().size < units ||
      chunks_.back().size >= kLargestChunk) {
    const std::size_t next = chunks_.empty() ? kFirstChunk : std::min(2 * chunks_.back().capacity, kLargestChunk);
    AddChunk(std::max(next, units));
  }
  ArenaChunk& chunk = chunks_.back();
  ref = {static_cast<std::uint32_t>(chunks_.size() - 1), static_cast<std::uint32_t>(chunk.size)};
  chunk.size += units;
  chunk.live += units;
  arenaUnits_ += units;
  return chunk.units.get() + ref.pos;
}

void ElementStore::AddChunk(std::size_t capacity) {
  if (packed_ && chunks_.size() >= packedChunks_)
    Unpack();
  chunks_.push_back({std::make_unique_for_overwrite<char16_t[]>(capacity), 0, capacity});
}

bool ElementStore::IsLastInArena(UnitRef ref, std::size_t units) const {
  return ref.chunk + 1 == chunks_.size() && ref.pos + units == chunks_.back().size;
}

void ElementStore::Release(UnitRef ref, std::size_t units) {
  ArenaChunk& chunk = chunks_[ref.chunk];
  chunk.live -= units;
  const bool last = ref.chunk + 1 == chunks_.size();
  if (last && ref.pos + units == chunk.size) {
    chunk.size = ref.pos;
    arenaUnits_ -= units;
    return;
  }
  deadUnits_ += units;
  if (chunk.live != 0 || last)
    return;
  // Nothing of the chunk is used any more: its memory goes now, its place in chunks_
  // at the next compaction.
  arenaUnits_ -= chunk.size;
  deadUnits_ -= chunk.size;
  chunk = ArenaChunk();
}

StoredRecord ElementStore::Record(std::size_t i) const {
  const char16_t* record = Units(RefOf(i));
  std::size_t head = 0;
  const unsigned char* words = GetNumber(Bytes(record), head);
  return StoredRecord(shapes_[head >> 1], record, words, head & 1);
}

void ElementStore::ReadRecord(std::size_t i, ElementRecord& out) const {
  const StoredRecord record = Record(i);
  const std::span<const StoredMember> members = record.Members();
  bool same = out.size() == members.size();
  if (same) {
    auto it = out.begin();
    for (const StoredMember& member : members) {
      if (it->first != member.index || it->second.variable != member.variable) {
        same = false;
        break;
      }
      ++it;
    }
  }
  if (!same) {
    out.clear();
    out.Reserve(members.size());
  }
  std::size_t m = 0;
  auto it = out.begin();
  for (const StoredMember& member : members) {
    const StoredText text = record.TextAt(m++);
    if (!same) {
      out.AppendSorted(member.index, *member.variable, std::u16string_view());
      it = std::prev(out.end());
    }
    text.AssignTo((it++)->second.text);
  }
}

std::uint32_t ElementStore::ShapeOf(std::span<const MemberText> members) {
  const auto matches = [&](const std::vector<StoredMember>& shape) {
    if (shape.size() != members.size())
      return false;
    for (std::size_t m = 0; m < shape.size(); ++m)
      if (shape[m].index != members[m].index || shape[m].variable != members[m].variable)
        return false;
    return true;
  };
  if (lastShape_ < shapes_.size() && matches(shapes_[lastShape_]))
    return lastShape_;
  for (std::uint32_t s = 0; s < shapes_.size(); ++s)
    if (matches(shapes_[s]))
      return lastShape_ = s;
  std::vector<StoredMember> shape;
  shape.reserve(members.size());
  for (const MemberText& member : members)
    shape.push_back({member.index, member.variable});
  shapes_.push_back(std::move(shape));
  return lastShape_ = static_cast<std::uint32_t>(shapes_.size() - 1);
}

std::size_t ElementStore::Plan(std::span<const MemberText> members, std::uint32_t shape) {
  placement_.resize(members.size());
  std::size_t bytes = NumberBytes(2 * std::size_t{shape} + 1); // of the numbers
  std::size_t stored = 0;       // units of the texts stored so far
  std::u16string_view base;     // the composite text stored last
  std::size_t baseAt = 0;       // its offset into the record's texts
  std::size_t cursor = 0;       // where the next member is looked for in it
  std::size_t groupEnd = 0;     // the end of the composite found last inside it
  for (std::size_t m = 0; m < members.size(); ++m) {
    const std::u16string_view text = members[m].text;
    const bool composite = IsComposite(members[m].variable);
    placement_[m] = kStored;
    if (!base.empty() && text.size() > 1) {
      const std::size_t at = FindInside(base, text, cursor, groupEnd);
      if (at != kStored && NumberBytes(baseAt + at) < text.size()) {
        placement_[m] = baseAt + at;
        bytes += WordBytes(text.size(), baseAt + at);
        // The members of a composite lie inside it, the next member after this one.
        cursor = composite ? at : at + text.size();
        if (composite)
          groupEnd = at + text.size();
        continue;
      }
    }
    bytes += WordBytes(text.size(), kStored);
    if (composite && !text.empty()) {
      base = text;
      baseAt = stored;
      cursor = groupEnd = 0;
    }
    stored += text.size();
  }
  narrow_ = true;
  for (std::size_t m = 0; m < members.size() && narrow_; ++m)
    narrow_ = placement_[m] != kStored || IsNarrow(members[m].text);
  return RecordUnitsOf(bytes, stored, narrow_);
}

void ElementStore::Encode(char16_t* record, std::uint32_t shape, std::span<const MemberText> members) const {
  unsigned char* const start = Bytes(record);
  unsigned char* out = PutNumber(start, 2 * std::size_t{shape} + (narrow_ ? 1 : 0));
  for (std::size_t m = 0; m < members.size(); ++m) {
    const std::size_t length = members[m].text.size();
    if (placement_[m] == kStored) {
      out = PutNumber(out, 2 * length);
    } else {
      out = PutNumber(out, 2 * length + 1);
      out = PutNumber(out, placement_[m]);
    }
  }
  if (narrow_) {
    for (std::size_t m = 0; m < members.size(); ++m)
      if (placement_[m] == kStored)
        out = std::transform(members[m].text.begin(), members[m].text.end(), out,
                             [](char16_t c) { return static_cast<unsigned char>(c); });
  }
  // The last unit of the numbers or of narrow texts may end after its first byte.
  if ((out - start) % 2 != 0)
    *out++ = 0;
  if (narrow_)
    return;
  char16_t* texts = record + (out - start) / 2;
  for (std::size_t m = 0; m < members.size(); ++m)
    if (placement_[m] == kStored)
      texts = std::copy(members[m].text.begin(), members[m].text.end(), texts);
}

ElementStore::UnitRef ElementStore::Place(std::span<const MemberText> members) {
  const std::uint32_t shape = ShapeOf(members);
  return Place(members, shape, Plan(members, shape));
}

ElementStore::UnitRef ElementStore::Place(std::span<const MemberText> members, std::uint32_t shape,
                                          std::size_t units) {
  UnitRef ref;
  Encode(Allocate(units, ref), shape, members);
  return ref;
}

std::span<const MemberText> ElementStore::TextsOf(const ElementRecord& record) {
  scratch_.clear();
  for (const auto& [index, member] : record)
    scratch_.push_back({index, member.variable, member.text});
  return scratch_;
}

std::size_t ElementStore::Insert(std::size_t at, IndexSpan key, std::int32_t mark, const ElementRecord& record) {
  return Insert(at, key, mark, TextsOf(record));
}

std::size_t ElementStore::Insert(std::size_t at, IndexSpan key, std::int32_t mark,
                                 std::span<const MemberText> members) {
  ReleasePins();
  if (empty()) {
    depth_ = key.size();
    rows_.SetWidth(depth_ + (packed_ ? 2 : 3));
  }
  assert(key.size() == depth_);
  if (key.size() != depth_ || key.empty())
    return npos;
  NoteInsert(at, key.back());
  const UnitRef ref = Place(members);
  std::int32_t* row = rows_.Insert(at);
  std::copy(key.begin(), key.end(), row);
  row[depth_] = mark;
  SetRef(at, ref);
  return at;
}

void ElementStore::WriteRecord(std::size_t i, const ElementRecord& record) { WriteRecord(i, TextsOf(record)); }

void ElementStore::WriteRecord(std::size_t i, std::span<const MemberText> members) {
  ReleasePins();
  const UnitRef ref = RefOf(i);
  char16_t* at = Units(ref);
  const std::size_t old = RecordUnits(at);
  const std::uint32_t shape = ShapeOf(members);
  const std::size_t units = Plan(members, shape);
  ArenaChunk& last = chunks_.back();
  if (IsLastInArena(ref, old) && ref.pos + units <= last.capacity) {
    // The last record grows or shrinks where it is.
    last.size = ref.pos + units;
    last.live = last.live - old + units;
    arenaUnits_ = arenaUnits_ - old + units;
    Encode(at, shape, members);
    return;
  }
  if (units > old) {
    SetRef(i, Place(members, shape, units));
    Release(ref, old);
  } else {
    Encode(at, shape, members);
    chunks_[ref.chunk].live -= old - units;
    deadUnits_ += old - units;
  }
  MaybeCompact();
}

void ElementStore::Erase(std::size_t first, std::size_t last) {
  if (first >= last)
    return;
  ReleasePins();
  if (first == 0 && last == size()) {
    Clear();
    return;
  }
  // Records appended last lie at the end of the arena: those are cut off.
  for (std::size_t i = last; i-- > first;) {
    const UnitRef ref = RefOf(i);
    const std::size_t units = RecordUnits(Units(ref));
    Release(ref, units);
    if (!lastIndicesRise_) {
      auto use = lastIndexUse_.find(Key(i).back());
      if (use != lastIndexUse_.end() && --use->second == 0)
        lastIndexUse_.erase(use);
    }
  }
  rows_.Erase(first, last);
  MaybeCompact();
}

void ElementStore::Reorder(std::size_t first, std::span<const std::size_t> from,
                           std::span<const std::int32_t> index) {
  assert(depth_ == 1 && from.size() == index.size() && first + from.size() <= size());
  ReleasePins();
  const std::size_t width = rows_.Width();
  std::vector<std::int32_t> old(from.size() * width);
  for (std::size_t j = 0; j < from.size(); ++j)
    std::copy_n(rows_.Row(first + j), width, old.begin() + static_cast<std::ptrdiff_t>(j * width));
  for (std::size_t j = 0; j < from.size(); ++j) {
    std::int32_t* row = rows_.Row(first + j);
    std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(from[j] * width), width, row);
    row[0] = index[j];
  }
  located_ = npos;
}

void ElementStore::Clear() {
  ReleasePins();
  rows_ = RowBuffer();
  packed_ = true;
  depth_ = 0;
  std::vector<ArenaChunk>().swap(chunks_);
  arenaUnits_ = 0;
  deadUnits_ = 0;
  shapes_.clear();
  lastShape_ = 0;
  lastIndicesRise_ = true;
  lastIndexUse_.clear();
  located_ = npos;
}

void ElementStore::MaybeCompact() {
  if (deadUnits_ < kCompactFrom || 2 * deadUnits_ <= arenaUnits_)
    return;
  std::vector<ArenaChunk> old = std::move(chunks_);
  const std::size_t live = arenaUnits_ - deadUnits_;
  chunks_.clear();
  arenaUnits_ = 0;
  deadUnits_ = 0;
  AddChunk(std::clamp(live, kFirstChunk, kLargestChunk));
  for (std::size_t i = 0; i < size(); ++i) {
    const UnitRef from = RefOf(i);
    const char16_t* start = old[from.chunk].units.get() + from.pos;
    const std::size_t units = RecordUnits(start);
    UnitRef to;
    std::copy_n(start, units, Allocate(units, to));
    SetRef(i, to);
  }
}

void ElementStore::NoteInsert(std::size_t at, std::int32_t last) {
  if (depth_ < 2)
    return; // keys of one index rise with their order
  if (!lastIndicesRise_) {
    ++lastIndexUse_[last];
    return;
  }
  const bool rises = (at == 0 || Key(at - 1).back() < last) && (at == size() || last < Key(at).back());
  if (rises)
    return;
  CountLastIndices();
  ++lastIndexUse_[last];
}

void ElementStore::CountLastIndices() {
  lastIndicesRise_ = false;
  lastIndexUse_.clear();
  for (std::size_t i = 0; i < size(); ++i)
    ++lastIndexUse_[Key(i).back()];
}

std::int32_t ElementStore::MaxLastIndex() const {
  assert(!empty());
  if (lastIndicesRise_ || lastIndexUse_.empty())
    return Key(size() - 1).back();
  return lastIndexUse_.rbegin()->first;
}

ElementStore::const_iterator ElementStore::begin() const { return const_iterator(this, 0); }
ElementStore::const_iterator ElementStore::end() const { return const_iterator(this, size()); }
ElementStore::const_reverse_iterator ElementStore::rbegin() const { return const_reverse_iterator(this, size()); }
ElementStore::const_reverse_iterator ElementStore::rend() const { return const_reverse_iterator(this, 0); }

ElementStore::const_iterator ElementStore::find(const PositionPath& key) const {
  const std::size_t at = Find(key.indices);
  return at == npos ? end() : const_iterator(this, at);
}

} // namespace zop
