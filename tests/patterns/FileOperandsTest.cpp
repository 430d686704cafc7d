/*
 * Drives assignments with a file, a built-in or a loaded type on one side through
 * ExecuteFileOperand and checks three results: the return value, whether the form was handled, and
 * the messages. The FileOperands fixture builds a main script in a temp folder; its helpers write
 * files, declare variables and fill FileOperandInputs. Execute then runs the command and stores
 * the console text and its message symbols for the test to compare. InstanceFromFile adds a loaded
 * type and an instance of it, to check what reloading replaces and what it keeps.
 */
#include "patterns/Executor.h"
#include "patterns/FileOperands.h"
#include "patterns/InputFiles.h"
#include "patterns/InstanceLoading.h"
#include "patterns/VariableSources.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/MessageIds.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "tests/types/DataParseSupport.h"
#include "types/TypeSchema.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"
#include "variables/PatternVariables.h"
#include "variables/TypeVariables.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

using test::MessageSymbols;
using test::Symbols;

// A list of identifiers, so a data file "Red Green Blue" parses into three elements.
const std::string kColorsType = "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::Colors = ::LIST{ name::IDENTIFIER }\n$\n"
                                "$END ZOP VERSION=\"1.0.0\"$\n";

// A main script with the schema factory of a run, and the built-in FILE.
class FileOperands : public test::MessageFixture {
protected:
  // SetHeldSchemaFactory hands back the factory it replaces, which is kept so that the destructor
  // can restore it for the next test.
  FileOperands() : previousFactory_(SetHeldSchemaFactory(std::make_shared<CSchemaFactory>())) {
    schema.SetEntityKind(EntityKind::MainScript);
    generation.mainBody = &schema;
  }
  // The schema is emptied while this test's factory is still installed. Members are destroyed only
  // after this body, so without Clear() the schema's contents would go after the factory was
  // switched back.
  ~FileOperands() override {
    schema.Clear();
    SetHeldSchemaFactory(previousFactory_);
  }

  // path below the temp folder; "%" in text stands for the folder.
  std::u16string Path(const std::string& name) const { return dir.utf16(name); }
  std::u16string Expand(const std::u16string& text) const {
    // Each "%" is replaced, so "%/a1/x.txt;%/b1/x.txt" becomes two full paths below the temp
    // folder.
    std::u16string out;
    for (char16_t c : text)
      out += c == u'%' ? dir.utf16() : std::u16string(1, c);
    return out;
  }
  void Write(const std::string& name, const std::string& bytes) const {
    // Parent folders are made first, so writing "a1/keep.txt" is also a way to make the folder a1
    // exist.
    std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
    test::WriteBytes(dir / name, bytes);
  }

  // A variable of kind entered in the schema's table.
  CVariable& Declare(VariableKind kind, const std::u16string& name) {
    std::unique_ptr<CVariable> variable = schema.CreateVariable(kind, name, u"");
    // The reference is taken before the move, since the unique_ptr is null afterwards. The table
    // owns the variable, so the reference is good until the table is cleared.
    CVariable& entered = *variable;
    schema.GetVariables().Add(entered.GetQualifiedName(), std::move(variable));
    return entered;
  }

  std::u16string searchPath_; // what the inputs of FileToLeft point at

  // The inputs point at searchPath_ and do not copy it. A second call changes what earlier inputs
  // read, so run each one before building the next.
  FileOperandInputs FileToLeft(CVariable& left, const std::u16string& searchPath) {
    FileOperandInputs in;
    in.leftVariable = &left;
    in.leftKind = left.GetKind();
    in.leftContentKind = left.GetDeclaredKind();
    // An instance of a type has its list as parent; another variable can only be the list itself.
    in.leftList = left.GetKind() == VariableKind::TypeInstance ? left.GetParent() : AsCategoryList(&left);
    in.op = Operator::cmd_operator_assign;
    in.rightVariable = &file;
    in.rightKind = VariableKind::Static;
    searchPath_ = searchPath;
    in.rightValue = &searchPath_;
    return in;
  }

  // Runs the command; the console text goes to output, its message symbols to symbols.
  bool Execute(const FileOperandInputs& in, bool& handled) {
    // The message text is fetched once and stored, so tests read output and symbols after this and
    // do not call Output() again for the same command.
    const bool ok = ExecuteFileOperand(command, in, run, handled);
    output = Output();
    symbols = MessageSymbols(output);
    return ok;
  }

  test::TempDir dir;
  CRunningBody schema;
  CVariableZOPStaticMacro file{u"FILE"};
  PatternElement command;
  LoopStack loops;
  CallStack calls;
  GenerationRun generation;
  const Executor executor;
  std::u16string generated;
  // Built from the members above, so it has to stay below them: members are initialised in the
  // order of their declaration.
  ExecutionContext run{schema, &generated, loops, calls, generation, executor};
  std::string output;
  std::vector<std::string> symbols;

private:
  // Declared last, so the factory is swapped in after the other members have been constructed.
  std::shared_ptr<CHeldSchemaFactory> previousFactory_;
};

TEST_F(FileOperands, SearchPathNamesOneExistingFile) {
  // keep.txt is not searched for. It makes a1 an existing folder, so a1/y.txt is a missing file in
  // a folder that is there, which gives one message fewer than a missing folder.
  Write("a1/keep.txt", "");
  Write("b1/x.txt", "b1");
  Write("a2/x.txt", "a2");
  Write("b2/x.txt", "b2");
  // A search that finds nothing reports ERR_EXEC_SCRIPT_FILE_1 once, plus ERR_EXEC_SCRIPT_FILE_5
  // for each missing folder: m1 and m2 give three messages, a1 and m1 give two. An empty path
  // counts as not found, but ";;" has no entry to look for and stays silent. An invalid character
  // voids the whole search, even after an earlier entry was found.
  struct Case {
    const char* name;
    std::u16string searchPath;
    std::u16string found;
    std::vector<int> ids;
  } cases[] = {
      {"second of two", u"%/a1/x.txt;%/b1/x.txt", u"%/b1/x.txt", {}},
      {"both exist", u"%/a2/x.txt;%/b2/x.txt", u"%/a2/x.txt", {msg::WARN_EXEC_SCRIPT_FILE_2}},
      {"neither, folders missing", u"%/m1/x.txt;%/m2/x.txt", u"", {msg::ERR_EXEC_SCRIPT_FILE_1, msg::ERR_EXEC_SCRIPT_FILE_5, msg::ERR_EXEC_SCRIPT_FILE_5}},
      {"neither, folders exist", u"%/a1/y.txt;%/b1/y.txt", u"", {msg::ERR_EXEC_SCRIPT_FILE_1}},
      {"one folder missing", u"%/a1/y.txt;%/m1/y.txt", u"", {msg::ERR_EXEC_SCRIPT_FILE_1, msg::ERR_EXEC_SCRIPT_FILE_5}},
      {"empty", u"", u"", {msg::ERR_EXEC_SCRIPT_FILE_1}},
      {"separators only", u";;", u"", {}},
      {"invalid character after a hit", u"%/a2/x.txt;%/b2/x?.txt;%/b1/x.txt", u"", {msg::ERR_EXEC_SCRIPT_FILE_4}},
  };
  for (const Case& c : cases) {
    const std::u16string found = FindFileInSearchPath(schema, Expand(c.searchPath));
    output = Output();
    EXPECT_EQ(found, Expand(c.found)) << c.name;
    EXPECT_EQ(MessageSymbols(output), Symbols(c.ids)) << c.name << "\n" << output;
  }

  // The table compares message symbols only; these calls check that the right paths are put into
  // the texts. With two hits the first is taken and the second is named as passed over.
  FindFileInSearchPath(schema, Expand(u"%/a2/x.txt;%/b2/x.txt"));
  output = Output();
  EXPECT_NE(output.find("Take file " + dir.path() + "/a2/x.txt"), std::string::npos) << output;
  EXPECT_NE(output.find("but not " + dir.path() + "/b2/x.txt"), std::string::npos) << output;
  // The message names the file once and then lists the folders alone. Of the two, only m1 is
  // reported as missing, because a1 was created above.
  FindFileInSearchPath(schema, Expand(u"%/m1/x.txt;%/a1/x.txt"));
  output = Output();
  EXPECT_NE(output.find("File x.txt can not be found within search path " + dir.path() + "/m1/;" + dir.path() + "/a1/"),
            std::string::npos) << output;
  EXPECT_NE(output.find("Directory " + dir.path() + "/m1/ does not exist"), std::string::npos) << output;
  FindFileInSearchPath(schema, Expand(u"%/b2/x?.txt"));
  output = Output();
  EXPECT_NE(output.find("File name " + dir.path() + "/b2/x?.txt contains invalid character '?'"), std::string::npos)
      << output;
}

// A failed load still counts as handled, so the caller can tell it from a form left to the
// ordinary assignment. The variable then keeps its value "old".
TEST_F(FileOperands, StreamFromFileTakesTheFileOnlyWhenFound) {
  Write("in.txt", "first line\nsecond\n");
  struct Case {
    const char* name;
    std::u16string searchPath;
    bool ok;
    std::u16string value;
  } cases[] = {
      {"found", u"%/elsewhere/in.txt;%/in.txt", true, u"first line\nsecond\n"},
      {"not found", u"%/elsewhere/in.txt", false, u"old"},
  };
  for (const Case& c : cases) {
    CVariable& stream = Declare(VariableKind::Stream, u"s");
    stream.SetValue(u"old");
    bool handled = false;
    EXPECT_EQ(Execute(FileToLeft(stream, Expand(c.searchPath)), handled), c.ok) << c.name << "\n" << output;
    EXPECT_TRUE(handled) << c.name;
    EXPECT_EQ(stream.GetValue(), c.value) << c.name;
    // Frees the variable that stream refers to and makes the name s available for the next case.
    schema.GetVariables().Clear();
  }
}

TEST_F(FileOperands, StreamToFileWritesExactlyItsText) {
  // The file starts longer than both texts, and the second text is shorter than the first, so
  // bytes left over from an earlier write would show. The mix of "\n" and "\r\n" shows that line
  // ends are written unchanged.
  Write("out/o.txt", "an older and much longer content\n");
  const std::u16string texts[] = {u"a\nb\r\n\tc", u"x"};
  for (const std::u16string& text : texts) {
    CVariable& stream = Declare(VariableKind::Stream, u"s");
    stream.SetValue(text);
    FileOperandInputs in;
    in.leftVariable = &file;
    in.leftKind = VariableKind::Static;
    // With the file on the left its path travels in leftText; on the right it would be in
    // rightValue.
    in.leftText = Path("out/o.txt");
    in.op = Operator::cmd_operator_assign;
    in.rightVariable = &stream;
    in.rightKind = VariableKind::Stream;
    bool handled = false;
    EXPECT_TRUE(Execute(in, handled)) << output;
    EXPECT_TRUE(handled);
    // Copying unit by unit into bytes is enough here because the texts are plain ASCII.
    EXPECT_EQ(test::ReadBytes(dir / "out/o.txt"), std::string(text.begin(), text.end()));
    schema.GetVariables().Clear();
  }
}

// The type in the file is called Colors. A variable app:Colors accepts it too, and the loaded
// schema then takes the variable's full name, prefix included. Other is refused and keeps the
// schema object it had.
TEST_F(FileOperands, TypeFileLoadsOnlyIntoItsNamesake) {
  Write("types/Colors.zdt", kColorsType);
  struct Case {
    const char16_t* variable;
    bool ok;
    std::vector<int> ids;
  } cases[] = {
      {u"Colors", true, {}},
      {u"app:Colors", true, {}},
      {u"Other", false, {msg::ERR_DECL_SCRIPT_VAR_11}},
  };
  for (const Case& c : cases) {
    CVariable& type = Declare(VariableKind::Type, c.variable);
    for (int load = 0; load < 2; ++load) { // a second load replaces the first
      const CHeldTypeSchema* before = type.GetTypeSchema();
      bool handled = false;
      EXPECT_EQ(Execute(FileToLeft(type, Path("types/Colors.zdt")), handled), c.ok) << test::Utf8(c.variable);
      EXPECT_TRUE(handled);
      EXPECT_EQ(symbols, Symbols(c.ids)) << output;
      // The name is checked after the parse.
      EXPECT_NE(output.find("Type File Parsed Successfully. \n"), std::string::npos) << output;
      // Holds for the refused variable as well: declaring a type variable already gives it a
      // schema, before any file is loaded.
      ASSERT_NE(type.GetTypeSchema(), nullptr);
      if (c.ok)
        EXPECT_EQ(type.GetTypeSchema()->GetSchemaName(), c.variable);
      else
        EXPECT_EQ(type.GetTypeSchema(), before);
    }
    schema.GetVariables().Clear();
  }
}

// Which assignments the file forms take: the ones not built yet report ERR_EXEC_SCRIPT_MACRO_9, the
// others are left to the ordinary assignment.
TEST_F(FileOperands, FormsAreTakenOrLeftToTheAssignment) {
  // These variables are locals and are not entered in the schema's table; the command reaches them
  // through the pointers in its inputs.
  CVariableZOPStream stream{u"s"};
  CVariableZOPInteger number{u"i"};
  CVariableZOPString text{u"t"};
  CVariableZOPType type{u"T"};
  CVariableZOPScript script{u"S"};
  CVariableZOPPattern pattern{u"P"};
  CVariableZOPStaticMacro length{u"ZOP:STREAM:LENGTH_STREAM"};
  CVariableZOPCategoryList integers{u"integers"};
  CVariableZOPCategoryList others{u"others"};
  integers.SetDeclaredKind(VariableKind::Integer);
  CPatternSchemaLoop loop;
  // Makes integers the list being looped over, for the cases that push this loop on the stack.
  loop.firstList = &integers;

  constexpr VariableKind kOwn = VariableKind::Unknown; // the right variable's kind
  constexpr VariableKind kConstant = VariableKind::ConstantString;
  constexpr Operator kAssign = Operator::cmd_operator_assign;
  constexpr Operator kAddTo = Operator::cmd_operator_plus;
  struct Case {
    const char* name;
    CVariable* left;
    CVariable* right;
    VariableKind rightKind = kOwn;
    Operator op = kAssign;
    bool inLoop = false;
    bool handled = true;
    std::vector<int> ids = {msg::ERR_EXEC_SCRIPT_MACRO_9};
  } cases[] = {
      {"SCRIPT from FILE (an empty search path)", &script, &file, kOwn, kAssign, false, true,
       {msg::ERR_EXEC_SCRIPT_FILE_1}},
      {"FILE from FILE (an empty search path)", &file, &file, kOwn, kAssign, false, true,
       {msg::ERR_EXEC_SCRIPT_FILE_1}},
      {"INTEGER from FILE", &number, &file, kOwn, kAssign, false, false, {}},
      {"STRING from LENGTH_STREAM", &text, &length, kOwn, kAssign, false, false, {}},
      {"INTEGER list from a stream in a loop over it", &integers, &stream, kOwn, kAssign, true, false, {}},
      {"INTEGER list from a constant in a loop over it", &integers, nullptr, kConstant, kAssign, true, false, {}},
      {"STREAM from a constant", &stream, nullptr, kConstant, kAssign, false, false, {}},
      {"STREAM added from a stream", &stream, &stream, kOwn, kAddTo, false, false, {}},
      {"list from a list", &integers, &others, kOwn, kAssign, false, false, {}},
  };
  for (const Case& c : cases) {
    // rightValue is not set in this loop. The two cases that read from FILE report the same
    // message as an empty search path does.
    FileOperandInputs in;
    in.leftVariable = c.left;
    in.leftKind = c.left->GetKind();
    in.leftContentKind = c.left->GetDeclaredKind();
    in.leftList = AsCategoryList(c.left);
    in.op = c.op;
    in.rightVariable = c.right;
    // Cases with a constant have no right variable, so they must name their kind in the table;
    // otherwise the null pointer would be dereferenced here.
    in.rightKind = c.rightKind != kOwn ? c.rightKind : c.right->GetKind();
    in.rightList = AsCategoryList(c.right);
    if (c.inLoop)
      loops.push_back(&loop);
    // Starts as the opposite of what is expected, so the command has to set it itself to pass.
    bool handled = !c.handled;
    // False has two meanings, told apart by handled: with handled true the form failed and said
    // why, with handled false it was left to the ordinary assignment and said nothing.
    EXPECT_FALSE(Execute(in, handled)) << c.name;
    EXPECT_EQ(handled, c.handled) << c.name;
    EXPECT_EQ(symbols, Symbols(c.ids)) << c.name << "\n" << output;
    loops.clear();
  }

  // A value built-in's text becomes the left variable's value.
  const std::u16string four = u"4";
  // The built-in's result "4" is computed beforehand and passed as rightValue; the command only
  // stores it. An INTEGER on the left is taken here, while the STRING case above was left to the
  // assignment.
  FileOperandInputs in;
  in.leftVariable = &number;
  in.leftKind = number.GetKind();
  in.op = kAssign;
  in.rightVariable = &length;
  in.rightKind = length.GetKind();
  in.rightValue = &four;
  bool handled = false;
  EXPECT_TRUE(Execute(in, handled));
  EXPECT_TRUE(handled);
  EXPECT_EQ(number.GetValue(), u"4");
  EXPECT_EQ(symbols, Symbols({})) << output;
}

// BOOL = FILE tests whether a file exists in one of the directory's folders, silently.
TEST_F(FileOperands, BoolTellsWhetherAnyCandidateExists) {
  Write("one/only-one.txt", "1");
  Write("two/x.txt", "2");
  // An existing folder without the file and a folder that does not exist must both give FALSE.
  std::filesystem::create_directories(dir / "empty");
  CVariable& flag = Declare(VariableKind::Bool, u"b");
  const struct {
    std::u16string searchPath;
    const char16_t* expected;
  } cases[] = {
      {u"%/two/x.txt", u"TRUE"},
      {u"%/one/x.txt;%/two/x.txt", u"TRUE"},
      {u"%/one/only-one.txt;%/two/only-one.txt", u"TRUE"},
      {u"%/one/none.txt;%/two/none.txt", u"FALSE"},
      {u"%/empty/x.txt", u"FALSE"},
      {u"%/missing/x.txt", u"FALSE"},
      {u"", u"FALSE"},
  };
  for (const auto& c : cases) {
    // The flag is preset to the opposite value, so an assignment that did nothing would fail the
    // case.
    flag.SetValue(c.expected == std::u16string(u"TRUE") ? u"FALSE" : u"TRUE");
    bool handled = false;
    EXPECT_TRUE(Execute(FileToLeft(flag, Expand(c.searchPath)), handled)) << Expand(c.searchPath);
    EXPECT_TRUE(handled);
    EXPECT_EQ(flag.GetValue(), c.expected) << Expand(c.searchPath);
  }
  // The last case is the empty search path, for which FindFileInSearchPath reports
  // ERR_EXEC_SCRIPT_FILE_1. The existence test answers FALSE without a message.
  EXPECT_TRUE(symbols.empty()) << output;
}

// A pattern's output goes to the file in the encoding of the pattern's source; only the
// cast ZOP:FILE may stand before it.
TEST_F(FileOperands, PatternOutputTakesThePatternsEncoding) {
  CVariableZOPPattern pattern{u"P"};
  // The test keeps its own share of the pattern's source, so that each case can change the
  // encoding without building a new pattern.
  auto source = std::make_shared<CPatternSchema>();
  pattern.SetPatternSchema(source);
  // The accented letter tells the encodings apart: U+00E9 is the one byte E9 in ANSI and the two
  // bytes C3 A9 in UTF-8. In the expected bytes a hex escape must be followed by a character that
  // is no hex digit, or it would be read as part of the escape.
  const std::u16string text = u"Hi \u00e9!\r\n";
  const struct {
    const char* name;
    TextEncoding encoding;
    bool byteOrderMark;
    std::u16string cast;
    std::string bytes; // "" when nothing is written
    std::vector<int> ids;
  } cases[] = {
      {"ANSI", TextEncoding::Ansi, false, u"", "Hi \xe9!\r\n", {}},
      {"UTF-8", TextEncoding::Utf8, false, u"ZOP:FILE", "Hi \xc3\xa9!\r\n", {}},
      {"UTF-8 with BOM", TextEncoding::Utf8, true, u"", "\xef\xbb\xbfHi \xc3\xa9!\r\n", {}},
      {"cast FILE", TextEncoding::Ansi, false, u"FILE", "", {msg::ERR_DECL_SCRIPT_VAR_8}},
  };
  for (const auto& c : cases) {
    // Removes the previous case's output, so a refused cast is seen to write nothing.
    std::filesystem::remove(dir / "g.txt");
    source->SetSourceEncoding(c.encoding, c.byteOrderMark);
    command.castTypeText = c.cast;
    FileOperandInputs in;
    in.leftVariable = &file;
    in.leftKind = VariableKind::Static;
    in.leftText = Path("g.txt");
    in.op = Operator::cmd_operator_assign;
    in.rightVariable = &pattern;
    in.rightKind = VariableKind::Pattern;
    in.rightValue = &text;
    bool handled = false;
    EXPECT_EQ(Execute(in, handled), c.ids.empty()) << c.name << "\n" << output;
    EXPECT_TRUE(handled) << c.name;
    EXPECT_EQ(symbols, Symbols(c.ids)) << c.name << "\n" << output;
    EXPECT_EQ(std::filesystem::exists(dir / "g.txt") ? test::ReadBytes(dir / "g.txt") : "", c.bytes) << c.name;
  }
}

// Starts each test with the type Colors loaded and an instance c of it declared but not yet filled
// from data.
class InstanceFromFile : public FileOperands {
protected:
  // The type has to be loaded before an instance of it can be made. Fatal assertions cannot be
  // used in a constructor, so a failure here leaves instance null and the tests check for that
  // first.
  InstanceFromFile() {
    Write("Colors.zdt", kColorsType);
    CVariable& type = Declare(VariableKind::Type, u"Colors");
    EXPECT_TRUE(LoadTypeFileIntoVariable(type, run, Path("Colors.zdt"))) << Output();
    int cache = -1;
    int typeCache = -1;
    instance = CreateInstanceOfLoadedType(cache, typeCache, run, u"c", u"Colors");
    // Discards the messages of the setup, so a test sees just those of its own loads.
    Output();
  }

  // Loads data into c; the number of elements of its list afterwards, -1 without one.
  int Load(const std::string& data, bool expectOk) {
    Write("data.txt", data);
    bool handled = false;
    EXPECT_EQ(Execute(FileToLeft(*instance, Path("data.txt")), handled), expectOk) << output;
    EXPECT_TRUE(handled);
    // The list is looked up after the command whether it succeeded or not, so a failed load
    // returns the count that the instance still has.
    CVariableZOPCategoryList* list = instance->GetParent();
    return list ? static_cast<int>(list->GetElements().size()) : -1;
  }

  // The variable that the table holds under name's key; null when none.
  CVariable* Entered(const CVariable& variable) {
    // The search goes by qualified name, so comparing the result with the variable tells whether
    // the table holds this very object or another one of the same name.
    int slot = -1;
    return schema.GetVariables().Find(slot, variable.GetQualifiedName());
  }

  CVariable* instance = nullptr;
};

TEST_F(InstanceFromFile, DataFileFillsTheInstance) {
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(Load("Red Green Blue", true), 3);
  EXPECT_TRUE(symbols.empty()) << output;
  EXPECT_NE(output.find("Create Variable c::Colors From data.txt"), std::string::npos) << output;
  // Loading fills the declared variable in place; the table still holds the same object.
  EXPECT_EQ(Entered(*instance), instance);
}

// The variable stays; the old instance goes and none of its members stays entered.
TEST_F(InstanceFromFile, SecondLoadReplacesTheInstance) {
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(Load("Red Green Blue", true), 3);
  // Kept only to compare addresses. The schema it points to is replaced by the next load and must
  // not be read after that.
  const CHeldTypeSchema* first = instance->GetTypeSchema();
  EXPECT_EQ(Load("Cyan Magenta", true), 2);
  EXPECT_NE(instance->GetTypeSchema(), first);
  // Every member but the root list (whose name is the instance variable's) is entered,
  // as the new instance's; an old member left in the table would be touched freed.
  for (const InstanceEntry& entry : dynamic_cast<CTypeSchema&>(*instance->GetTypeSchema()).GetInstanceEntries()) {
    if (entry.variable->GetName() != instance->GetName()) {
      EXPECT_EQ(Entered(*entry.variable), entry.variable) << test::Utf8(entry.variable->GetName());
    }
  }
  EXPECT_EQ(Entered(*instance), instance);
}

// Reloading frees each replaced instance with its members: the tables do not grow (and
// the sanitizers see no leak).
TEST_F(InstanceFromFile, ReloadsKeepTheTablesFlat) {
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(Load("Red Green Blue", true), 3);
  // The sizes are taken after the first load, so the reloads are measured against a filled
  // instance and not an empty one.
  const std::size_t loadedTypes = schema.GetLoadedTypes().size();
  const std::size_t entries = schema.GetVariables().GetEntryCount();
  const std::int32_t slots = schema.GetVariables().GetSlotCount();
  for (int load = 0; load < 1000; ++load) {
    bool handled = false;
    ASSERT_TRUE(Execute(FileToLeft(*instance, Path("data.txt")), handled)) << output;
  }
  EXPECT_EQ(schema.GetLoadedTypes().size(), loadedTypes);
  EXPECT_EQ(schema.GetVariables().GetEntryCount(), entries);
  // The entry count could stay the same while each reload used new slots, so the slots are counted
  // as well.
  EXPECT_EQ(schema.GetVariables().GetSlotCount(), slots);
  EXPECT_EQ(instance->GetParent()->GetElements().size(), 3u);
}

// An empty data file is an error, and it must not cost the instance its earlier content: the three
// elements and the same schema object remain.
TEST_F(InstanceFromFile, EmptyDataFileKeepsTheInstance) {
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(Load("Red Green Blue", true), 3);
  const CHeldTypeSchema* loaded = instance->GetTypeSchema();
  EXPECT_EQ(Load("", false), 3);
  EXPECT_EQ(symbols, Symbols({msg::ERR_EXEC_SCRIPT_FILE_8})) << output;
  EXPECT_EQ(instance->GetTypeSchema(), loaded);
}

// Two refusals, each with its own message: the name c is already taken, and d asks for a type
// Shapes that was not loaded. Both return null.
TEST_F(InstanceFromFile, DeclaringTheInstanceTwiceIsRefused) {
  ASSERT_NE(instance, nullptr);
  struct Case {
    const char16_t* name;
    const char16_t* type;
    int id;
  } cases[] = {{u"c", u"Colors", msg::ERR_DECL_SCRIPT_VAR_2}, {u"d", u"Shapes", msg::ERR_DECL_SCRIPT_VAR_3}};
  for (const Case& c : cases) {
    int cache = -1;
    int typeCache = -1;
    EXPECT_EQ(CreateInstanceOfLoadedType(cache, typeCache, run, c.name, c.type), nullptr);
    EXPECT_EQ(MessageSymbols(Output()), Symbols({c.id})) << test::Utf8(c.name);
  }
}

} // namespace
} // namespace zop
