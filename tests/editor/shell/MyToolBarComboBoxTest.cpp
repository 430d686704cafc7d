#include "editor/shell/MyToolBarComboBox.h"

#include "editor/shell/RegisteredMessages.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <utility>
#include <vector>

namespace zop {
namespace {

using Told = std::pair<RegisteredMessage, std::u16string>;

// The window that holds the combo box; it keeps what the field tells it.
class Holder : public QWidget {
public:
  std::vector<Told> told;

  // Waits (generously) until count messages have arrived.
  bool WaitFor(size_t count) {
    QDeadlineTimer deadline(10000);
    while (told.size() < count && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return told.size() >= count;
  }

protected:
  void customEvent(QEvent* event) override {
    if (const auto* registered = dynamic_cast<const CRegisteredEvent*>(event))
      told.emplace_back(registered->Message(), registered->Payload().text);
  }
};

TEST(CMyToolBarComboBoxEdit, TellsTheHolderOfEveryChangeAndOfEnterWithTheText) {
  Holder holder;
  auto* box = new CMyToolBarComboBox(&holder);
  CMyToolBarComboBoxEdit* edit = box->Edit();
  ASSERT_EQ(edit->Holder(), &holder);
  QTest::keyClicks(edit, QStringLiteral("ab"));
  QTest::keyClick(edit, Qt::Key_Return);
  ASSERT_TRUE(holder.WaitFor(3));
  EXPECT_EQ(holder.told, (std::vector<Told>{{RegisteredMessage::ConfigurationEditChanged, u"a"},
                                             {RegisteredMessage::ConfigurationEditChanged, u"ab"},
                                             {RegisteredMessage::DoSaveConfiguration, u"ab"}}));
  EXPECT_EQ(box->count(), 0); // Enter adds nothing to the list

  // A holder set by the owner takes the place of the box's parent.
  Holder pane;
  edit->SetHolder(&pane);
  QTest::keyClick(edit, Qt::Key_Enter);
  ASSERT_TRUE(pane.WaitFor(1));
  EXPECT_EQ(pane.told.front(), Told(RegisteredMessage::DoSaveConfiguration, u"ab"));
}

TEST(CMyToolBarComboBoxEdit, WithoutAHolderTellsNobody) {
  CMyToolBarComboBox box;
  EXPECT_EQ(box.Edit()->Holder(), nullptr);
  QTest::keyClicks(box.Edit(), QStringLiteral("a"));
  QTest::keyClick(box.Edit(), Qt::Key_Return);
  EXPECT_EQ(box.Edit()->text(), QStringLiteral("a"));
}

TEST(CMyToolBarComboBoxEdit, KeepsDeleteAndTheClipboardKeysFromTheWindowsShortcuts) {
  QMainWindow window;
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  auto* box = new CMyToolBarComboBox;
  auto* other = new QPushButton(QStringLiteral("other"));
  layout->addWidget(box);
  layout->addWidget(other);
  window.setCentralWidget(central);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  CMyToolBarComboBoxEdit* edit = box->Edit();

  const struct {
    const char* name;
    QKeySequence shortcut;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {
      {"Delete", QKeySequence(Qt::Key_Delete), Qt::Key_Delete, Qt::NoModifier},
      {"Ctrl+C", QKeySequence(Qt::CTRL | Qt::Key_C), Qt::Key_C, Qt::ControlModifier},
      {"Ctrl+V", QKeySequence(Qt::CTRL | Qt::Key_V), Qt::Key_V, Qt::ControlModifier},
      {"Ctrl+X", QKeySequence(Qt::CTRL | Qt::Key_X), Qt::Key_X, Qt::ControlModifier},
      {"Ctrl+Z", QKeySequence(Qt::CTRL | Qt::Key_Z), Qt::Key_Z, Qt::ControlModifier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QAction command(&window);
    command.setShortcut(c.shortcut);
    command.setShortcutContext(Qt::WindowShortcut);
    window.addAction(&command);
    int runs = 0;
    QObject::connect(&command, &QAction::triggered, [&runs] { ++runs; });
    other->setFocus();
    QTest::keyClick(other, c.key, c.modifiers);
    ASSERT_EQ(runs, 1); // elsewhere in the window the shortcut runs

    edit->setText(QStringLiteral("abc"));
    edit->setFocus();
    edit->setCursorPosition(0);
    QTest::keyClick(edit, c.key, c.modifiers);
    EXPECT_EQ(runs, 1);
    window.removeAction(&command);
  }

  // Delete works inside the field.
  edit->setText(QStringLiteral("abc"));
  edit->setCursorPosition(0);
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_EQ(edit->text(), QStringLiteral("bc"));
}

TEST(CMyToolBarComboBoxEdit, DeleteCommandRemovesOnlyASelectionAndInsertCommandsTakeTheChosenName) {
  CMyToolBarComboBox box;
  CMyToolBarComboBoxEdit* edit = box.Edit();
  edit->SetFileNameSource([](int id) { return id == 35706 ? u"main.zop" : u""; });
  edit->setText(QStringLiteral("abc"));
  edit->setCursorPosition(0);
  edit->OnCommand(32951);
  EXPECT_EQ(edit->text(), QStringLiteral("abc"));
  edit->OnCommand(57642);
  edit->OnCommand(35706);
  EXPECT_EQ(edit->text(), QStringLiteral("main.zop"));
  edit->OnCommand(35707);
  EXPECT_EQ(edit->text(), QStringLiteral("main.zop"));
  edit->OnCommand(57643);
  EXPECT_EQ(edit->text(), QStringLiteral("abc"));
}

TEST(CMyToolBarComboBoxEdit, IsWhiteOnBlack) {
  CMyToolBarComboBox box;
  box.resize(200, 30);
  box.Edit()->setText(QStringLiteral("MMMM"));
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  const QImage image = box.Edit()->grab().toImage();
  EXPECT_EQ(image.pixel(image.width() - 3, image.height() / 2), qRgb(0, 0, 0));
  int white = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      white += image.pixel(x, y) == qRgb(255, 255, 255);
  EXPECT_GT(white, 10);
}

TEST(CMyToolBarComboBox, DrawsItemsWhiteOnBlackAndSelectedOrFocusedOnesInTheHighlight) {
  CMyToolBarComboBox box;
  box.addItem(QStringLiteral("Release"));
  const struct {
    const char* name;
    QStyle::State state;
    QColor back;
  } cases[] = {
      {"plain", QStyle::State_Enabled, box.m_clrBack},
      {"selected", QStyle::State_Enabled | QStyle::State_Selected, box.m_clrSelectedBack},
      {"focused", QStyle::State_Enabled | QStyle::State_HasFocus, box.m_clrSelectedBack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(qRgb(0, 128, 0));
    QStyleOptionViewItem option;
    option.initFrom(box.view());
    option.rect = image.rect();
    option.state = c.state;
    {
      QPainter painter(&image);
      box.itemDelegate()->paint(&painter, option, box.model()->index(0, 0));
    }
    EXPECT_EQ(image.pixel(image.width() - 2, 1), c.back.rgb());
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        white += image.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(white, 5);
  }
}

} // namespace
} // namespace zop
