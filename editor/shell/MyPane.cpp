#include "editor/shell/MyPane.h"

#include "editor/shell/AppServices.h"
#include "editor/shell/FloatingRect.h"
#include "editor/shell/HelpUrl.h"
#include "editor/shell/LanguageTexts.h"
#include "editor/shell/ScreenInfo.h"
#include "editor/shell/SplashWnd.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace zop {
namespace {

QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }

WindowRect ScreenRectOf(const QWidget& widget) {
  const QPoint topLeft = widget.mapToGlobal(QPoint(0, 0));
  return {topLeft.x(), topLeft.y(), topLeft.x() + widget.width(), topLeft.y() + widget.height()};
}

QRect ToQRect(const WindowRect& rect) { return {QPoint(rect.left, rect.top), QSize(rect.Width(), rect.Height())}; }

// The pane's caption: white, the caption line bold black from 4 pixels in, cut short
// with an ellipsis before the buttons at the right.
class CPaneCaptionBar final : public QWidget {
public:
  explicit CPaneCaptionBar(CMyPane& pane) : QWidget(&pane), pane_(pane) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 2, 2);
    layout->setSpacing(0);
    layout->addStretch(1);
    menuButton_ = MakeButton(QStyle::SP_TitleBarUnshadeButton, QStringLiteral("menu"));
    closeButton_ = MakeButton(QStyle::SP_TitleBarCloseButton, QStringLiteral("close"));
    layout->addWidget(menuButton_);
    layout->addWidget(closeButton_);
  }

  QToolButton* MenuButton() const { return menuButton_; }
  QToolButton* CloseButton() const { return closeButton_; }

  QSize sizeHint() const override {
    return {QWidget::sizeHint().width(), std::max(fontMetrics().height() + 6, 16 + 4)};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    int right = width();
    for (const QToolButton* button : {menuButton_, closeButton_})
      if (!button->isHidden())
        right = std::min(right, button->geometry().left());
    const QRect text(4, 1, std::max(0, right - 4), height() - 1);
    const QString line = QFontMetrics(bold).elidedText(Q(pane_.CaptionLine()), Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton)
      return QWidget::mouseDoubleClickEvent(event);
    event->accept();
    pane_.OnCaptionDoubleClick();
  }

private:
  QToolButton* MakeButton(QStyle::StandardPixmap icon, const QString& name) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(style()->standardIcon(icon));
    button->setIconSize(QSize(12, 12));
    button->setFixedSize(16, 16);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
  }

  CMyPane& pane_;
  QToolButton* menuButton_ = nullptr;
  QToolButton* closeButton_ = nullptr;
};

} // namespace

CMyPane::CMyPane(int id, std::u16string caption, QWidget* parent)
    : QDockWidget(parent), m_nId(id), m_strCaptionText(std::move(caption)) {
  setObjectName(QString::number(id));
  setWindowTitle(Q(m_strCaptionText));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);

  auto* bar = new CPaneCaptionBar(*this);
  setTitleBarWidget(bar);
  connect(bar->CloseButton(), &QToolButton::clicked, this, [this] { close(); });
  connect(bar->MenuButton(), &QToolButton::clicked, this, [this] {
    emit menuButtonPressed();
    OnPressMenuButton();
  });
  connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) { AfterTopLevelChanged(floating); });
  qApp->installEventFilter(this);
}

CMyPane::~CMyPane() {
  if (QCoreApplication* app = QCoreApplication::instance())
    app->removeEventFilter(this);
}

void CMyPane::SetCaptionText(std::u16string text) { m_strCaptionText = std::move(text); }

void CMyPane::SetCaptionFileName(std::u16string fileName) {
  m_strCaptionFileName = std::move(fileName);
  if (QWidget* bar = titleBarWidget())
    bar->update();
}

std::u16string CMyPane::CaptionLine() const {
  if (m_strCaptionFileName.empty())
    return m_strCaptionText;
  return m_strCaptionText + u" - " + m_strCaptionFileName;
}

QMainWindow* CMyPane::MainWindowOfPane() const {
  for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget())
    if (auto* main = qobject_cast<QMainWindow*>(widget))
      return main;
  return nullptr;
}

QRect CMyPane::CalcFloatingRect(const QRect& rect) const {
  const QMainWindow* main = MainWindowOfPane();
  if (!main)
    return rect;
  FloatingRectFacts facts;
  const AppServices* app = AppServicesOf(this);
  facts.desktopWidth = app ? app->Screen().DesktopRect().width : QtScreenInfo().DesktopRect().width;
  const QRect client(main->mapToGlobal(QPoint(0, 0)), main->size());
  const auto toolbars = main->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
  facts.toolbarBottom = toolbars.isEmpty() ? client.top() : ScreenRectOf(*toolbars.front()).bottom;
  const auto* statusBar = main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
  facts.statusBar = statusBar ? ScreenRectOf(*statusBar)
                              : WindowRect{client.left(), client.bottom() + 1, client.right() + 1, client.bottom() + 1};
  facts.captionHeight = main->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  if (const auto* groups = dynamic_cast<const EditorGroupRects*>(main)) {
    facts.activeDocument = groups->HasActiveDocument();
    facts.activeTab[0] = groups->ActiveTabRect(0);
    facts.activeTab[1] = groups->ActiveTabRect(1);
  }
  return ToQRect(zop::CalcFloatingRect(facts, IsGenerationPane()));
}

void CMyPane::Maximize() {
  if (const QScreen* screen = this->screen())
    setGeometry(screen->availableGeometry());
}

void CMyPane::AfterTopLevelChanged(bool floating) {
  if (floating) {
    setGeometry(CalcFloatingRect(geometry()));
    if (m_maximize.OnAfterFloat() == PaneFrameAction::Maximize)
      Maximize();
    OnAfterFloat();
  } else {
    m_maximize.OnAfterDock();
    OnAfterDock();
  }
}

void CMyPane::OnCaptionDoubleClick() {
  switch (m_maximize.OnCaptionDoubleClick(isFloating())) {
  case PaneFrameAction::Maximize:
    Maximize();
    break;
  case PaneFrameAction::Float:
    setFloating(true);
    break;
  case PaneFrameAction::Dock:
    setFloating(false);
    break;
  case PaneFrameAction::None:
    break;
  }
}

void CMyPane::OnPressMenuButton() {
  QMenu menu(this);
  menu.addAction(QStringLiteral("Floating"), this, [this] { setFloating(true); })->setEnabled(!isFloating());
  menu.addAction(QStringLiteral("Docking"), this, [this] { setFloating(false); })->setEnabled(isFloating());
  menu.addAction(QStringLiteral("Hide"), this, [this] { close(); });
  const QWidget* bar = titleBarWidget();
  menu.exec(bar ? bar->mapToGlobal(QPoint(0, bar->height())) : QCursor::pos());
}

int CMyPane::UiLanguage() const {
  const AppServices* app = AppServicesOf(this);
  return app ? app->Language() : 1033;
}

void CMyPane::SetProgramFolder(std::u16string folder) {
  if (!folder.empty() && folder.back() != u'/')
    folder += u'/';
  m_strProgramFolder = std::move(folder);
}

void CMyPane::EmbedHelpWindow(int helpFileId, bool startPage) {
  const CLanguageTexts& texts = LanguageTextsOf(this);
  const std::u16string helpFolder = HelpFolderOf(m_strProgramFolder, texts.String(helpFileId));
  if (!startPage)
    m_strHelpFile = helpFolder;
  // Without its pages the pane stays without a help window, and says nothing.
  if (!QFileInfo(Q(helpFolder)).isDir())
    return;
  if (startPage)
    m_strHelpUrl.clear();
  m_hWndHelp = ShowHelpTopic(helpFolder);
}

QTextBrowser* CMyPane::ShowHelpTopic(const std::u16string& helpFolder) {
  auto* browser = new QTextBrowser(this);
  browser->setOpenExternalLinks(true);
  browser->setFrameShape(QFrame::NoFrame);
  setWidget(browser);
  connect(browser, &QTextBrowser::sourceChanged, this, [this, helpFolder](const QUrl& url) {
    std::u16string path = url.toLocalFile().toStdU16String();
    if (url.hasFragment())
      path += u'#' + url.fragment().toStdU16String();
    m_strHelpUrl = ShortenHelpUrl(path, helpFolder);
  });
  const QString topic = Q(HelpTopicPath(helpFolder, m_strHelpUrl));
  const qsizetype hash = topic.indexOf(u'#');
  QUrl source = QUrl::fromLocalFile(hash < 0 ? topic : topic.left(hash));
  if (hash >= 0)
    source.setFragment(topic.mid(hash + 1));
  browser->setSource(source);
  return browser;
}

void CMyPane::CloseHelpWindow() {
  m_bMiddleReleaseHook = false;
  if (QTextBrowser* help = m_hWndHelp.data()) {
    help->hide();
    if (widget() == help)
      setWidget(nullptr);
    delete help;
  }
  m_hWndHelp = nullptr;
}

bool CMyPane::Contains(QObject* object) const {
  if (!object || !object->isWidgetType())
    return false;
  auto* widget = static_cast<QWidget*>(object);
  return widget == this || isAncestorOf(widget);
}

bool CMyPane::EndSplash(QEvent* event) {
  switch (event->type()) {
  case QEvent::KeyRelease:
    m_bEatKeyAfterSplash = false;
    return false;
  case QEvent::KeyPress:
    if (m_bEatKeyAfterSplash) {
      m_bEatKeyAfterSplash = false;
      return true;
    }
    [[fallthrough]];
  case QEvent::ShortcutOverride:
  case QEvent::MouseButtonPress:
  case QEvent::NonClientAreaMouseButtonPress:
    break;
  default:
    return false;
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride &&
      !IsSplashRemovingPress(*event))
    return false;
  AppServices* app = AppServicesOf(this);
  if (!app || !app->RemoveSplash())
    return false;
  // A key comes twice, as a shortcut override and then as the press: both go.
  m_bEatKeyAfterSplash = event->type() == QEvent::ShortcutOverride;
  event->accept();
  return true;
}

bool CMyPane::FilterHelpWindow(QObject* watched, QEvent* event) {
  const QTextBrowser* help = m_hWndHelp.data();
  if (!help || !watched->isWidgetType())
    return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget != help && !help->isAncestorOf(widget))
    return false;
  if (event->type() == QEvent::Wheel)
    return true;
  if (event->type() == QEvent::MouseButtonRelease && m_bMiddleReleaseHook &&
      static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
    m_bMiddleReleaseHook = false;
    return true;
  }
  return false;
}

bool CMyPane::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::ShortcutOverride:
  case QEvent::MouseButtonPress:
  case QEvent::NonClientAreaMouseButtonPress:
    if (Contains(watched) && EndSplash(event))
      return true;
    break;
  case QEvent::Wheel:
  case QEvent::MouseButtonRelease:
    if (FilterHelpWindow(watched, event))
      return true;
    break;
  default:
    break;
  }
  return QDockWidget::eventFilter(watched, event);
}

} // namespace zop
