#include "editor/shell/PaneDocu.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

namespace zop {
namespace {

TEST(CPaneDocu, HostsOneDocumentationViewAtATimeWithItsFileName) {
  CPaneDocu pane;
  QPointer<QWidget> first = new QPlainTextEdit;
  pane.HostDocuView(first, u"/p/DOCU/manual.rtf");
  EXPECT_TRUE(pane.isAncestorOf(first));
  EXPECT_EQ(pane.File(), u"/p/DOCU/manual.rtf");
  EXPECT_EQ(pane.CaptionLine(), u"DOCU - manual.rtf");

  QPointer<QWidget> second = new QPlainTextEdit;
  pane.HostDocuView(second, u"/p/DOCU/notes.rtf");
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(pane.HostedView(), second.data());
  EXPECT_EQ(pane.CaptionLine(), u"DOCU - notes.rtf");

  // A file that could not be opened: nothing shown, no file name.
  pane.HostDocuView(nullptr, u"/p/DOCU/broken.rtf");
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(pane.HostedView(), nullptr);
  EXPECT_EQ(pane.File(), u"");
  EXPECT_EQ(pane.CaptionLine(), u"DOCU");
}

} // namespace
} // namespace zop
