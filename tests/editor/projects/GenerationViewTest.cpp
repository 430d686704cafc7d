#include "editor/projects/GenerationDoc.h"
#include "foundation/StringUtils.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zop {
namespace {

// The output as received, however the chunks cut it: UTF-16LE after a first 7B 00, else
// UTF-8.
TEST(CGenerationView, ShowsTheOutputInTheEncodingItsFirstBytesTell) {
  const QByteArray records("{\0a\0\xE4\0\r\0\n\0", 10);
  const QByteArray utf8("{x \xC3\xA4\r\n", 7);
  struct Case {
    const char* what;
    QByteArray bytes;
    std::u16string text;
  } cases[] = {
      {"records", records, u"{a\u00E4\r\n"},
      {"utf-8 starting with {", utf8, u"{x \u00E4\r\n"},
      {"utf-8", QByteArray("ready\n"), u"ready\n"},
  };
  for (const Case& c : cases) {
    for (const int cut : {1, 2, 3}) {
      SCOPED_TRACE(std::string(c.what) + ", chunks of " + std::to_string(cut));
      CGenerationView view(nullptr);
      for (int at = 0; at < c.bytes.size(); at += cut)
        view.AppendOutput(c.bytes.mid(at, cut));
      view.FlushOutput();
      EXPECT_EQ(view.Text(), c.text);
      EXPECT_EQ(view.toPlainText().toStdU16String(), ReplaceAll(c.text, u"\r\n", u"\n"));
    }
  }
  // A lone "{" at the end is shown.
  CGenerationView view(nullptr);
  view.AppendOutput("{");
  view.FlushOutput();
  EXPECT_EQ(view.Text(), u"{");
  view.ClearOutput();
  EXPECT_EQ(view.Text(), u"");
}

// The system error of a start that fails, in hexadecimal, and no child.
TEST(CGenerationView, AFailedStartShowsTheSystemError) {
  test::TempDir dir;
  test::WriteBytes(dir / "plain", "no program");
  ::chmod((dir / "plain").c_str(), 0644);
  struct Case {
    std::u16string commandLine;
    std::u16string text;
  } cases[] = {
      {u"\"" + dir.utf16("zopGen") + u"\" \"/w/s.zop\"", u"Redirect console error: 2\r\n"},
      {u"\"" + dir.utf16("plain") + u"\" \"/w/s.zop\"", u"Redirect console error: d\r\n"}, // 13
      {u"\"" + dir.utf16() + u"\"", u"Redirect console error: d\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(test::Utf8(c.commandLine));
    CGenerationView view(nullptr);
    view.AppendText(u"earlier run");
    RedirectStart start;
    start.commandLine = c.commandLine;
    EXPECT_FALSE(view.OpenRedirect(start));
    EXPECT_EQ(view.Text(), c.text);
    EXPECT_EQ(view.RedirectProcess(), nullptr);
    EXPECT_EQ(view.Redirect().Process(), nullptr);
  }
}

} // namespace
} // namespace zop
