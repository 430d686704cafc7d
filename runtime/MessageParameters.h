// The placeholder values of the message being built, and the composition of its text.
#pragma once

#include "foundation/Text16.h"

#include <string>
namespace zop {

// Index of a placeholder in vectorMessageParameters (see TheMessageState()).
enum MessageParameter : int {
#define ZOP_MESSAGE_PARAMETER(name) ERRSTR_##name,
#include "runtime/MessageParameterList.inc"
#undef ZOP_MESSAGE_PARAMETER
  kMessageParameterCount
};

// "<NAME>" of a parameter.
const std::u16string& PlaceholderText(MessageParameter parameter);

// Creates the list with one empty entry per placeholder.
void InitMessageParameters();
// Every entry to its own placeholder text, "<DOUBLEQUOTE>" to one double quote.
void ResetMessageParameters();
void SetParameterPlaceholders();

// Shorthands on the current message's parameters.
std::u16string& MessageParameterValue(MessageParameter parameter);
void SetMessageParameter(MessageParameter parameter, const std::u16string& value);

// The whole text of the current message: symbol line, catalogue text and source lines.
std::u16string ComposeMessageText();

// "ERROR: " or "WARNING: " + symbol ("ERR_UNKNOWN" without a catalogue row); sets
// "<ISWARNING>" to "TRUE" for a warning and empties it otherwise.
std::u16string MessageIdToSymbol(int id);

// The catalogue text with the current values in place of its placeholders, in one pass;
// without a row "Wrong Error Identifier!" and the parameter values.
std::u16string MessageIdToText(int id);

// text with the system's reason in place of the cause it names: the part from ", because "
// on is replaced by ": " + reason; without that part ": " + reason is appended. An empty
// reason leaves text as it is.
std::u16string WithFailureReason(const std::u16string& text, const std::u16string& reason);

// n-1 blanks and "^"; "^" for n of 1 or less.
std::u16string MakeColumnMark(int n);

// Stores text into out and returns token, but 0 when the third character of text is '!'.
int FilterBangToken(int token, const std::u16string& text, std::u16string& out);

} // namespace zop
