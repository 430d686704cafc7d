// What resolving and evaluating an operand gives back, and the options that say what a
// caller asks for. Results are returned by value; a value text that needs room goes into
// the caller's text, which a loop reuses.
#pragma once

#include "variables/VariableKind.h"

#include <string>
#include <string_view>
#include <vector>

namespace zop {

class CVariable;

// How ResolveOperand reads an operand.
struct ResolveOptions {
  // A right side runs the macro or built-in it names and takes its value; a left side
  // only finds its variable (a method such as FILE runs on both).
  bool rightSide = false;
  // An instance in a list that has a content kind may be read outside the list's loop
  // (the right side of "=" to a list).
  bool acceptInstanceElement = false;
  // A plain variable's value is not copied: the result says ownValue and the caller
  // reads the variable's own text.
  bool ownValue = false;
};

// What an operand resolved to; false after reporting. The value is in the caller's text
// unless ownValue.
struct ResolvedOperand {
  bool ok = false;
  CVariable* variable = nullptr; // null for a constant
  VariableKind kind = VariableKind::Unknown;
  bool ownValue = false;
  // What a method ran on: "dir" of "dir:FILE". It views the name that was resolved.
  std::u16string_view receiver;
  std::vector<std::u16string> list; // what a call gave back as a list
  explicit operator bool() const { return ok; }
};

// What EvaluateOperand may do beyond reading a value at the current loop position.
struct EvaluateOptions {
  // A left side outside its loop stands for the list's first element (which the
  // assignment then writes, SetVariableValue).
  bool createElement = false;
  // An instance in a list that has a content kind may be read outside the list's loop
  // (the right side of "=" to a list).
  bool acceptInstanceElement = false;
  // The value is viewed where it is stored (a variable's text or the loop's element,
  // valid until that changes) when it needs no copy.
  bool inPlace = false;
};

// An operand's value and kind; false after reporting.
struct EvaluatedOperand {
  bool ok = false;
  VariableKind kind = VariableKind::Unknown;
  // In the caller's text, or with inPlace where it is stored.
  std::u16string_view value;
  explicit operator bool() const { return ok; }
};

// What a call of a built-in or macro gave back; false after reporting.
struct CallValue {
  bool ok = false;
  std::u16string text;
  std::vector<std::u16string> list;
  explicit operator bool() const { return ok; }
};

} // namespace zop
