#include "variables/ElementRecord.h"

#include "variables/Variable.h"

#include <algorithm>

namespace zop {
namespace {

bool KeyBefore(const std::pair<std::int32_t, ElementMember>& entry, std::int32_t index) { return entry.first < index; }

} // namespace

ElementRecord::iterator ElementRecord::LowerBound(std::int32_t index) {
  return std::lower_bound(members_.begin(), members_.end(), index, KeyBefore);
}

ElementRecord::const_iterator ElementRecord::LowerBound(std::int32_t index) const {
  return std::lower_bound(members_.begin(), members_.end(), index, KeyBefore);
}

bool ElementRecord::Insert(CVariable& member, std::u16string text) {
  const std::int32_t index = member.GetEntryIndex();
  auto it = LowerBound(index);
  if (it != members_.end() && it->first == index)
    return false;
  members_.emplace(it, index, ElementMember{&member, std::move(text)});
  return true;
}

void ElementRecord::Set(CVariable& member, std::u16string text) {
  const std::int32_t index = member.GetEntryIndex();
  auto it = LowerBound(index);
  if (it == members_.end() || it->first != index)
    it = members_.emplace(it, index, ElementMember{&member, {}});
  it->second.text = std::move(text);
}

ElementMember* ElementRecord::Find(const CVariable& member) {
  auto it = LowerBound(member.GetEntryIndex());
  return it == members_.end() || it->first != member.GetEntryIndex() ? nullptr : &it->second;
}

const ElementMember* ElementRecord::Find(const CVariable& member) const {
  auto it = LowerBound(member.GetEntryIndex());
  return it == members_.end() || it->first != member.GetEntryIndex() ? nullptr : &it->second;
}

std::u16string* ElementRecord::FindText(const CVariable& member) {
  ElementMember* found = Find(member);
  return found ? &found->text : nullptr;
}

const std::u16string* ElementRecord::FindText(const CVariable& member) const {
  const ElementMember* found = Find(member);
  return found ? &found->text : nullptr;
}

bool ElementRecord::Erase(const CVariable& member) {
  auto it = LowerBound(member.GetEntryIndex());
  if (it == members_.end() || it->first != member.GetEntryIndex())
    return false;
  members_.erase(it);
  return true;
}

} // namespace zop
