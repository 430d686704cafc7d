#include "editor/shell/CommandImages.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <cmath>

namespace zop {
namespace {

// What an image shows; most are a sheet, a folder or a sign, some with a letter.
enum class Glyph {
  Sheet,      // a page with a folded corner, the letter in the colour
  NewSheet,   // a page with a star
  AddSheet,   // a page with a plus
  RemoveSheet,
  SwapSheet,  // a page with two arrows
  Folder,
  OpenFolder,
  RecentFolder,
  Disk,
  Disks,
  Printer,
  Play,
  Stop,
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  Find,
  Replace,
  GoTo,
  Home,
  Info,
  Help,
  Windows,
  SplitHorizontal,
  SplitVertical,
  ArrowLeft,
  ArrowRight,
  Cross,
  Globe,
  Book,
  Pencil,
  Robot,
  RunRobot,
  Application,
  Badge, // a rounded square with the letter
};

struct ImageRow {
  int id;
  Glyph glyph;
  QRgb colour;
  char16_t letter;
};

constexpr QRgb kBlue = 0xff1f5fbf;
constexpr QRgb kGreen = 0xff1a9a2a;
constexpr QRgb kRed = 0xffc8201e;
constexpr QRgb kGrey = 0xff6a6a6a;
constexpr QRgb kBrown = 0xff8a5a2a;
constexpr QRgb kPurple = 0xff7a3aa8;
constexpr QRgb kOrange = 0xffd8781a;
constexpr QRgb kTeal = 0xff178a8a;
constexpr QRgb kOchre = 0xffb08a10;

constexpr ImageRow kCommandImages[] = {
    // the main toolbar
    {32886, Glyph::NewSheet, kBlue, u'S'},
    {32888, Glyph::OpenFolder, kOchre, 0},
    {32890, Glyph::RecentFolder, kOchre, 0},
    {57603, Glyph::Disk, kBlue, 0},
    {32892, Glyph::Disks, kBlue, 0},
    {57607, Glyph::Printer, kGrey, 0},
    {32984, Glyph::Play, kGreen, 0},
    {32975, Glyph::Stop, kRed, 0},
    {57643, Glyph::Undo, kBlue, 0},
    {57644, Glyph::Redo, kBlue, 0},
    {57635, Glyph::Cut, kGrey, 0},
    {57634, Glyph::Copy, kBlue, 0},
    {57637, Glyph::Paste, kBrown, 0},
    {57636, Glyph::Find, kGrey, 0},
    {57641, Glyph::Replace, kGrey, 0},
    {33019, Glyph::GoTo, kBlue, 0},
    {32896, Glyph::Home, kOrange, 0},
    {57664, Glyph::Info, kBlue, 0},
    // commands without a toolbar button
    {32786, Glyph::Windows, kBlue, 0},
    {57650, Glyph::Windows, kGrey, 0},
    {57651, Glyph::SplitHorizontal, kGrey, 0},
    {32816, Glyph::Badge, kGrey, u'F'},
    {32869, Glyph::Badge, kTeal, u'A'},
    {32870, Glyph::Badge, kTeal, u'B'},
    {32871, Glyph::Badge, kTeal, u'I'},
    {32872, Glyph::Badge, kTeal, u'U'},
    {32788, Glyph::Badge, kGrey, u'W'},
    {32951, Glyph::Cross, kRed, 0},
    {32893, Glyph::Badge, kGrey, u'1'},
    {32894, Glyph::Badge, kGrey, u'2'},
    {32857, Glyph::Badge, kGrey, u'V'},
    {32900, Glyph::Badge, kGrey, u'P'},
    {32935, Glyph::Badge, kGrey, u'E'},
    {32902, Glyph::Windows, kOrange, 0},
    {32966, Glyph::SplitHorizontal, kBlue, 0},
    {32965, Glyph::SplitVertical, kBlue, 0},
    {33039, Glyph::Help, kBlue, 0},
    {32981, Glyph::Globe, kBlue, 0},
    {33042, Glyph::Book, kRed, 0},
    {32982, Glyph::Globe, kGreen, 0},
    {32983, Glyph::Globe, kTeal, 0},
    {32887, Glyph::NewSheet, kBlue, u'Z'},
    {33005, Glyph::RemoveSheet, kRed, 0},
    {33044, Glyph::SwapSheet, kBlue, 0},
    {33048, Glyph::NewSheet, kGreen, 0},
    {33049, Glyph::AddSheet, kGreen, 0},
    {32969, Glyph::ArrowRight, kBlue, 0},
    {32967, Glyph::ArrowLeft, kBlue, 0},
    {33028, Glyph::Pencil, kOrange, 0},
    {33030, Glyph::Cross, kRed, 0},
    {33029, Glyph::Copy, kGreen, 0},
    {33031, Glyph::Pencil, kBlue, 0},
    {33027, Glyph::Robot, kGreen, 0},
    {107, Glyph::Badge, kTeal, u'R'},
    {33021, Glyph::RunRobot, kGreen, 0},
    {33050, Glyph::NewSheet, kOchre, 0},
    {33051, Glyph::OpenFolder, kBlue, 0},
    {33010, Glyph::Copy, kOchre, 0},
    {33007, Glyph::Sheet, kGrey, u'N'},
    {33008, Glyph::Folder, kGrey, 0},
    {33009, Glyph::Sheet, kGrey, u'P'},
    {33011, Glyph::Replace, kOrange, 0},
    {33032, Glyph::NewSheet, kRed, u'R'},
    {35801, Glyph::Paste, kOrange, 0},
    {35802, Glyph::Paste, kGrey, 0},
    {35706, Glyph::Sheet, kBlue, u'N'},
    {35707, Glyph::Folder, kBlue, 0},
    {35708, Glyph::Sheet, kBlue, u'P'},
    {32889, Glyph::Cross, kGrey, 0},
    // the folder and application commands of the project tree
    {32994, Glyph::OpenFolder, kOchre, 0},
    {33090, Glyph::OpenFolder, kOchre, 0},
    {33020, Glyph::Application, kBlue, 0},
    // new and existing files of each kind
    {33301, Glyph::NewSheet, kBlue, u'M'},
    {33302, Glyph::NewSheet, kPurple, u'T'},
    {33303, Glyph::NewSheet, kOrange, u'P'},
    {33304, Glyph::NewSheet, kGreen, u'S'},
    {33305, Glyph::NewSheet, kGrey, u'I'},
    {33306, Glyph::NewSheet, kTeal, u'O'},
    {33307, Glyph::NewSheet, kRed, u'R'},
    {33308, Glyph::NewSheet, kOchre, u'D'},
    {33320, Glyph::Sheet, kBlue, u'M'},
    {33321, Glyph::Sheet, kPurple, u'T'},
    {33322, Glyph::Sheet, kOrange, u'P'},
    {33323, Glyph::Sheet, kGreen, u'S'},
    {33324, Glyph::Sheet, kGrey, u'I'},
    {33325, Glyph::Sheet, kTeal, u'O'},
    {33326, Glyph::Sheet, kRed, u'R'},
    {33327, Glyph::Sheet, kOchre, u'D'},
};

constexpr ImageRow kResourceIcons[] = {
    {128, Glyph::Badge, kBlue, u'z'},
    {119, Glyph::Sheet, kPurple, u'T'},
    {120, Glyph::Sheet, kGreen, u'S'},
    {121, Glyph::Sheet, kOrange, u'P'},
    {122, Glyph::Sheet, kBlue, u'M'},
    {123, Glyph::Sheet, kGrey, u'I'},
    {124, Glyph::Sheet, kTeal, u'O'},
    {136, Glyph::Robot, kRed, 0},
    {140, Glyph::Robot, kGreen, 0},
    {141, Glyph::Book, kOchre, 0},
    {147, Glyph::Help, kBlue, 0},
    {381, Glyph::Folder, kOchre, 0},
    {382, Glyph::Windows, kBlue, 0},
};

const QColor kInk(40, 40, 40);

void Page(QPainter& p, const QRectF& r) {
  QPainterPath path;
  const qreal fold = r.width() * 0.35;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void Letter(QPainter& p, const QRectF& r, char16_t letter, const QColor& colour, int pixelSize) {
  if (!letter)
    return;
  QFont font = p.font();
  font.setPixelSize(pixelSize);
  font.setBold(true);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(r, Qt::AlignCenter, QString(QChar(letter)));
}

void FolderShape(QPainter& p, const QColor& colour, bool open) {
  p.setPen(QPen(colour.darker(150), 1));
  p.setBrush(colour);
  p.drawRect(QRectF(1.5, 3.5, 5, 2));
  p.drawRect(QRectF(1.5, 4.5, 12, 9));
  if (open) {
    p.setBrush(colour.lighter(140));
    p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
  }
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  const QPointF d = (to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
  const QPointF n(-d.y(), d.x());
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(QPolygonF({to + d * 2, to - d * 3 + n * 3, to - d * 3 - n * 3}));
}

void CurvedArrow(QPainter& p, const QColor& colour, bool back) {
  QPainterPath path;
  path.moveTo(back ? 12.5 : 3.5, 12.5);
  path.cubicTo(back ? 14 : 2, 4, back ? 6 : 10, 3, back ? 4 : 12, 7);
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  if (back)
    p.drawPolygon(QPolygonF({QPointF(1, 6), QPointF(7, 5), QPointF(4, 11)}));
  else
    p.drawPolygon(QPolygonF({QPointF(15, 6), QPointF(9, 5), QPointF(12, 11)}));
}

void Magnifier(QPainter& p, const QColor& colour) {
  p.setPen(QPen(colour, 2));
  p.setBrush(QColor(200, 225, 255));
  p.drawEllipse(QRectF(2, 2, 8, 8));
  p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
}

void Window(QPainter& p, const QRectF& r, const QColor& colour) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawRect(r);
  p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width(), 3), colour);
}

void RobotHead(QPainter& p, const QColor& colour, const QRectF& r) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(colour);
  p.drawRoundedRect(r, 2, 2);
  p.setBrush(Qt::white);
  const qreal eye = r.width() / 4;
  p.drawEllipse(QRectF(r.left() + eye * 0.6, r.top() + r.height() / 3, eye, eye));
  p.drawEllipse(QRectF(r.right() - eye * 1.6, r.top() + r.height() / 3, eye, eye));
  p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() - 2));
}

void Draw(QPainter& p, const ImageRow& row) {
  const QColor colour = QColor::fromRgba(row.colour);
  const QRectF page(2.5, 0.5, 10, 14);
  switch (row.glyph) {
  case Glyph::Sheet:
    Page(p, page);
    Letter(p, page.adjusted(0, 3, 0, 0), row.letter, colour, 9);
    if (!row.letter)
      p.fillRect(QRectF(4.5, 6, 6, 5), colour);
    break;
  case Glyph::NewSheet:
    Page(p, QRectF(1.5, 1.5, 10, 14));
    Letter(p, QRectF(1.5, 4.5, 10, 11), row.letter, colour, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 200, 0));
    p.drawPolygon(QPolygonF({QPointF(13, 0), QPointF(14, 3), QPointF(16, 3.5), QPointF(14, 4.5), QPointF(13, 7),
                             QPointF(12, 4.5), QPointF(10, 3.5), QPointF(12, 3)}));
    if (!row.letter)
      p.fillRect(QRectF(3.5, 8, 6, 5), colour);
    break;
  case Glyph::AddSheet:
  case Glyph::RemoveSheet:
    Page(p, QRectF(1.5, 0.5, 10, 14));
    p.setPen(QPen(colour, 2));
    p.drawLine(QPointF(9, 12), QPointF(15, 12));
    if (row.glyph == Glyph::AddSheet)
      p.drawLine(QPointF(12, 9), QPointF(12, 15));
    break;
  case Glyph::SwapSheet:
    Page(p, QRectF(1.5, 0.5, 10, 14));
    Arrow(p, QPointF(8, 10), QPointF(13, 10), colour);
    Arrow(p, QPointF(12, 14), QPointF(7, 14), colour);
    break;
  case Glyph::Folder:
  case Glyph::OpenFolder:
    FolderShape(p, colour.lighter(180), row.glyph == Glyph::OpenFolder);
    break;
  case Glyph::RecentFolder:
    FolderShape(p, colour.lighter(180), true);
    p.setPen(QPen(QColor::fromRgba(kBlue), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(8.5, 0.5, 7, 7));
    p.drawLine(QPointF(12, 4), QPointF(12, 2));
    p.drawLine(QPointF(12, 4), QPointF(14, 4));
    break;
  case Glyph::Disks:
    p.setPen(QPen(kInk, 1));
    p.setBrush(colour.lighter(130));
    p.drawRect(QRectF(4.5, 0.5, 11, 11));
    [[fallthrough]];
  case Glyph::Disk: {
    const QRectF r = row.glyph == Glyph::Disk ? QRectF(1.5, 1.5, 13, 13) : QRectF(0.5, 4.5, 11, 11);
    p.setPen(QPen(kInk, 1));
    p.setBrush(colour);
    p.drawRect(r);
    p.fillRect(QRectF(r.left() + 2.5, r.top() + 0.5, r.width() - 5, r.height() / 2 - 1), Qt::white);
    p.fillRect(QRectF(r.left() + 3.5, r.bottom() - 4, r.width() - 7, 3.5), kInk);
    break;
  }
  case Glyph::Printer:
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 0.5, 7, 6));
    p.setBrush(colour.lighter(150));
    p.drawRect(QRectF(0.5, 5.5, 15, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 9.5, 9, 6));
    break;
  case Glyph::Play:
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(14, 8), QPointF(3.5, 14.5)}));
    break;
  case Glyph::Stop:
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    break;
  case Glyph::Undo:
  case Glyph::Redo:
    CurvedArrow(p, colour, row.glyph == Glyph::Undo);
    break;
  case Glyph::Cut:
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(4, 1), QPointF(10, 11));
    p.drawLine(QPointF(12, 1), QPointF(6, 11));
    p.setPen(QPen(colour.darker(120), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 10.5, 4.5, 4.5));
    p.drawEllipse(QRectF(10, 10.5, 4.5, 4.5));
    break;
  case Glyph::Copy:
    Page(p, QRectF(0.5, 0.5, 9, 11));
    Page(p, QRectF(6.5, 4.5, 9, 11));
    p.fillRect(QRectF(8.5, 9, 5, 4), colour);
    break;
  case Glyph::Paste:
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(180, 130, 70));
    p.drawRect(QRectF(1.5, 2.5, 10, 13));
    p.setBrush(Qt::lightGray);
    p.drawRect(QRectF(4.5, 0.5, 4, 3));
    Page(p, QRectF(6.5, 6.5, 9, 9));
    p.fillRect(QRectF(8.5, 10, 5, 3), colour);
    break;
  case Glyph::Find:
    Magnifier(p, colour);
    break;
  case Glyph::Replace:
    Magnifier(p, colour);
    Arrow(p, QPointF(9, 2), QPointF(15, 2), QColor::fromRgba(kBlue));
    break;
  case Glyph::GoTo:
    p.setPen(QPen(QColor::fromRgba(kGrey), 1));
    for (int y = 2; y <= 14; y += 3)
      p.drawLine(QPointF(7, y + 0.5), QPointF(15, y + 0.5));
    Arrow(p, QPointF(0.5, 8.5), QPointF(5, 8.5), colour);
    break;
  case Glyph::Home:
    p.setPen(QPen(kInk, 1));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(8, 0.5), QPointF(15.5, 7.5), QPointF(0.5, 7.5)}));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 7.5, 11, 7));
    p.setBrush(colour.darker(130));
    p.drawRect(QRectF(6.5, 9.5, 3, 5));
    break;
  case Glyph::Info:
  case Glyph::Help:
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    Letter(p, QRectF(0, 0, 16, 16), row.glyph == Glyph::Info ? u'i' : u'?', Qt::white, 12);
    break;
  case Glyph::Windows:
    Window(p, QRectF(0.5, 0.5, 11, 9), colour);
    Window(p, QRectF(4.5, 5.5, 11, 10), colour);
    break;
  case Glyph::SplitHorizontal:
  case Glyph::SplitVertical:
    Window(p, QRectF(0.5, 1.5, 15, 13), colour);
    p.setPen(QPen(colour, 1));
    if (row.glyph == Glyph::SplitVertical)
      p.drawLine(QPointF(8, 4), QPointF(8, 14));
    else
      p.drawLine(QPointF(1, 9.5), QPointF(15, 9.5));
    break;
  case Glyph::ArrowLeft:
  case Glyph::ArrowRight: {
    Window(p, QRectF(0.5, 1.5, 15, 13), QColor::fromRgba(kGrey));
    const bool right = row.glyph == Glyph::ArrowRight;
    Arrow(p, QPointF(right ? 3 : 13, 9.5), QPointF(right ? 11 : 5, 9.5), colour);
    break;
  }
  case Glyph::Cross:
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 3), QPointF(13, 13));
    p.drawLine(QPointF(13, 3), QPointF(3, 13));
    break;
  case Glyph::Globe:
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(colour.lighter(160));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4.5, 0.5, 7, 15));
    p.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
    break;
  case Glyph::Book:
    p.setPen(QPen(kInk, 1));
    p.setBrush(colour);
    p.drawRect(QRectF(2.5, 0.5, 11, 15));
    p.fillRect(QRectF(5, 3, 6, 3), Qt::white);
    break;
  case Glyph::Pencil:
    Page(p, QRectF(0.5, 0.5, 10, 14));
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(6, 14), QPointF(15, 5));
    break;
  case Glyph::Robot:
    RobotHead(p, colour, QRectF(1.5, 3.5, 13, 11));
    break;
  case Glyph::RunRobot:
    RobotHead(p, QColor::fromRgba(kGrey), QRectF(0.5, 3.5, 10, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(9, 7), QPointF(16, 11.5), QPointF(9, 16)}));
    break;
  case Glyph::Application:
    Window(p, QRectF(0.5, 1.5, 15, 13), colour);
    p.fillRect(QRectF(3, 7, 4, 5), colour.lighter(140));
    break;
  case Glyph::Badge:
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    Letter(p, QRectF(0, 0, 16, 16), row.letter, Qt::white, 11);
    break;
  }
}

QIcon Painted(const ImageRow& row) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  Draw(painter, row);
  painter.end();
  return QIcon(pixmap);
}

// Drawn at each request: a few microseconds, and no icons outlive the application.
template <std::size_t N>
QIcon Lookup(const ImageRow (&table)[N], int id) {
  for (const ImageRow& row : table)
    if (row.id == id)
      return Painted(row);
  return {};
}

} // namespace

QIcon CommandImage(int command) { return Lookup(kCommandImages, command); }
QIcon ResourceIcon(int resource) { return Lookup(kResourceIcons, resource); }
QIcon ResourceIcon(IconResource resource) { return ResourceIcon(static_cast<int>(resource)); }

std::span<const int> CommandsWithImages() {
  static const auto ids = [] {
    std::array<int, std::size(kCommandImages)> result{};
    for (std::size_t i = 0; i < result.size(); ++i)
      result[i] = kCommandImages[i].id;
    return result;
  }();
  return ids;
}

} // namespace zop
