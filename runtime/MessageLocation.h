// Where a message arises and what it concerns. Each kind of code that raises messages
// fills its own record and hands it, by value, to a CMessage constructor.
#pragma once

#include <string>

namespace zop {

// Entity kind of a location without an entity.
inline constexpr int kEntityKindUnknown = 13;

// Everything raised while a script runs, and the command line and environment.
struct MessageLocation {
  std::wstring entityName;
  int lineNumber = -1;
  std::wstring lineText;
  std::wstring positionMark;
  int position = -1;
  int entityKind = kEntityKindUnknown;
  std::wstring name;
  std::wstring type;
  std::wstring value;
  std::wstring secondName;
  std::wstring secondType;
  std::wstring listId;
  int relatedLineNumber = 0;
  std::wstring commandText;
  std::wstring errorCode;
  std::wstring fileName;
  std::wstring path;
  std::wstring path1;
  std::wstring path2;
  std::wstring patternEncoding;
  std::wstring fileEncoding;
  std::wstring shortLabel;
  std::wstring fullLabel1;
  std::wstring fullLabel2;
  std::wstring folderPath;
  std::wstring character;
  std::wstring argument;
};

// The scanners' and parsers' position in the text they read; the pattern parser keeps
// it as its ParsePosition.
struct ScanMessageLocation {
  int lineNumber = -1;
  std::wstring lineText;
  std::wstring positionMark;
  int position = -1;
  std::wstring entityName;
  int fileKind = 0; // 1 TYPE, 0 or 6 MAIN or SCRIPT, anything else PATTERN
};
using ParsePosition = ScanMessageLocation;

// The checks of TYPE declarations.
struct TypeMessageLocation {
  std::wstring entityName;
  int lineNumber = -1;
  std::wstring lineText;
  std::wstring positionMark;
  int position = -1;
  std::wstring elementName;
  std::wstring subjectText; // a variable name, a type name or a structure category
  std::wstring featureText;
};

// Input data parsed by a user type: where the type declares the item and where the
// input stood.
struct DataMessageLocation {
  std::wstring userTypeFile;
  std::wstring outerLabel;
  std::wstring innerLabel;
  std::wstring elementLabel;
  std::wstring categoryOrType;
  int userTypeLineNumber = -1;
  std::wstring userTypeLineText;
  std::wstring userTypePositionMark;
  int userTypePosition = -1;
  std::wstring literal;
  std::wstring beginLiteral;
  std::wstring endLiteral;
  int beginLiteralLineNumber = 0;
  std::wstring inputName;
  int inputLineNumber = -1;
  std::wstring inputLineText;
  std::wstring inputPositionMark;
  int inputPosition = -1;
  std::wstring reason;
};

// The blocks and declarations of MAIN, PATTERN and SCRIPT files.
// The condition and loop texts: "open" is the BEGIN's own definition, "closing" the
// END's, "begin" the definition of the related BEGIN.
struct DeclarationMessageLocation {
  int entityKind = kEntityKindUnknown;
  std::wstring patternName;
  std::wstring scriptName;
  std::wstring mainName;
  std::wstring entityName;
  int lineNumber = -1;
  int relatedLineNumber = 0;
  std::wstring relatedLineText;
  std::wstring lineText;
  std::wstring positionMark;
  int position = -1;
  std::wstring variableName;
  std::wstring blockName;
  std::wstring openCondition;
  std::wstring closingCondition;
  std::wstring beginCondition;
  std::wstring openLoop;
  std::wstring closingLoop;
  std::wstring beginLoop;
};

} // namespace zop
