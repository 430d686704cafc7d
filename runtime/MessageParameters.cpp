#include "runtime/MessageParameters.h"

#include "foundation/StringUtils.h"
#include "runtime/MessageCatalogue.h"
#include "runtime/RunState.h"

#include <array>
#include <cwchar>

namespace zop {
namespace {

const std::array<std::wstring, kMessageParameterCount>& PlaceholderTexts() {
  // Never destroyed: messages are still reported from the exit handler.
  static const auto& texts = *new std::array<std::wstring, kMessageParameterCount>{
#define ZOP_MESSAGE_PARAMETER(name) L"<" #name L">",
#include "runtime/MessageParameterList.inc"
#undef ZOP_MESSAGE_PARAMETER
  };
  return texts;
}

const wchar_t* EnumeratorName(int parameter) {
  static constexpr const wchar_t* kNames[] = {
#define ZOP_MESSAGE_PARAMETER(name) L"ERRSTR_" #name,
#include "runtime/MessageParameterList.inc"
#undef ZOP_MESSAGE_PARAMETER
  };
  return kNames[parameter];
}

std::vector<std::wstring>& Parameters() { return TheMessageState().vectorMessageParameters; }

const std::wstring& Value(MessageParameter parameter) { return Parameters()[parameter]; }


} // namespace

const std::wstring& PlaceholderText(MessageParameter parameter) {
  return PlaceholderTexts()[parameter];
}

void InitMessageParameters() { Parameters().assign(kMessageParameterCount, std::wstring()); }

void SetParameterPlaceholders() {
  std::vector<std::wstring>& parameters = Parameters();
  parameters.resize(kMessageParameterCount);
  for (int i = 0; i < kMessageParameterCount; ++i)
    parameters[i] = PlaceholderTexts()[i];
}

void ResetMessageParameters() {
  for (std::wstring& value : Parameters())
    value.clear();
  SetParameterPlaceholders();
  Parameters()[ERRSTR_DOUBLEQUOTE] = L"\"";
}

std::wstring& MessageParameterValue(MessageParameter parameter) { return Parameters()[parameter]; }

void SetMessageParameter(MessageParameter parameter, const std::wstring& value) {
  Parameters()[parameter] = value;
}

std::wstring MessageIdToSymbol(int id) {
  std::wstring& isWarning = Parameters()[ERRSTR_ISWARNING];
  isWarning.clear();
  const CatalogueEntry* entry = FindCatalogueEntry(id);
  if (!entry)
    return L"ERROR: ERR_UNKNOWN";
  if (id > 0)
    isWarning = L"TRUE";
  return (isWarning.empty() ? L"ERROR: " : L"WARNING: ") + std::wstring(entry->symbol);
}

std::wstring MessageIdToText(int id) {
  std::wstring text;
  const CatalogueEntry* entry = FindCatalogueEntry(id);
  if (entry) {
    for (std::size_t i = 0; i < entry->pieceCount; ++i) {
      const CataloguePiece& piece = entry->pieces[i];
      if (piece.parameter < 0)
        text.append(piece.literal, piece.length);
      else
        text += Value(static_cast<MessageParameter>(piece.parameter));
    }
    return text;
  }

  text = L"Wrong Error Identifier!\n";
  auto line = [&](int parameter) {
    text += L"vectorMessageParameters[";
    text += EnumeratorName(parameter);
    text += L"] = ";
    text += Parameters()[parameter];
    text += L'\n';
  };
  for (int p = ERRSTR_ISWARNING; p <= ERRSTR_ENTITYLINEPOSITION; ++p)
    line(p);
  if (Value(ERRSTR_ENTITYTYPE) == L"Data")
    for (int p = ERRSTR_USERTYPENAME; p <= ERRSTR_USERTYPELINEPOSITION; ++p)
      line(p);
  for (int p = ERRSTR_USERTYPELINEPOSITION + 1; p < kMessageParameterCount; ++p)
    if (Parameters()[p] != PlaceholderTexts()[p])
      line(p);
  return text;
}

std::wstring MakeColumnMark(int n) {
  if (n <= 1)
    return L"^";
  return std::wstring(static_cast<std::size_t>(n - 1), L' ') + L"^";
}

std::wstring ComposeMessageText() {
  const int id = TheMessageState().CurrentMessageId;
  std::wstring text = L"\n";
  text += MessageIdToSymbol(id);
  text += L'\n';
  text += MessageIdToText(id);
  text += L"\n\n";

  const std::wstring& position = Value(ERRSTR_ENTITYLINEPOSITION);
  if (position != L"-2") {
    text += Value(ERRSTR_ENTITYLINE);
    text += L'\n';
    if (position != L"-1") {
      text += MakeColumnMark(LeadingInteger(position));
      text += L"\nAt line ";
      text += Value(ERRSTR_ENTITYLINENUMBER);
      text += L" near position ";
      text += position;
    } else {
      text += L"^\nAt line ";
      text += Value(ERRSTR_ENTITYLINENUMBER);
    }
    text += L" of ";
    text += Value(ERRSTR_ENTITYTYPE);
    text += L' ';
    text += Value(ERRSTR_ENTITYNAME);
    text += L"\n\n";
  }

  if (Value(ERRSTR_ENTITYTYPE) == L"Data") {
    text += Value(ERRSTR_USERTYPELINE);
    text += L'\n';
    text += Value(ERRSTR_USERTYPELINEPOSITIONMARK);
    text += L"\nDeclared at line ";
    text += Value(ERRSTR_USERTYPELINENUMBER);
    text += L" near position ";
    text += Value(ERRSTR_USERTYPELINEPOSITION);
    text += L" of type ";
    text += Value(ERRSTR_USERTYPENAME);
    text += L"\n\n";
  }
  return text;
}

int FilterBangToken(int token, const std::wstring& text, std::wstring& out) {
  out = text;
  if (text.size() > 2 && text[2] == L'!')
    return 0;
  return token;
}

} // namespace zop
