// Where a message arises and what it concerns. Each kind of code that raises messages
// fills its own record and hands it, by value, to a CMessage constructor.
#pragma once

#include <string>

namespace zop {

// The entity kinds a message tells apart; variables/VariableKind.h numbers EntityKind
// from these.
inline constexpr int kEntityKindMainScript = 0;
inline constexpr int kEntityKindMacroScript = 6;
inline constexpr int kEntityKindMacroPattern = 8;
inline constexpr int kEntityKindUnknown = 13; // a location without an entity

// Everything raised while a script runs, and the command line and environment.
struct MessageLocation {
  std::u16string entityName;
  int lineNumber = -1;
  std::u16string lineText;
  std::u16string positionMark;
  int position = -1;
  int entityKind = kEntityKindUnknown;
  std::u16string name;
  std::u16string type;
  std::u16string value;
  std::u16string secondName;
  std::u16string secondType;
  std::u16string listId;
  int relatedLineNumber = 0;
  std::u16string commandText;
  std::u16string errorCode;
  std::u16string fileName;
  std::u16string path;
  std::u16string path1;
  std::u16string path2;
  std::u16string patternEncoding;
  std::u16string fileEncoding;
  std::u16string shortLabel;
  std::u16string fullLabel1;
  std::u16string fullLabel2;
  std::u16string folderPath;
  std::u16string character;
  std::u16string argument;
  std::u16string feature;
  // The system's reason for a failure (strerror's text, a library's error). When set it
  // takes the place of the cause the catalogue text names: "..., because ..." becomes
  // "...: <reason>", and a text without a cause gets ": <reason>" appended.
  std::u16string reason;
};

// The scanners' and parsers' position in the text they read; the pattern parser keeps
// it as its ParsePosition.
struct ScanMessageLocation {
  int lineNumber = -1;
  std::u16string lineText;
  std::u16string positionMark;
  int position = -1;
  std::u16string entityName;
  int fileKind = 0; // 1 TYPE, 0 or 6 MAIN or SCRIPT, anything else PATTERN
};
using ParsePosition = ScanMessageLocation;

// The checks of TYPE declarations.
struct TypeMessageLocation {
  std::u16string entityName;
  int lineNumber = -1;
  std::u16string lineText;
  std::u16string positionMark;
  int position = -1;
  std::u16string elementName;
  std::u16string subjectText; // a variable name, a type name or a structure category
  std::u16string featureText;
};

// Input data parsed by a user type: where the type declares the item and where the
// input stood.
struct DataMessageLocation {
  std::u16string userTypeFile;
  std::u16string outerLabel;
  std::u16string innerLabel;
  std::u16string elementLabel;
  std::u16string categoryOrType;
  int userTypeLineNumber = -1;
  std::u16string userTypeLineText;
  std::u16string userTypePositionMark;
  int userTypePosition = -1;
  std::u16string literal;
  std::u16string beginLiteral;
  std::u16string endLiteral;
  int beginLiteralLineNumber = 0;
  std::u16string inputName;
  int inputLineNumber = -1;
  std::u16string inputLineText;
  std::u16string inputPositionMark;
  int inputPosition = -1;
  std::u16string reason;
};

// The blocks and declarations of MAIN, PATTERN and SCRIPT files.
// The condition and loop texts: "open" is the BEGIN's own definition, "closing" the
// END's, "begin" the definition of the related BEGIN.
struct DeclarationMessageLocation {
  int entityKind = kEntityKindUnknown;
  std::u16string patternName;
  std::u16string scriptName;
  std::u16string mainName;
  std::u16string entityName;
  int lineNumber = -1;
  int relatedLineNumber = 0;
  std::u16string relatedLineText;
  std::u16string lineText;
  std::u16string positionMark;
  int position = -1;
  std::u16string variableName;
  std::u16string blockName;
  std::u16string openCondition;
  std::u16string closingCondition;
  std::u16string beginCondition;
  std::u16string openLoop;
  std::u16string closingLoop;
  std::u16string beginLoop;
};

} // namespace zop
