// The TYPE parser: a bison grammar (TypeGrammar.y) over the TYPE scanner. Each parse has
// a context of its own that builds the declarations into a target schema; the drivers
// load a TYPE file or a TYPE text into a new schema.
#pragma once

#include "types/TypeItem.h"
#include "variables/VariableKind.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zop {

class CTextFileReporter;
class CTypeSchema;
class CVREntity;
class PinScanX;

// A grammar symbol's value: for a token its text as scanned and the read offset and line
// after it; the rules fill it further for their own symbols.
struct TypeGrammarValue {
  std::u16string text;
  std::u16string typeName; // elementary types: the canonical name
  std::int32_t offset = -1;
  std::int32_t line = -1;
  std::int32_t code = 0; // VariableKind of a type or category word, TypeItemForm of a literal
};

// What the grammar actions build while one declaration is read.
struct TypeDeclarationRecord {
  TypeItem currentItem;
  TypeDeclarationEntry entry;
  // Categories whose braces are open, innermost last.
  std::vector<TypeItem> openCategories;
  std::shared_ptr<TypeItem> finishedRoot;
  // The category word that the next '{' opens.
  VariableKind categoryKind = VariableKind::Unknown;
  std::u16string categoryWord;
  std::int32_t categoryOffset = -1;
  std::u16string headerVersion; // with its quotes
  std::u16string footerVersion;
  std::int32_t headerLine = -1;
  std::int32_t footerLine = -1;
};

// One parse: the scanner, the record and the target schema. The grammar's actions call it.
class TypeParseContext {
public:
  TypeParseContext(PinScanX& scanner, CTypeSchema& target) : scanner_(scanner), target_(target) {}
  TypeParseContext(const TypeParseContext&) = delete;
  TypeParseContext& operator=(const TypeParseContext&) = delete;

  // The next token; PINX_scan::kFatal after a scanner problem, 0 at the end.
  int NextToken(TypeGrammarValue& value);
  // "memory exhausted" is the stack overflow; anything else a syntax error.
  void ReportParserError(const char* message);

  // The scanner's line (line feeds consumed) and read offset, look-ahead included.
  std::int32_t Line() const;
  std::int32_t Offset() const;

  void SetHeader(const std::u16string& version);
  void SetFooter(const std::u16string& version);
  // Header version acceptable and equal to the footer's; else ERR_DECL_TYPE_HEADER_9.
  bool CheckVersions();
  void DeclareType(const TypeGrammarValue& typeName);
  bool AddDeclaration();

  void SetCategoryWord(TypeGrammarValue& word, VariableKind kind);
  void OpenCategory();
  void CloseCategory();
  void CloseRoot(std::int32_t categoryLine);

  void SetElementaryType(TypeGrammarValue& word, VariableKind kind, const char16_t* typeName);
  void SetTypedElement(const TypeGrammarValue& type);
  void SetColonPair(const std::u16string& qualifier, std::int32_t qualifierOffset,
                    const TypeGrammarValue& secondPart);
  void SetDollarElement(const std::u16string& reference, std::int32_t referenceOffset);
  void SetDollarPair(const std::u16string& qualifier, std::int32_t qualifierOffset,
                     const TypeGrammarValue& reference);
  void SetLiteral(const TypeGrammarValue& literal, bool marked);
  void NameItem(const TypeGrammarValue& name);
  void AppendItem();

  // Set when the versions did not match.
  bool VersionFailed() const { return versionFailed_; }

private:
  PinScanX& scanner_;
  CTypeSchema& target_;
  TypeDeclarationRecord record_;
  bool versionFailed_ = false;
};

class CTypeParser {
public:
  // Parses the scanner's text into target's first declaration list: 0 when accepted; 1
  // after a syntax error, a parser stack overflow or a scanner problem (each reported
  // once); -2 when the header and footer versions do not match (ERR_DECL_TYPE_HEADER_9).
  int Parse(PinScanX& scanner, CTypeSchema& target);

  // A new schema (entity kind Type) from a TYPE file; on failure schema is null. A file
  // that cannot be read is reported through reporter when one is given.
  bool ParseTypeFile(std::unique_ptr<CTypeSchema>& schema, const std::u16string& path,
                     CTextFileReporter* reporter = nullptr);
  // A new schema of entityKind from text, which must outlive the call. An empty text is
  // a missing header at caller's current line (ERR_DECL_SCRIPT_HEADER_1 for a script caller, else
  // ERR_DECL_PATTERN_HEADER_1). On failure schema is null.
  bool ParseTypeStream(int entityKind, const std::u16string& text, std::unique_ptr<CTypeSchema>& schema,
                       CVREntity& caller, const std::u16string& streamName);
  bool ParseTypeStream(int, std::u16string&&, std::unique_ptr<CTypeSchema>&, CVREntity&,
                       const std::u16string&) = delete;
};

} // namespace zop
