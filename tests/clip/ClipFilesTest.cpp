// zopClip's two files and its path helpers: the macro list as wcstok cuts it, the palette
// configuration read and written, and how the palette's buttons take their entries.
#include "clip/ClipPaths.h"
#include "clip/MacroList.h"
#include "clip/PaletteConfig.h"
#include "clip/PaletteModel.h"
#include "foundation/TextFileSettings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zop::clip {
namespace {

// Covers plain string functions through tables of cases, the palette configuration through files
// in a temporary folder, and a PaletteModel driven with hand-made macro records. Only the tests
// that touch files use the ClipFiles fixture, which puts the Clip text policy in force around
// them; the others run without it. Most table tests pass their input through Narrow into the
// failure message, which keeps one char per UTF-16 unit and so is readable for ASCII text only.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// zopClip's way with text files, for the tests of this file.
class ClipFiles : public testing::Test {
protected:
  // The settings that were in force come back from the install call and are kept, so that TearDown
  // can reinstall them and the Clip policy does not reach tests that run later in the same
  // process.
  void SetUp() override {
    TextFileSettings settings;
    settings.policy = TextFilePolicy::Clip;
    previous_ = InstallTextFileSettings(std::move(settings));
  }
  void TearDown() override { InstallTextFileSettings(previous_); }

private:
  TextFileSettings previous_;
};

// Both kinds of slash end a folder, and a dot counts only after the last of them: Ma.cros/Upper
// has no extension, so its icon path just gains .ico. Of several dots the last decides, which
// makes a.b the base name of a.b.zop. An empty path has empty parts, yet its icon path is .ico.
TEST(ClipPaths, PartsOfMacroPaths) {
  const struct {
    std::u16string path, fileName, extension, baseName, ico;
  } cases[] = {
      {u"Macros/Upper/Upper.zop", u"Upper.zop", u".zop", u"Upper", u"Macros/Upper/Upper.ico"},
      {u"Macros\\Sort\\Sort.zop", u"Sort.zop", u".zop", u"Sort", u"Macros\\Sort\\Sort.ico"},
      {u"Ma.cros/Upper", u"Upper", u"", u"Upper", u"Ma.cros/Upper.ico"},
      {u"a.b.zop", u"a.b.zop", u".zop", u"a.b", u"a.b.ico"},
      {u"", u"", u"", u"", u".ico"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileNameOfPath(c.path), c.fileName) << Narrow(c.path);
    EXPECT_EQ(GetExtensionOfPath(c.path), c.extension) << Narrow(c.path);
    EXPECT_EQ(GetBaseNameOfPath(c.path), c.baseName) << Narrow(c.path);
    EXPECT_EQ(ChangeExtensionToIco(c.path), c.ico) << Narrow(c.path);
  }
  // A result past 259 units leaves the path as it was.
  const std::u16string longPath = std::u16string(257, u'a') + u".z";
  // The path has 257 + 2 = 259 units; with .ico in place of .z it would have 261.
  EXPECT_EQ(ChangeExtensionToIco(longPath), longPath);
  // The folder comes back with backslashes, the doubled slash reduced to one and no slash at its
  // end. FileCallPath turns such a path back into the form with forward slashes that file calls
  // need here.
  EXPECT_EQ(GetFolderOfPath(u"/opt/zop//bin/zopClip"), u"\\opt\\zop\\bin");
  EXPECT_EQ(FileCallPath(u"\\opt\\zop\\bin\\zopClip.txt"), u"/opt/zop/bin/zopClip.txt");
}

// Quotes are the only separators and runs of them count as one, so the name is the first piece and
// the path the third. In x"a"b"c" the pieces are x, a, b and c, which gives x and b. In "a""b"
// there are only a and b, so the path stays empty. What stands between two quoted fields, a space
// or a comma, is itself the second piece.
TEST(MacroList, LinesAreCutAtQuotesAsWcstokCuts) {
  const struct {
    std::u16string line, name, path;
  } cases[] = {
      {u"\"Upper case\" \"Macros/Upper/Upper.zop\"", u"Upper case", u"Macros/Upper/Upper.zop"},
      {u"\"Sort lines\",\"Macros/Sort/Sort.zop\"", u"Sort lines", u"Macros/Sort/Sort.zop"},
      {u"x\"a\"b\"c\"", u"x", u"b"},
      {u"\"a\"\"b\"", u"a", u""},
      {u"no quotes at all", u"no quotes at all", u""},
      {u"\"n\" \"p\" \"4\" \"5\" \"6\"", u"n", u"p"},
  };
  for (const auto& c : cases) {
    // A heading goes before each case because the parser drops the first line, whatever it says.
    const std::vector<MacroRecord> records = ParseMacroList(u"\"Name\" \"Macro\"\n" + c.line);
    ASSERT_EQ(records.size(), 1u) << Narrow(c.line);
    EXPECT_EQ(records[0].name, c.name) << Narrow(c.line);
    EXPECT_EQ(records[0].macroPath, c.path) << Narrow(c.line);
  }
}

// The text mixes CR LF, LF and a lone CR at the end, and none of them may show up in a name or
// path. The empty line between the two macros uses up no command id, so the second is 33802.
TEST(MacroList, HeadingDroppedEmptyLinesSkippedAndIdsFrom33801) {
  const std::vector<MacroRecord> records =
      ParseMacroList(u"\"Name\" \"Macro\"\r\n\"Upper case\" \"Macros/Upper/Upper.zop\"\n\n"
                     u"\"Sort lines\",\"Macros/Sort/Sort.zop\"\r");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].commandId, 33801);
  EXPECT_EQ(records[0].name, u"Upper case");
  EXPECT_EQ(records[0].macroPath, u"Macros/Upper/Upper.zop");
  EXPECT_EQ(records[1].commandId, 33802);
  EXPECT_EQ(records[1].name, u"Sort lines");
  EXPECT_EQ(records[1].macroPath, u"Macros/Sort/Sort.zop");
  // Parsing knows nothing of the palette; a slot is set later, by FillButtons or by an assignment.
  for (const MacroRecord& record : records)
    EXPECT_EQ(record.paletteSlot, kNoPaletteSlot);
  EXPECT_TRUE(ParseMacroList(u"\"Name\" \"Macro\"\r\n").empty());
  EXPECT_TRUE(ParseMacroList(u"").empty());
}

// An empty line gives no entry, while a line holding just "" gives an empty one, which stands for
// a free button and keeps the later entries in their places. A CR inside the quotes belongs to the
// entry; one after the closing quote is dropped.
TEST(PaletteConfigText, EntriesAreTheFirstQuotedFieldOfEachLine) {
  const struct {
    std::u16string text;
    std::vector<std::u16string> entries;
  } cases[] = {
      {u"\"Macros/Upper/Upper.zop\"\r\n\"\"\n", {u"Macros/Upper/Upper.zop", u""}},
      {u"abc\"x\"\n", {u"abc"}},
      {u"\"a\"\n\n\"b\"", {u"a", u"b"}},
      {u"\"a\r\"\r\n", {u"a\r"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParsePaletteConfig(c.text), c.entries) << Narrow(c.text);
}

// The ok flag separates a file that cannot be read from one that is absent or empty. The latter
// two succeed with one empty entry for each of the palette's twelve buttons.
TEST_F(ClipFiles, MissingOrEmptyConfigurationGivesTwelveFreeSlots) {
  test::TempDir dir;
  test::WriteBytes(dir / "empty.cfg", "");
  for (const std::string name : {"missing.cfg", "empty.cfg"}) {
    const PaletteConfigRead read = ReadPaletteConfig(dir.utf16(name));
    EXPECT_TRUE(read.ok) << name;
    EXPECT_EQ(read.entries, std::vector<std::u16string>(12)) << name;
  }
  // A folder where the file should be cannot be read.
  std::filesystem::create_directory(dir / "folder.cfg");
  EXPECT_FALSE(ReadPaletteConfig(dir.utf16("folder.cfg")).ok);
}

// Entries 12 and 13 have no button, but they must survive a read and a write, or saving would cut
// the user's file short.
TEST_F(ClipFiles, FourteenLinesAreKeptAndWrittenBackWithLfOnly) {
  test::TempDir dir;
  std::string text;
  for (int i = 0; i < 14; ++i)
    text += "\"M/" + std::to_string(i) + ".zop\"\r\n";
  test::WriteBytes(dir / "zopClip.cfg", text);
  const PaletteConfigRead read = ReadPaletteConfig(dir.utf16("zopClip.cfg"));
  ASSERT_TRUE(read.ok);
  ASSERT_EQ(read.entries.size(), 14u);
  EXPECT_EQ(read.entries[13], u"M/13.zop");

  ASSERT_TRUE(WritePaletteConfig(dir.utf16("zopClip.cfg"), read.entries));
  std::string expected;
  for (int i = 0; i < 14; ++i)
    expected += "\"M/" + std::to_string(i) + ".zop\"\n";
  // Compared as bytes, so that a CR written by mistake would show.
  EXPECT_EQ(test::ReadBytes(dir / "zopClip.cfg"), expected);
}

// U+00E4 fits the ANSI code page and becomes the single byte E4. U+4E00 does not, so that file is
// written as UTF-8, where the character takes E4 B8 80. Neither file starts with a byte order
// mark, so the reader has to tell them apart by their content.
TEST_F(ClipFiles, ConfigurationIsAnsiWithoutMarkOrUtf8WhenItMustBe) {
  test::TempDir dir;
  ASSERT_TRUE(WritePaletteConfig(dir.utf16("a.cfg"), {u"M/\u00e4.zop", u""}));
  EXPECT_EQ(test::ReadBytes(dir / "a.cfg"), "\"M/\xE4.zop\"\n\"\"\n");
  ASSERT_TRUE(WritePaletteConfig(dir.utf16("b.cfg"), {u"M/\u4e00.zop"}));
  EXPECT_EQ(test::ReadBytes(dir / "b.cfg"), "\"M/\xE4\xB8\x80.zop\"\n");
  // Either reads back as it was written.
  EXPECT_EQ(ReadPaletteConfig(dir.utf16("a.cfg")).entries, (std::vector<std::u16string>{u"M/\u00e4.zop", u""}));
  EXPECT_EQ(ReadPaletteConfig(dir.utf16("b.cfg")).entries, (std::vector<std::u16string>{u"M/\u4e00.zop"}));
  // The writer does not create a missing folder; it reports failure.
  EXPECT_FALSE(WritePaletteConfig(dir.utf16("missing/c.cfg"), {u""}));
}

// The h line serves as the heading to be dropped, so Upper gets id 33801 and Sort 33802. The
// images are set by hand, since parsing the list loads no icons.
std::vector<MacroRecord> TwoMacros() {
  std::vector<MacroRecord> macros = ParseMacroList(u"h\n\"Upper\" \"M/Upper.zop\"\n\"Sort\" \"M/Sort.zop\"\n");
  macros[0].image = kFirstMacroImage;
  macros[1].image = -1; // its icon failed
  return macros;
}

TEST(PaletteModel, ButtonsTakeTheirMacrosImagesOrTheFreeSlot) {
  std::vector<MacroRecord> macros = TwoMacros();
  PaletteModel model;
  model.SetEntries({u"M/Upper.zop", u"", u"M/Unknown.zop", u"M/Sort.zop"});
  model.FillButtons(macros);
  const std::vector<PaletteButton>& buttons = model.Buttons();
  ASSERT_EQ(buttons.size(), 12u);
  EXPECT_EQ(buttons[0].image, kFirstMacroImage);
  EXPECT_EQ(buttons[1].image, kFreeSlotImage);
  EXPECT_EQ(buttons[2].image, kFreeSlotImage);
  EXPECT_EQ(buttons[2].macroPath, u"M/Unknown.zop"); // the path stays on the button
  EXPECT_EQ(buttons[3].image, kFreeSlotImage);       // a macro without icon
  EXPECT_EQ(buttons[4].image, 4);                    // no entry: the button's own picture
  // Slots count from 33901 by button: entry 0 gives 33901 and entry 3 gives 33904. Sort gets its
  // slot although it has no icon.
  EXPECT_EQ(macros[0].paletteSlot, 33901);
  EXPECT_EQ(macros[1].paletteSlot, 33904);
}

// There is one mark at most, and an assignment goes to the button that has it. Marking 9 after 7
// clears 7, and assigning there grows the single entry to twelve, with empty ones between x and
// the new path.
TEST(PaletteModel, AssignmentPadsTheEntriesAndKeepsEachMacrosOwnImage) {
  std::vector<MacroRecord> macros = TwoMacros();
  PaletteModel model;
  model.SetEntries({u"x"});
  EXPECT_FALSE(model.AssignMacroToMarkedButton(macros[0])); // nothing marked
  model.MarkButton(7);
  model.MarkButton(9);
  EXPECT_EQ(model.MarkedButton(), 9);
  ASSERT_TRUE(model.AssignMacroToMarkedButton(macros[0]));
  EXPECT_EQ(model.Buttons()[9].image, kFirstMacroImage);
  EXPECT_EQ(model.Buttons()[9].macroPath, u"M/Upper.zop");
  EXPECT_FALSE(model.Buttons()[7].marked);
  // An assignment stores the macro's own command id here, 33801, not a number counted from 33901
  // as FillButtons does.
  EXPECT_EQ(macros[0].paletteSlot, macros[0].commandId);
  std::vector<std::u16string> expected(12);
  expected[0] = u"x";
  expected[9] = u"M/Upper.zop";
  EXPECT_EQ(model.Entries(), expected);

  model.MarkButton(2);
  ASSERT_TRUE(model.AssignMacroToMarkedButton(macros[1]));
  // Sort has no icon, so its button shows the free slot's picture even though the assignment
  // succeeded.
  EXPECT_EQ(model.Buttons()[2].image, kFreeSlotImage);
}

} // namespace
} // namespace zop::clip
