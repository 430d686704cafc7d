#include "editor/projects/DlgReloadFile.h"

#include "editor/shell/LanguageTexts.h"
#include "editor/shell/ZopEditApp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zop {

namespace {

constexpr int kDialogId = 284;

struct ButtonRow {
  int control;
  ReloadAnswer answer;
};

// In the dialog's order: yes, yes for all, no, no for all.
constexpr ButtonRow kButtons[] = {
    {1047, ReloadAnswer::Yes},
    {1044, ReloadAnswer::YesForAll},
    {1045, ReloadAnswer::No},
    {1046, ReloadAnswer::NoForAll},
};

} // namespace

CDlgReloadFile::CDlgReloadFile(const CLanguageTexts& texts, QWidget* parent) : QDialog(parent) {
  setObjectName(QString::number(kDialogId));
  setWindowTitle(QString::fromStdU16String(texts.DialogCaption(kDialogId)));
  auto* layout = new QVBoxLayout(this);
  path_ = new QLabel(this);
  path_->setTextFormat(Qt::PlainText);
  layout->addWidget(path_);
  auto* buttons = new QHBoxLayout;
  for (const ButtonRow& row : kButtons) {
    auto* button = new QPushButton(QString::fromStdU16String(texts.DialogControl(kDialogId, row.control)), this);
    button->setObjectName(QString::number(row.control));
    button->setAutoDefault(row.answer == ReloadAnswer::Yes);
    const int answer = static_cast<int>(row.answer);
    connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
}

void CDlgReloadFile::SetPath(const std::u16string& path) { path_->setText(QString::fromStdU16String(path)); }

QString CDlgReloadFile::PathText() const { return path_->text(); }

ReloadAnswer CDlgReloadFile::Ask() { return static_cast<ReloadAnswer>(exec()); }

void CDlgReloadFile::reject() { done(static_cast<int>(ReloadAnswer::NoForAll)); }

ReloadAnswer CDialogReloadPrompt::AskReload(QWidget* parent, const std::u16string& path) {
  CDlgReloadFile dialog(theApp ? theApp->Texts() : CLanguageTexts::BuiltIn(), parent);
  dialog.SetPath(path);
  return dialog.Ask();
}

} // namespace zop
