// zopClip's start from its folder: the macro list, the configuration and the icons
// beside the macros, and the starts that end at once.
#include "clip/ClipImages.h"
#include "clip/PaletteModel.h"
#include "clip/ToolsPalette.h"
#include "tests/clip/ClipFixture.h"

#include <QMenu>

namespace zop::clip::test {
namespace {

// Starts the clip application from a folder that holds a macro list, a configuration and icons,
// then looks at the frame's palette, its icons and the message boxes shown. Each test writes its
// files first, builds CzopClipApp from folder.Setup() and calls InitInstance(). MainFrame() is
// used only after that call succeeded; after a failed start it is expected to be null. Of the two
// helpers, one collects the image number of each button in button order and the other reads a
// single pixel of a button's picture.
std::vector<int> ButtonImages(const CMainFrame& frame) {
  std::vector<int> images;
  for (const PaletteButton& button : frame.Palette()->Model().Buttons())
    images.push_back(button.image);
  return images;
}

// A button without a picture gives 0, a fully transparent pixel, so a comparison with an opaque
// colour fails instead of reading from a null image.
QRgb ButtonPixel(const CMainFrame& frame, int button, QPoint at) {
  const QImage& image = frame.Palette()->ButtonImage(button);
  return image.isNull() ? 0 : image.pixel(at);
}

TEST(ClipStart, HeadingOnlyGivesNoMenuAndFreeConfiguredButtons) {
  ClipFolder folder;
  folder.Write("zopClip.txt", "\"Name\" \"Macro\"\r\n");
  // One path that the empty macro list does not know and one empty entry: both buttons show the
  // free slot, but the first still keeps its path.
  folder.Write("zopClip.cfg", "\"Macros/Upper/Upper.zop\"\n\"\"\n");
  CzopClipApp app(folder.Setup());
  ASSERT_TRUE(app.InitInstance());
  EXPECT_TRUE(app.MainFrame()->Macros().empty());
  EXPECT_EQ(app.MainFrame()->OnMacroMenu(), nullptr);
  const std::vector<int> images = ButtonImages(*app.MainFrame());
  EXPECT_EQ(images[0], kFreeSlotImage);
  EXPECT_EQ(images[1], kFreeSlotImage);
  EXPECT_EQ(images[2], 2); // no entry: the button keeps its own picture
  EXPECT_EQ(app.MainFrame()->Palette()->Model().Buttons()[0].macroPath, u"Macros/Upper/Upper.zop");
  EXPECT_TRUE(folder.MessageTexts().empty());
}

TEST(ClipStart, MissingConfigurationGivesTwelveFreeButtons) {
  ClipFolder folder;
  folder.Write("zopClip.txt", "\"Name\" \"Macro\"\r\n");
  CzopClipApp app(folder.Setup());
  ASSERT_TRUE(app.InitInstance());
  // No file at all differs from a short one: here button 2 is free too, while the two-line
  // configuration of the test above leaves it image 2.
  EXPECT_EQ(ButtonImages(*app.MainFrame()), std::vector<int>(12, kFreeSlotImage));
  EXPECT_EQ(app.MainFrame()->Palette()->Model().Entries(), std::vector<std::u16string>(12));
}

// A start that fails returns false but keeps exit code 0, creates no frame and shows exactly one
// box.
TEST(ClipStart, StartsThatEndAtOnce) {
  const struct {
    const char* name;
    std::string listName;      // the macro list's file name
    std::string list;          // its text
    bool configIsFolder;       // zopClip.cfg cannot be read
    std::u16string message;    // the one box shown; {} for the folder's path
  } cases[] = {
      {"macro list in other case", "zopclip.txt", kTwoMacros, false, u"Cannot find file zopClip.txt"},
      {"no macro list", "", "", false, u"Cannot find file zopClip.txt"},
      {"absolute macro path", "zopClip.txt", "h\n\"Abs\" \"/abs/x.zop\"\n", false,
       u"Failure loading icon: \n /abs/x.ico"},
      {"unreadable configuration", "zopClip.txt", "h\n", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClipFolder folder;
    if (!c.listName.empty())
      folder.Write(c.listName, c.list);
    // A folder under the file's name cannot be read as a file, whatever rights the user running
    // the test has.
    if (c.configIsFolder)
      std::filesystem::create_directory(folder.Dir() / "zopClip.cfg");
    CzopClipApp app(folder.Setup());
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.ExitCode(), 0);
    EXPECT_EQ(app.MainFrame(), nullptr);
    // The folder's path is known only at run time, so this text cannot stand in the table.
    const std::u16string expected = c.configIsFolder ? u"Invalid File " + folder.Path() + u"\\zopClip.cfg" : c.message;
    EXPECT_EQ(folder.MessageTexts(), std::vector<std::u16string>{expected});
  }
}

TEST(ClipStart, ButtonsShowTheIconsZopIconWrote) {
  ClipFolder folder;
  folder.MakeIcon("Macros/Upper/Upper.ico", "255 0 0");
  folder.MakeIcon("Macros/Sort/Sort.ico", "0 0 255");
  folder.Write("zopClip.txt", kTwoMacros);
  // The configuration names Sort before Upper, while Icons() below has Upper first. A button that
  // took its picture by position instead of by path would show the wrong colour.
  folder.Write("zopClip.cfg", "\"Macros/Sort/Sort.zop\"\n\"Macros/Upper/Upper.zop\"\n\"Macros/None.zop\"\n");
  CzopClipApp app(folder.Setup());
  ASSERT_TRUE(app.InitInstance());
  EXPECT_TRUE(folder.MessageTexts().empty());
  const CMainFrame& frame = *app.MainFrame();
  const QImage& upper = frame.Palette()->ButtonImage(1);
  EXPECT_EQ(upper.size(), QSize(64, 64));
  EXPECT_EQ(ButtonPixel(frame, 1, {2, 2}), qRgba(255, 0, 0, 255));
  EXPECT_EQ(ButtonPixel(frame, 0, {2, 2}), qRgba(0, 0, 255, 255));
  // An unknown macro keeps its path on the button and shows the free slot.
  EXPECT_EQ(ButtonImages(frame)[2], kFreeSlotImage);
  EXPECT_EQ(frame.Palette()->Model().Buttons()[2].macroPath, u"Macros/None.zop");
  // The menu's pictures are the 32-pixel ones.
  ASSERT_EQ(frame.Icons().size(), 2u);
  // Icons() is in the order of the macro list, not of the buttons: index 0 is the red Upper, which
  // sits on button 1.
  EXPECT_EQ(frame.Icons()[0].small.size(), QSize(32, 32));
  EXPECT_EQ(frame.Icons()[0].small.pixel(2, 2), qRgba(255, 0, 0, 255));
}

TEST(ClipStart, AFailedIconLeavesTheLaterMacrosTheirOwn) {
  ClipFolder folder;
  folder.MakeIcon("M/A.ico", "255 0 0");
  folder.MakeIcon("M/C.ico", "0 0 255");
  folder.Write("zopClip.txt", "h\n\"A\" \"M/A.zop\"\n\"B\" \"M/B.zop\"\n\"C\" \"M/C.zop\"\n");
  CzopClipApp app(folder.Setup());
  ASSERT_TRUE(app.InitInstance());
  // B has no icon file. That costs one message, but the start goes on.
  EXPECT_EQ(folder.MessageTexts(), std::vector<std::u16string>{u"Failure loading icon: \n " + folder.Path("M/B.ico")});

  CMainFrame& frame = *app.MainFrame();
  const struct {
    int command;
    int button;
    QRgb pixel;
  } choices[] = {{33803, 4, qRgba(0, 0, 255, 255)}, {33801, 5, qRgba(255, 0, 0, 255)}};
  for (const auto& choice : choices) {
    // The marked button is the one the next macro command fills, so the mark comes first. Commands
    // 33801, 33802 and 33803 choose A, B and C: 33803 must bring C's blue, which it would not if
    // B's failed icon shifted the later ones.
    frame.Palette()->Model().MarkButton(choice.button);
    frame.OnMacroCommand(choice.command);
    EXPECT_EQ(ButtonPixel(frame, choice.button, {2, 2}), choice.pixel) << choice.command;
  }
  frame.Palette()->Model().MarkButton(6);
  frame.OnMacroCommand(33802);
  EXPECT_EQ(ButtonImages(frame)[6], kFreeSlotImage);
}

} // namespace
} // namespace zop::clip::test
