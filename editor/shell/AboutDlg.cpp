#include "editor/shell/AboutDlg.h"

#include "editor/shell/EditorVersion.h"
#include "foundation/BuildStamp.h"
#include "foundation/Text16.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include <ctime>

namespace zop {
namespace {

constexpr int kVomText = 33041;
const std::u16string kBuildTemplate = u"Build";
const QString kPicture = QStringLiteral(":/zop/shell/splash.png");

QLabel* AddLabel(QGridLayout& grid, const char* id, const QString& text, int row, int column, int columnSpan = 1) {
  auto* label = new QLabel(text); // the layout's widget owns it
  label->setObjectName(QString::fromLatin1(id));
  grid.addWidget(label, row, column, 1, columnSpan);
  return label;
}

QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }

} // namespace

std::u16string AboutBuildLine(const std::u16string& templateText, const char* stamp, const CLanguageTexts& texts) {
  int build = 0;
  std::tm time{};
  ParseBuildStamp(build, time, stamp);
  char written[64] = {};
  std::strftime(written, sizeof written, "%Y.%m.%d %H:%M:%S", &time);
  return templateText + u" " + ToText(build) + u" " + texts.String(kVomText) + u" " + AsciiToText(written);
}

CAboutDlg::CAboutDlg(const CLanguageTexts& texts, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About ZOP"));
  auto* grid = new QGridLayout(this);

  QLabel* icon = AddLabel(*grid, "1050", QString(), 0, 0);
  icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  AddLabel(*grid, "1019", QStringLiteral("zopEdit Applikation"), 0, 1);
  AddLabel(*grid, "1020", Q(kEditorVersion), 0, 2);
  AddLabel(*grid, "1021", Q(AboutBuildLine(kBuildTemplate, kEditorBuildStamp, texts)), 1, 1, 2);
  AddLabel(*grid, "1023", QStringLiteral("zopGen Interpreter"), 2, 1);
  // Both programs carry the release's number here.
  AddLabel(*grid, "1024", Q(kEditorVersion), 2, 2);
  AddLabel(*grid, "1025", Q(AboutBuildLine(kBuildTemplate, kBuildStamp, texts)), 3, 1, 2);
  QLabel* picture = AddLabel(*grid, "1053", QString(), 4, 0, 3);
  picture->setPixmap(QPixmap(kPicture).scaledToWidth(300, Qt::SmoothTransformation));
  picture->setAlignment(Qt::AlignCenter);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  grid->addWidget(buttons, 5, 0, 1, 3);
}

} // namespace zop
