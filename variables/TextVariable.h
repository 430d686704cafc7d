// CTextVariable: the common part of the kinds whose value is a text of their own
// (literals, elementary kinds, structure categories). The text sits behind a
// std::shared_ptr so that ShareValueOf lets two variables use one text.
#pragma once

#include "variables/Variable.h"

#include <memory>
#include <string>

namespace zop {

class CTextVariable : public CVariable {
public:
  // Copies other's value text unless both use one text.
  bool AssignFrom(CVariable& other, LoopStack* loops) override;
  // Uses other's text when other is a text kind; anything else is left alone.
  void ShareValueOf(CVariable& other) override;
  // A new empty text.
  void CreateValue() override;
  void DeleteValue() override;
  // Makes the text empty.
  void ClearValue() override;
  void SetValue(const std::u16string& text) override;
  void TakeValue(std::u16string&& text) override;
  void AssignValue(std::u16string_view text) override;
  void AppendValue(const std::u16string& text, std::size_t expectedLength) override;
  const std::u16string& GetValue() const override;

  bool HasValue() const { return value_ != nullptr; }

protected:
  using CVariable::CVariable;

  void SetValueText(std::shared_ptr<std::u16string> text) { value_ = std::move(text); }

private:
  std::shared_ptr<std::u16string> value_;
};

} // namespace zop
