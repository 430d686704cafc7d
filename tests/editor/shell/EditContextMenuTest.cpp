#include "editor/shell/EditContextMenu.h"

#include "editor/shell/MyEdit.h"
#include "editor/shell/MyToolBarComboBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QPointer>
#include <QTest>

#include <functional>

namespace zop {
namespace {

TEST(EditContextMenu, ARightClickOpensTheFieldsMenuAndALeftClickInTheFieldClosesIt) {
  CMyEdit edit;
  CMyToolBarComboBox box;
  const struct {
    const char* name;
    QWidget* field;
    QWidget* clicked; // where the field takes its clicks
    std::function<QMenu*()> popup;
  } cases[] = {
      {"CMyEdit", &edit, edit.viewport(), [&edit] { return edit.PopupMenu(); }},
      {"CMyToolBarComboBoxEdit", box.Edit(), box.Edit(), [&box] { return box.Edit()->PopupMenu(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* window = c.field->window();
    window->resize(200, 60);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10), c.field->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(c.clicked, &request);
    QPointer<QMenu> menu = c.popup();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_FALSE(menu->actions().isEmpty());
    ASSERT_TRUE(menu->actions().front()->menu());
    EXPECT_EQ(menu->actions().front()->menu()->title(), QStringLiteral("Einfügen Dateiname"));

    QTest::mousePress(c.clicked, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(c.clicked, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(c.popup(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull()); // gone with its closing
  }
}

} // namespace
} // namespace zop
