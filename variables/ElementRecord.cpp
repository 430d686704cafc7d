#include "variables/ElementRecord.h"

#include "variables/Variable.h"

namespace zop {

bool ElementRecord::Insert(CVariable& member, std::wstring text) {
  return members_.try_emplace(member.GetEntryIndex(), ElementMember{&member, std::move(text)}).second;
}

void ElementRecord::Set(CVariable& member, std::wstring text) {
  auto [it, inserted] = members_.try_emplace(member.GetEntryIndex(), ElementMember{&member, {}});
  it->second.text = std::move(text);
}

ElementMember* ElementRecord::Find(const CVariable& member) {
  auto it = members_.find(member.GetEntryIndex());
  return it == members_.end() ? nullptr : &it->second;
}

const ElementMember* ElementRecord::Find(const CVariable& member) const {
  auto it = members_.find(member.GetEntryIndex());
  return it == members_.end() ? nullptr : &it->second;
}

std::wstring* ElementRecord::FindText(const CVariable& member) {
  ElementMember* found = Find(member);
  return found ? &found->text : nullptr;
}

const std::wstring* ElementRecord::FindText(const CVariable& member) const {
  const ElementMember* found = Find(member);
  return found ? &found->text : nullptr;
}

bool ElementRecord::Erase(const CVariable& member) { return members_.erase(member.GetEntryIndex()) != 0; }

} // namespace zop
