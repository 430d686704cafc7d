#include "editor/shell/CommandTable.h"

namespace zop {
namespace {

constexpr MenuEntry P{MenuEntryKind::Popup, 0};
constexpr MenuEntry S{MenuEntryKind::Separator, 0};
constexpr MenuEntry E{MenuEntryKind::End, 0};
constexpr MenuEntry I(int command) { return {MenuEntryKind::Item, command}; }

constexpr MenuEntry kMenu[] = {
    // &Projekt
    P, I(32887), I(32886), S, I(32888), I(32889), P, I(57616), E, S, I(57665), E,
    // &Datei
    P,
    P, I(33301), I(33302), I(33303), I(33304), I(33305), I(33306), E,
    P, I(33320), I(33321), I(33322), I(33323), I(33324), I(33325), E,
    I(57602), I(32895), S, I(57603), I(57604), I(32892), S, I(57607), I(57609), I(57606),
    E,
    // &Bearbeiten
    P, I(57643), I(57644), S, I(57635), I(57634), I(57637), I(32951), S, I(57642), S,
    I(57636), I(57641), I(33019), S, I(107), E,
    // &Ansicht
    P,
    P, I(32422), I(32423), I(32424), I(32426), I(32427), E,
    P, I(32401), I(32402), I(32403), S, I(32404), S, I(32406), I(32405), S, I(32407),
    I(32408), I(32411), S, I(59392), I(59393), E,
    P, I(32988), I(32989), I(32990), E,
    E,
    // Software-&Roboter
    P, I(32984), I(32975), E,
    // Ein&stellungen
    P, P, I(33392), I(33393), E, E,
    // &Hilfe
    P, I(33039), I(32981), I(33042), S, I(32982), I(32983), S, I(32896), I(57664), E,
};

constexpr int kToolBar[] = {
    32886, 32888, 32890, kToolBarSeparator, 57603, 32892, kToolBarSeparator, 57607,
    kToolBarSeparator, 32984, 32975, kToolBarSeparator, 57643, 57644, kToolBarSeparator,
    57635, 57634, 57637, kToolBarSeparator, 57636, 57641, 33019, kToolBarSeparator, 32896,
    kToolBarSeparator, 57664,
};

constexpr Accelerator kAccelerators[] = {
    {57642, u"Ctrl+A"}, {57634, u"Ctrl+C"}, {57634, u"Ctrl+Ins"}, {57635, u"Ctrl+X"},
    {57637, u"Ctrl+V"}, {57637, u"Shift+Ins"}, {57643, u"Ctrl+Z"}, {57643, u"Alt+Backspace"},
    {57644, u"Ctrl+Y"}, {57636, u"Ctrl+F"}, {57641, u"Ctrl+H"}, {57607, u"Ctrl+P"},
    {57603, u"Ctrl+S"}, {32951, u"Del"}, {33039, u"F1"}, {32984, u"F5"},
};

} // namespace

std::span<const MenuEntry> MainMenuEntries() { return kMenu; }
std::span<const int> MainToolBarSlots() { return kToolBar; }
std::span<const Accelerator> MainAccelerators() { return kAccelerators; }

} // namespace zop
