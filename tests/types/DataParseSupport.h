// Data parse tests: a TYPE file read and checked, an instance I of its root type parsed
// from an input text the way the interpreter does it, and readers for the results.
#pragma once

#include "runtime/MessageParameters.h"
#include "tests/support/TempDir.h"
#include "tests/variables/VariableTestSupport.h"
#include "types/TypeParser.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zop::test {

inline std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text)
    out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// A TYPE text whose first declaration stands on line 3. "{ ... }" is short for
// "::T = ::SEQUENCE{ ... }".
inline std::u16string TypeText(const std::u16string& declarations) {
  const std::u16string body =
      declarations.starts_with(u"{") ? u"::T = ::SEQUENCE" + declarations : declarations;
  return u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n" + body + u"\n$\n$END ZOP VERSION=\"1.0.0\"$\n";
}

// The symbols of the messages in a console text, in order ("ERR_PARSE_TYPE_ELEM_1").
inline std::vector<std::string> MessageSymbols(const std::string& output) {
  std::vector<std::string> symbols;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    for (const char* prefix : {"ERROR: ", "WARNING: "})
      if (line.starts_with(prefix))
        symbols.push_back(line.substr(std::string(prefix).size()));
  return symbols;
}

// The symbols that ids show on the console.
inline std::vector<std::string> Symbols(const std::vector<int>& ids) {
  std::vector<std::string> symbols;
  for (int id : ids)
    symbols.push_back(MessageSymbols(Narrow(MessageIdToSymbol(id)) + "\n").at(0));
  return symbols;
}

inline std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// One row of a case table: a type, an input, the result, the messages in order and the
// values of named variables.
struct ParseCase {
  const char16_t* type;
  const char16_t* input;
  bool ok;
  std::vector<int> ids;
  std::vector<std::pair<std::u16string, std::u16string>> values;
};

inline std::string Describe(const ParseCase& c) {
  std::string input = Narrow(c.input);
  std::string shown;
  for (char ch : input)
    shown += ch == '\n' ? std::string("\\n") : ch == '\t' ? std::string("\\t") : std::string(1, ch);
  return Narrow(c.type) + " on \"" + shown + "\"";
}

// One test's type and instance. Declare reads t.zdt, Parse builds instance I of a copy
// of the checked type with data.txt as its data source.
class DataParseFixture : public MessageFixture {
protected:
  // Writes and checks the TYPE file; the messages of the check are in `output`.
  bool Declare(const std::u16string& declarations) {
    WriteBytes(typeFile(), Narrow(TypeText(declarations)));
    declared.reset();
    rootName.clear();
    const bool ok = CTypeParser().ParseTypeFile(declared, dir.utf16("t.zdt")) && declared->Check(rootName);
    output = Output();
    return ok;
  }

  // A fresh instance of the declared type, parsed from input; the console text is in
  // `output`, its message symbols in `symbols`.
  bool Parse(const std::u16string& input) {
    data = std::make_unique<CTypeSchema>();
    data->CopyFrom(*declared);
    data->SetDataSource(u"", dataPath(), u"data.txt");
    bool ok = data->CreateInstance(u"I");
    if (ok) {
      data->GetInput().SetText(input, 0);
      ok = data->ParseCreateInstanceFromType(caller, u"data.txt", rootName, u"I");
    }
    output = Output();
    symbols = MessageSymbols(output);
    return ok;
  }

  // Parses entries of the whole instance again from the start of the input.
  bool Reparse() {
    data->GetInput().SetCursor(0);
    return data->ParseRange(0, static_cast<std::int32_t>(data->GetInstanceEntries().size()) - 1);
  }

  CVariable* Find(const std::u16string& name) const {
    auto& index = data->GetElementNameIndex();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
  }
  // The value of the variable that bears name; "<none>" without such a variable.
  std::u16string Value(const std::u16string& name) const {
    CVariable* variable = Find(name);
    return variable ? variable->GetValue() : u"<none>";
  }
  CVariableZOPCategoryList* List(const std::u16string& name) const { return AsCategoryList(Find(name)); }

  // The keys of a list's elements and the text of one member in each, in key order.
  std::vector<std::pair<std::vector<std::int32_t>, std::u16string>> Elements(const std::u16string& list,
                                                                           const std::u16string& member) const {
    std::vector<std::pair<std::vector<std::int32_t>, std::u16string>> out;
    CVariableZOPCategoryList* l = List(list);
    CVariable* m = Find(member);
    if (!l || !m)
      return out;
    for (const auto& [key, record] : l->GetElements()) {
      const std::u16string* text = record.FindText(*m);
      out.emplace_back(key.indices, text ? *text : u"<none>");
    }
    return out;
  }
  // The keys of a list's elements, in order.
  std::vector<std::vector<std::int32_t>> Keys(const std::u16string& list) const {
    std::vector<std::vector<std::int32_t>> keys;
    if (CVariableZOPCategoryList* l = List(list))
      for (const auto& [key, record] : l->GetElements())
        keys.push_back(key.indices);
    return keys;
  }
  // Only the member texts.
  std::vector<std::u16string> Texts(const std::u16string& list, const std::u16string& member) const {
    std::vector<std::u16string> texts;
    for (auto& [key, text] : Elements(list, member))
      texts.push_back(text);
    return texts;
  }

  // Runs every row through Declare and Parse.
  void ExpectCases(const std::vector<ParseCase>& cases) {
    for (const ParseCase& c : cases) {
      SCOPED_TRACE(Describe(c));
      ASSERT_TRUE(Declare(c.type)) << output;
      EXPECT_EQ(Parse(c.input), c.ok) << output;
      EXPECT_EQ(symbols, Symbols(c.ids)) << output;
      for (const auto& [name, value] : c.values)
        EXPECT_EQ(Value(name), value) << Narrow(name);
    }
  }

  std::string typeFile() const { return dir / "t.zdt"; }
  std::u16string dataPath() const { return dir.utf16("data.txt"); }

  TempDir dir;
  CVREntity caller;
  std::unique_ptr<CTypeSchema> declared;
  std::unique_ptr<CTypeSchema> data;
  std::u16string rootName;
  std::string output;
  std::vector<std::string> symbols;
};

} // namespace zop::test
