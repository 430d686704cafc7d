// zopEdit's fixed texts and tables, shared by its windows and documents. They never change
// while the program runs.
#pragma once

#include "editor/shell/NodeKind.h"
#include "foundation/MessageRecord.h" // the record markers and the two empty-file placeholders

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zop {

// A colour as zopEdit stores it in its format settings: 0x00BBGGRR.
using COLORREF = std::uint32_t;

constexpr COLORREF Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return COLORREF{red} | COLORREF{green} << 8 | COLORREF{blue} << 16;
}

// One colour category of the syntax colouring.
struct CATEGORYENTRY {
  std::u16string_view name;
  COLORREF textColour = 0;
  COLORREF backgroundColour = 0;
};

// The categories before any format settings are saved, by their fixed index: 0 "Text" to
// 7 "Error".
inline constexpr std::array<CATEGORYENTRY, 8> DefaultCategoryTable{{
    {u"Text", Rgb(0, 0, 0), Rgb(255, 255, 255)},
    {u"Keyword", Rgb(0, 0, 255), Rgb(255, 255, 255)},
    {u"Constant", Rgb(128, 128, 128), Rgb(255, 255, 255)},
    {u"String", Rgb(240, 112, 0), Rgb(255, 255, 255)},
    {u"Number", Rgb(255, 0, 255), Rgb(255, 255, 255)},
    {u"Comment", Rgb(0, 128, 0), Rgb(255, 255, 255)},
    {u"Selection", Rgb(255, 255, 255), Rgb(128, 128, 128)},
    {u"Error", Rgb(255, 255, 255), Rgb(255, 0, 0)},
}};

// The name every zopEdit process knows the others by: the instance bus's socket names
// and the single-instance lock.
inline constexpr char16_t kInstanceName[] = u"D8D54400-D20E-4188-8881-AA6C9E2D67E2";
// The window that carries an instance's project path.
inline constexpr char16_t kProjectPathWindowName[] = u"29C7F406-A435-496E-B01A-A743C992DD0C";
// The key that marks a main window as zopEdit's, the same in every process.
inline constexpr char16_t kInstanceKey[] = u"6B1F3C2E-8A47-4D15-9E0B-52C4D7A1F936";

// The format settings' key below "Settings" and the value that holds them.
inline constexpr char16_t kFormatSettingsKey[] = u"Editor";
inline constexpr char16_t kFormatSettingsValue[] = u"Format";

// A folder view's pseudo path is this prefix and the kind's name; a frame of a folder
// view reports the prefix alone as its document name.
inline constexpr char16_t FolderDocumentStateName[] = u"mslocal://9C990F62-37F8-4247-8B99-B446AFB9E686-";

// The argument list's column titles, with and without arguments (the blanks belong).
inline constexpr char16_t kArgumentColumnTitle[] = u"  Argument  ";
inline constexpr char16_t kValueColumnTitle[] = u" Value  ";
inline constexpr char16_t kNoArgumentColumnTitle[] = u"No Argument ";
inline constexpr char16_t kNoValueColumnTitle[] = u"No Value";

// The block comment of the syntax colouring.
inline constexpr char16_t kBeginCommentMarker[] = u"$BEGINCOMMENT$";
inline constexpr char16_t kEndCommentMarker[] = u"$ENDCOMMENT$";

// An id and its text; a table ends with an empty text.
struct NAMEDENTRY {
  int id = 0;
  std::u16string_view text;
};

// The element names of a robot file.
inline constexpr std::array<NAMEDENTRY, 5> RoboElementTable{{
    {0, u"zopRobo"},
    {1, u"main"},
    {2, u"config"},
    {3, u"argument"},
    {4, u""},
}};

// The kinds of an RTF group at the commands it holds; the texts are labels only.
inline constexpr std::array<NAMEDENTRY, 8> RtfTokenKindTable{{
    {0, u"token_command_begin"},
    {1, u"token_command_end"},
    {2, u"token_command_begin_end"},
    {3, u"token_command_end_begin"},
    {4, u"token_command"},
    {5, u"token_command_none"},
    {0, u""},
    {0, u""},
}};

// The skeleton file a new document of a kind is made from, in "Templates" beside zopEdit.
struct TEMPLATEFILEENTRY {
  NodeKind kind = NodeKind::None;
  std::u16string_view fileName;
};

// Ends with kind None.
inline constexpr std::array<TEMPLATEFILEENTRY, 6> TemplateFileTable{{
    {NodeKind::Project, u"Empty.zopEdit"},
    {NodeKind::Main, u"Empty.zop"},
    {NodeKind::Script, u"Empty_macro.zsc"},
    {NodeKind::Type, u"Empty_type.zdt"},
    {NodeKind::Pattern, u"x.Empty_pattern.txt.zpt"},
    {NodeKind::None, u""},
}};

// The skeleton file of kind; "" for a kind without one (INPUT, OUTPUT, ...) and for None.
std::u16string SkeletonFileName(NodeKind kind);

// The background of the value editor's edit control.
inline constexpr COLORREF kValueEditBrushColour = Rgb(255, 100, 100);

} // namespace zop
