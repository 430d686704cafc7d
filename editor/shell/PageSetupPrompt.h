// Where the page set-up of printing is asked (File, printer set-up). The program installs
// Qt's dialog over one printer that keeps its settings; tests install a recorder.
#pragma once

#include <memory>

class QPrinter;
class QWidget;

namespace zop {

class PageSetupPrompt {
public:
  virtual ~PageSetupPrompt() = default;
  // Shows the page set-up, modal over parent (may be null).
  virtual void ShowPageSetup(QWidget* parent) = 0;
};

class QtPageSetupPrompt final : public PageSetupPrompt {
public:
  QtPageSetupPrompt();
  ~QtPageSetupPrompt() override;
  void ShowPageSetup(QWidget* parent) override;

private:
  std::unique_ptr<QPrinter> printer_; // made at the first set-up
};

} // namespace zop
