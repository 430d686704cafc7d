#include "runtime/MessageParameters.h"

#include "foundation/StringUtils.h"
#include "foundation/Text16.h"
#include "runtime/MessageCatalogue.h"
#include "runtime/RunState.h"

#include <array>

namespace zop {
namespace {

const std::array<std::u16string, kMessageParameterCount>& PlaceholderTexts() {
  // Never destroyed: messages are still reported from the exit handler.
  static const auto& texts = *new std::array<std::u16string, kMessageParameterCount>{
#define ZOP_MESSAGE_PARAMETER(name) u"<" #name u">",
#include "runtime/MessageParameterList.inc"
#undef ZOP_MESSAGE_PARAMETER
  };
  return texts;
}

const char16_t* EnumeratorName(int parameter) {
  static constexpr const char16_t* kNames[] = {
#define ZOP_MESSAGE_PARAMETER(name) u"ERRSTR_" #name,
#include "runtime/MessageParameterList.inc"
#undef ZOP_MESSAGE_PARAMETER
  };
  return kNames[parameter];
}

std::vector<std::u16string>& Parameters() { return TheMessageState().vectorMessageParameters; }

const std::u16string& Value(MessageParameter parameter) { return Parameters()[parameter]; }


} // namespace

const std::u16string& PlaceholderText(MessageParameter parameter) {
  return PlaceholderTexts()[parameter];
}

void InitMessageParameters() { Parameters().assign(kMessageParameterCount, std::u16string()); }

void SetParameterPlaceholders() {
  std::vector<std::u16string>& parameters = Parameters();
  parameters.resize(kMessageParameterCount);
  for (int i = 0; i < kMessageParameterCount; ++i)
    parameters[i] = PlaceholderTexts()[i];
}

void ResetMessageParameters() {
  for (std::u16string& value : Parameters())
    value.clear();
  SetParameterPlaceholders();
  Parameters()[ERRSTR_DOUBLEQUOTE] = u"\"";
}

std::u16string& MessageParameterValue(MessageParameter parameter) { return Parameters()[parameter]; }

void SetMessageParameter(MessageParameter parameter, const std::u16string& value) {
  Parameters()[parameter] = value;
}

std::u16string MessageIdToSymbol(int id) {
  std::u16string& isWarning = Parameters()[ERRSTR_ISWARNING];
  isWarning.clear();
  const CatalogueEntry* entry = FindCatalogueEntry(id);
  if (!entry)
    return u"ERROR: ERR_UNKNOWN";
  if (id > 0)
    isWarning = u"TRUE";
  return (isWarning.empty() ? u"ERROR: " : u"WARNING: ") + std::u16string(entry->symbol);
}

std::u16string MessageIdToText(int id) {
  std::u16string text;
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

  text = u"Wrong Error Identifier!\n";
  auto line = [&](int parameter) {
    text += u"vectorMessageParameters[";
    text += EnumeratorName(parameter);
    text += u"] = ";
    text += Parameters()[parameter];
    text += u'\n';
  };
  for (int p = ERRSTR_ISWARNING; p <= ERRSTR_ENTITYLINEPOSITION; ++p)
    line(p);
  if (Value(ERRSTR_ENTITYTYPE) == u"Data")
    for (int p = ERRSTR_USERTYPENAME; p <= ERRSTR_USERTYPELINEPOSITION; ++p)
      line(p);
  for (int p = ERRSTR_USERTYPELINEPOSITION + 1; p < kMessageParameterCount; ++p)
    if (Parameters()[p] != PlaceholderTexts()[p])
      line(p);
  return text;
}

std::u16string WithFailureReason(const std::u16string& text, const std::u16string& reason) {
  if (reason.empty())
    return text;
  const std::size_t cause = text.find(u", because ");
  return text.substr(0, cause) + u": " + reason;
}

std::u16string MakeColumnMark(int n) {
  if (n <= 1)
    return u"^";
  return std::u16string(static_cast<std::size_t>(n - 1), u' ') + u"^";
}

std::u16string ComposeMessageText() {
  const int id = TheMessageState().CurrentMessageId;
  std::u16string text = u"\n";
  text += MessageIdToSymbol(id);
  text += u'\n';
  text += WithFailureReason(MessageIdToText(id), TheMessageState().failureReason);
  text += u"\n\n";

  const std::u16string& position = Value(ERRSTR_ENTITYLINEPOSITION);
  if (position != u"-2") {
    text += Value(ERRSTR_ENTITYLINE);
    text += u'\n';
    if (position != u"-1") {
      text += MakeColumnMark(LeadingInteger(position));
      text += u"\nAt line ";
      text += Value(ERRSTR_ENTITYLINENUMBER);
      text += u" near position ";
      text += position;
    } else {
      text += u"^\nAt line ";
      text += Value(ERRSTR_ENTITYLINENUMBER);
    }
    text += u" of ";
    text += Value(ERRSTR_ENTITYTYPE);
    text += u' ';
    text += Value(ERRSTR_ENTITYNAME);
    text += u"\n\n";
  }

  if (Value(ERRSTR_ENTITYTYPE) == u"Data") {
    text += Value(ERRSTR_USERTYPELINE);
    text += u'\n';
    text += Value(ERRSTR_USERTYPELINEPOSITIONMARK);
    text += u"\nDeclared at line ";
    text += Value(ERRSTR_USERTYPELINENUMBER);
    text += u" near position ";
    text += Value(ERRSTR_USERTYPELINEPOSITION);
    text += u" of type ";
    text += Value(ERRSTR_USERTYPENAME);
    text += u"\n\n";
  }
  return text;
}

int FilterBangToken(int token, const std::u16string& text, std::u16string& out) {
  out = text;
  if (text.size() > 2 && text[2] == u'!')
    return 0;
  return token;
}

} // namespace zop
