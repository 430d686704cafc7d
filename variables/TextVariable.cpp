#include "variables/TextVariable.h"

namespace zop {

bool CTextVariable::AssignFrom(CVariable& other, LoopStack*) {
  auto* text = dynamic_cast<CTextVariable*>(&other);
  if (text && text->value_ == value_)
    return true;
  SetValue(other.GetValue());
  return true;
}

void CTextVariable::ShareValueOf(CVariable& other) {
  if (auto* text = dynamic_cast<CTextVariable*>(&other))
    value_ = text->value_;
}

void CTextVariable::CreateValue() { value_ = std::make_shared<std::wstring>(); }

void CTextVariable::DeleteValue() { value_.reset(); }

void CTextVariable::ClearValue() {
  if (value_)
    value_->clear();
}

void CTextVariable::SetValue(const std::wstring& text) {
  if (!value_)
    value_ = std::make_shared<std::wstring>(text);
  else
    *value_ = text;
}

void CTextVariable::AppendValue(const std::wstring& text) {
  if (!value_)
    value_ = std::make_shared<std::wstring>(text);
  else
    value_->append(text);
}

const std::wstring& CTextVariable::GetValue() const {
  static const std::wstring kNone;
  return value_ ? *value_ : kNone;
}

} // namespace zop
