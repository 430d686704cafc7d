// The main window's menu bar and toolbar: white whatever the style; under CVM2008 also
// without border lines.
#pragma once

#include <QMenuBar>
#include <QToolBar>

namespace zop {

class CMyMFCMenuBar : public QMenuBar {
  Q_OBJECT
public:
  explicit CMyMFCMenuBar(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

class CMyMFCToolBar : public QToolBar {
  Q_OBJECT
public:
  explicit CMyMFCToolBar(const QString& title = QString(), QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace zop
