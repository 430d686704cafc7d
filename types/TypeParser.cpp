/*
 * Turns a TYPE text into declarations held by a schema. The generated parser works on one context
 * per parse: tokens come in from the scanner, and the grammar actions fill a single current item,
 * which is then moved into the innermost open category. A closed category becomes the current item
 * itself, so it is appended to its parent like an element, while the outermost one becomes the
 * root of the declaration handed to the target schema. The two loaders at the end build into a
 * local schema and hand it out only after an accepted parse.
 */
#include "types/TypeParser.h"

#include "foundation/StringUtils.h"
#include "foundation/TextFileRead.h"
#include "foundation/VersionCheck.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageLocation.h"
#include "runtime/MessageTwin.h"
#include "types/TypeGrammar.h"
#include "types/TypeScanner.h"
#include "types/TypeSchema.h"
#include "types/VREntity.h"

#include <cstring>
#include <utility>

namespace zop {
namespace {

// For tokens whose value is their own text; an elementary type differs, keeping its canonical name
// as value.
TypeItemGroup Group(std::int32_t offset, const std::u16string& text) { return {offset, text, text}; }

// An empty text where a whole TYPE text was expected.
void ReportMissingHeader(const CVREntity& caller) {
  DeclarationMessageLocation location;
  location.entityKind = static_cast<int>(caller.GetEntityKind());
  location.entityName = caller.GetSourceName();
  location.lineNumber = caller.GetCurrentLine();
  location.relatedLineNumber = -1;
  location.lineText = caller.GetSourceLine(location.lineNumber);
  location.positionMark = u"^";
  location.position = -1;
  CMessage(TwinMessage(msg::ERR_DECL_SCRIPT_HEADER_1, !caller.IsScriptEntity()), location).Report();
}

} // namespace

int TypeParseContext::NextToken(TypeGrammarValue& value) {
  int code = scanner_.Lex();
  // Tested before the clamp below, so that a scanner problem cannot pass for the end of the text.
  // The value is left untouched in this case.
  if (code == PINX_scan::kFatal)
    return code;
  if (code < 0)
    code = 0;
  // Clears typeName and code too, which the actions may have set on an earlier use of the same
  // value.
  value = TypeGrammarValue();
  value.text = scanner_.Text();
  value.offset = Offset();
  value.line = Line();
  return code;
}

void TypeParseContext::ReportParserError(const char* message) {
  const bool overflow = std::strcmp(message, "memory exhausted") == 0;
  scanner_.PrintMessage(overflow ? u"Parser stack overflow" : u"Syntax error", 0, std::u16string());
}

std::int32_t TypeParseContext::Line() const { return scanner_.LineNumber(); }

std::int32_t TypeParseContext::Offset() const { return scanner_.Source().ReadPosition(); }

void TypeParseContext::SetHeader(const std::u16string& version) {
  record_.headerVersion = version;
  record_.headerLine = Line();
}

void TypeParseContext::SetFooter(const std::u16string& version) {
  record_.footerVersion = version;
  record_.footerLine = Line();
}

bool TypeParseContext::CheckVersions() {
  const std::u16string header = StripEnclosingCharacters(record_.headerVersion);
  // The versions are compared as text once their enclosing characters are off: 1.0 and 1.00 do not
  // match, even if CheckVersion accepts both.
  if (CheckVersion(header) && header == StripEnclosingCharacters(record_.footerVersion))
    return true;
  CMessage(msg::ERR_DECL_TYPE_HEADER_9, target_.MakeLineLocation(record_.headerLine)).Report();
  // The caller gets a plain false; this flag lets Parse tell a version mismatch from other
  // failures.
  versionFailed_ = true;
  return false;
}

void TypeParseContext::DeclareType(const TypeGrammarValue& typeName) {
  TypeDeclarationEntry& entry = record_.entry;
  entry.name = typeName.text;
  entry.line = typeName.line;
  entry.offset = typeName.offset;
  entry.declaredName = typeName.text;
}

bool TypeParseContext::AddDeclaration() {
  record_.entry.rootItem = std::move(record_.finishedRoot);
  const bool added = target_.AddDeclaration(record_.entry);
  // Cleared whether or not the target took the entry, so the next declaration inherits no name or
  // root.
  record_.entry = TypeDeclarationEntry();
  return added;
}

// The word is kept in the record as well as in the symbol because OpenCategory takes no argument.
// A second category word before that call would replace the first.
void TypeParseContext::SetCategoryWord(TypeGrammarValue& word, VariableKind kind) {
  word.code = static_cast<std::int32_t>(kind);
  word.line = Line();
  word.offset = Offset();
  record_.categoryKind = kind;
  record_.categoryWord = word.text;
  record_.categoryOffset = word.offset;
}

// The form stays Unset until the category is closed. Until then its items collect in it on the
// stack.
void TypeParseContext::OpenCategory() {
  TypeItem category;
  category.categoryKind = record_.categoryKind;
  category.typeGroup.offset = record_.categoryOffset;
  category.typeGroup.source = record_.categoryWord;
  category.offset = record_.categoryOffset;
  category.sourceText = record_.categoryWord;
  category.line = Line();
  record_.openCategories.push_back(std::move(category));
}

// Needs an open category. For a SEQUENCE with one literal inside a root, the stack is root,
// SEQUENCE while the literal is appended; this call leaves only root and makes SEQUENCE the
// current item, and AppendItem then puts it into root. The current item is overwritten, so the
// category's name must be set after this call.
void TypeParseContext::CloseCategory() {
  record_.currentItem = std::move(record_.openCategories.back());
  record_.openCategories.pop_back();
  record_.currentItem.form = TypeItemForm::Category;
}

void TypeParseContext::CloseRoot(std::int32_t categoryLine) {
  auto root = std::make_shared<TypeItem>(std::move(record_.openCategories.back()));
  record_.openCategories.pop_back();
  root->form = TypeItemForm::Category;
  // The root never passes through AppendItem, which sets the line of other items, so the caller
  // supplies it.
  root->line = categoryLine;
  record_.finishedRoot = std::move(root);
}

void TypeParseContext::SetElementaryType(TypeGrammarValue& word, VariableKind kind,
                                         const char16_t* typeName) {
  word.code = static_cast<std::int32_t>(kind);
  word.typeName = typeName;
  word.offset = Offset();
}

void TypeParseContext::SetTypedElement(const TypeGrammarValue& type) {
  TypeItem& item = record_.currentItem;
  item.form = TypeItemForm::TypedElement;
  item.elementKind = static_cast<VariableKind>(type.code);
  // The text as scanned is the source and the canonical type name the value.
  item.typeGroup = {type.offset, type.text, type.typeName};
  item.offset = type.offset;
  item.sourceText = type.text;
}

// For name::A:B, A goes to the first part and B to the second. Messages about the item point at B.
void TypeParseContext::SetColonPair(const std::u16string& qualifier, std::int32_t qualifierOffset,
                                    const TypeGrammarValue& secondPart) {
  TypeItem& item = record_.currentItem;
  item.form = TypeItemForm::ColonPairElement;
  item.firstPartGroup = Group(qualifierOffset, qualifier);
  item.secondPartGroup = Group(secondPart.offset, secondPart.text);
  item.offset = secondPart.offset;
  item.sourceText = secondPart.text;
}

void TypeParseContext::SetDollarElement(const std::u16string& reference, std::int32_t referenceOffset) {
  TypeItem& item = record_.currentItem;
  item.form = TypeItemForm::DollarElement;
  item.dollarPartGroup = Group(referenceOffset, reference);
  item.offset = referenceOffset;
  item.sourceText = reference;
}

// The reference goes where a lone dollar element keeps its own, so the form tells the two apart;
// the second part stays unset.
void TypeParseContext::SetDollarPair(const std::u16string& qualifier, std::int32_t qualifierOffset,
                                     const TypeGrammarValue& reference) {
  TypeItem& item = record_.currentItem;
  item.form = TypeItemForm::DollarPairElement;
  item.firstPartGroup = Group(qualifierOffset, qualifier);
  item.dollarPartGroup = Group(reference.offset, reference.text);
  item.offset = reference.offset;
  item.sourceText = reference.text;
}

void TypeParseContext::SetLiteral(const TypeGrammarValue& literal, bool marked) {
  TypeItem& item = record_.currentItem;
  // The code must be 2 (escaped) or 3 (normal), since it becomes the form unchecked.
  item.form = static_cast<TypeItemForm>(literal.code);
  item.literalMarked = marked ? 1 : 0;
  item.literalGroup = Group(literal.offset, literal.text);
  item.offset = literal.offset;
  item.sourceText = literal.text;
}

// Leaves the item's offset and source text alone, so messages still point at its type, literal or
// reference.
void TypeParseContext::NameItem(const TypeGrammarValue& name) {
  record_.currentItem.nameGroup = Group(name.offset, name.text);
}

void TypeParseContext::AppendItem() {
  TypeItem& item = record_.currentItem;
  // The line reached when the item is complete. For a nested category this replaces the line noted
  // at its opening.
  item.line = Line();
  item.boundVariable = nullptr;
  record_.openCategories.back().children.push_back(std::move(item));
  // A move leaves plain members such as form and the group offsets as they were. Without the
  // reset, an unnamed literal after a named element would keep that element's name offset.
  item.Reset();
}

int CTypeParser::Parse(PinScanX& scanner, CTypeSchema& target) {
  TypeParseContext context(scanner, target);
  const int result = typeyyparse(context);
  if (result == 0)
    return 0;
  // Bison's results 1 (syntax error or abort) and 2 (memory exhausted) both become 1 here.
  return context.VersionFailed() ? -2 : 1;
}

bool CTypeParser::ParseTypeFile(std::unique_ptr<CTypeSchema>& schema, const std::u16string& path,
                                CTextFileReporter* reporter) {
  // Cleared first, so that every early return leaves the caller with null rather than an earlier
  // schema.
  schema.reset();
  std::u16string text;
  int status = 0;
  CTextFileRead file(path);
  if (!file.ReadAll(text, status, reporter))
    return false;

  auto parsed = std::make_unique<CTypeSchema>();
  parsed->SetFileOrigin(path);
  PinScanX scanner(static_cast<int>(EntityKind::Type), true, path, text);
  if (Parse(scanner, *parsed) != 0)
    return false;
  parsed->SetEntityKind(EntityKind::Type);
  schema = std::move(parsed);
  return true;
}

bool CTypeParser::ParseTypeStream(int entityKind, const std::u16string& text,
                                  std::unique_ptr<CTypeSchema>& schema, CVREntity& caller,
                                  const std::u16string& streamName) {
  schema.reset();
  // Only a text of length zero counts as missing; one of blanks goes on to the parser.
  if (text.empty()) {
    ReportMissingHeader(caller);
    return false;
  }
  auto parsed = std::make_unique<CTypeSchema>();
  parsed->SetStreamOrigin(streamName);
  PinScanX scanner(entityKind, false, streamName, text);
  if (Parse(scanner, *parsed) != 0)
    return false;
  parsed->SetEntityKind(static_cast<EntityKind>(entityKind));
  schema = std::move(parsed);
  return true;
}

} // namespace zop
