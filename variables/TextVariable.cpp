/*
 * Keeps a variable's value in a string that is made on the first write if need be and may serve
 * several variables. Writers change an existing string in place, so the variables sharing it see
 * the change, while CreateValue and DeleteValue touch only this variable's pointer. AssignFrom
 * copies the text; ShareValueOf is what joins two variables to one string.
 */
#include "variables/TextVariable.h"

#include "foundation/StringUtils.h"

namespace zop {

bool CTextVariable::AssignFrom(CVariable& other, LoopStack*) {
  auto* text = dynamic_cast<CTextVariable*>(&other);
  // Also holds when neither has a string, and then none is created.
  if (text && text->value_ == value_)
    return true;
  SetValue(other.GetValue());
  return true;
}

void CTextVariable::ShareValueOf(CVariable& other) {
  if (auto* text = dynamic_cast<CTextVariable*>(&other))
    value_ = text->value_;
}

void CTextVariable::CreateValue() { value_ = std::make_shared<std::u16string>(); }

void CTextVariable::DeleteValue() { value_.reset(); }

void CTextVariable::ClearValue() {
  if (value_)
    value_->clear();
}

void CTextVariable::SetValue(const std::u16string& text) {
  if (!value_)
    value_ = std::make_shared<std::u16string>(text);
  else
    *value_ = text;
}

void CTextVariable::TakeValue(std::u16string&& text) {
  if (!value_)
    value_ = std::make_shared<std::u16string>(std::move(text));
  else
    *value_ = std::move(text);
}

void CTextVariable::AssignValue(std::u16string_view text) {
  if (!value_)
    value_ = std::make_shared<std::u16string>(text);
  else
    value_->assign(text.data(), text.size());
}

void CTextVariable::AppendValue(const std::u16string& text, std::size_t expectedLength) {
  // The first piece is stored as it is; expectedLength counts only once a string exists.
  if (!value_)
    value_ = std::make_shared<std::u16string>(text);
  else
    AppendGrowing(*value_, text, expectedLength);
}

const std::u16string& CTextVariable::GetValue() const {
  // Static, so that the returned reference outlives the call when there is no string.
  static const std::u16string kNone;
  return value_ ? *value_ : kNone;
}

} // namespace zop
