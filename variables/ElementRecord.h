// ElementRecord: the values of one list element, one text per member variable, as a
// working copy (the list keeps its records in an ElementStore).
// ElementMap: copies of elements keyed by position.
#pragma once

#include "variables/PositionPath.h"

#include <cassert>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zop {

class CVariable;

struct ElementMember {
  CVariable* variable = nullptr; // not owned
  std::u16string text;
};

// Ordered and looked up by the member's entry index (taken when the member is entered):
// two variables with one entry index are one key, so set the entry indices first.
// A record holds a type's few members, so they sit in one sorted vector: a list of many
// elements keeps one allocation per record, and copying a record is one allocation.
// Entering a member moves the others: pointers into a record do not outlive an Insert.
class ElementRecord {
public:
  using Members = std::vector<std::pair<std::int32_t, ElementMember>>;
  using iterator = Members::iterator;
  using const_iterator = Members::const_iterator;

  // Enters member unless a member with its entry index is there; true when entered.
  bool Insert(CVariable& member, std::u16string text);
  // Sets the text of member's entry, entering member when it is absent.
  void Set(CVariable& member, std::u16string text);
  ElementMember* Find(const CVariable& member);
  const ElementMember* Find(const CVariable& member) const;
  bool Contains(const CVariable& member) const { return Find(member) != nullptr; }
  // Text of member's entry; null when absent.
  std::u16string* FindText(const CVariable& member);
  const std::u16string* FindText(const CVariable& member) const;
  bool Erase(const CVariable& member);
  // Enters member under index after the last entry: entries must come in index order,
  // as those of a stored record do.
  void AppendSorted(std::int32_t index, CVariable& member, std::u16string_view text) {
    assert(members_.empty() || members_.back().first < index);
    members_.emplace_back(index, ElementMember{&member, std::u16string(text)});
  }

  iterator begin() { return members_.begin(); }
  iterator end() { return members_.end(); }
  const_iterator begin() const { return members_.begin(); }
  const_iterator end() const { return members_.end(); }
  std::size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }
  void clear() { members_.clear(); }
  // Room for count members: a record built member by member then allocates once.
  void Reserve(std::size_t count) { members_.reserve(count); }

private:
  iterator LowerBound(std::int32_t index);
  const_iterator LowerBound(std::int32_t index) const;

  Members members_;
};

// Every key of one map has the same number of indices (the list's depth), so the order
// in it is plain lexicographic. Probes of other lengths may be used for lookups.
class ElementMap {
public:
  using Map = std::map<PositionPath, ElementRecord, PositionOrder>;
  using iterator = Map::iterator;
  using const_iterator = Map::const_iterator;
  using reverse_iterator = Map::reverse_iterator;
  using const_reverse_iterator = Map::const_reverse_iterator;

  // Number of indices of every key; 0 while empty.
  std::size_t Depth() const { return elements_.empty() ? 0 : elements_.begin()->first.indices.size(); }

  ElementRecord& operator[](const PositionPath& key) {
    CheckDepth(key);
    return elements_[key];
  }
  std::pair<iterator, bool> insert_or_assign(const PositionPath& key, ElementRecord record) {
    CheckDepth(key);
    return elements_.insert_or_assign(key, std::move(record));
  }
  iterator emplace_hint(const_iterator hint, PositionPath key, ElementRecord record) {
    CheckDepth(key);
    return elements_.emplace_hint(hint, std::move(key), std::move(record));
  }
  static bool KeyLess(const PositionPath& a, const PositionPath& b) { return PositionOrder()(a, b); }
  std::pair<iterator, bool> try_emplace(const PositionPath& key, ElementRecord record = {}) {
    CheckDepth(key);
    return elements_.try_emplace(key, std::move(record));
  }

  iterator find(const PositionPath& key) { return elements_.find(key); }
  const_iterator find(const PositionPath& key) const { return elements_.find(key); }
  iterator lower_bound(const PositionPath& key) { return elements_.lower_bound(key); }
  const_iterator lower_bound(const PositionPath& key) const { return elements_.lower_bound(key); }
  iterator upper_bound(const PositionPath& key) { return elements_.upper_bound(key); }
  const_iterator upper_bound(const PositionPath& key) const { return elements_.upper_bound(key); }
  bool contains(const PositionPath& key) const { return elements_.contains(key); }

  iterator erase(const_iterator it) { return elements_.erase(it); }
  iterator erase(const_iterator first, const_iterator last) { return elements_.erase(first, last); }
  std::size_t erase(const PositionPath& key) { return elements_.erase(key); }
  void clear() { elements_.clear(); }

  iterator begin() { return elements_.begin(); }
  iterator end() { return elements_.end(); }
  const_iterator begin() const { return elements_.begin(); }
  const_iterator end() const { return elements_.end(); }
  reverse_iterator rbegin() { return elements_.rbegin(); }
  reverse_iterator rend() { return elements_.rend(); }
  const_reverse_iterator rbegin() const { return elements_.rbegin(); }
  const_reverse_iterator rend() const { return elements_.rend(); }
  std::size_t size() const { return elements_.size(); }
  bool empty() const { return elements_.empty(); }

private:
  void CheckDepth([[maybe_unused]] const PositionPath& key) const {
    assert(elements_.empty() || key.indices.size() == Depth());
  }

  Map elements_;
};

} // namespace zop
