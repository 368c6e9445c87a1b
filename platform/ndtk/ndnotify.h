// Notify codes. A code means something only together with the kind of widget it is bound on:
// 170/171 are show/terminate on a window but horizontal/vertical scroll on a scrolled area, and
// 150 is a press on a button but a value change on a scroll bar or slider.
#pragma once

namespace NDNfy {
constexpr int Init = 0;
constexpr int MouseDown = 104;
constexpr int MouseUp = 105;
constexpr int Key = 108;
constexpr int Redraw = 109;
constexpr int Resize = 111;
constexpr int FocusLost = 115;
constexpr int Alarm = 119;
constexpr int Recalc = 120;
constexpr int LBoxInit = 139;
constexpr int Pressed = 150;       // buttons
constexpr int ValueChanged = 150;  // scroll bars, sliders
constexpr int WinShow = 170;
constexpr int WinTerminate = 171;
constexpr int SAreaHScroll = 170;
constexpr int SAreaVScroll = 171;
constexpr int Choice = 172;  // combo box element chosen, notebook page activated
constexpr int ElementString = 175;
constexpr int NewString = 179;
constexpr int MenuChoice = 194;
constexpr int CellDelete = 211;
constexpr int DrawCell = 212;
constexpr int CellClick = 215;
constexpr int CellHighlight = 216;
constexpr int CellReplace = 220;
constexpr int StartEdit = 221;
constexpr int CellString = 223;
}  // namespace NDNfy

// Key codes of NDEvent::KbUserGetKey for keys that are not plain characters; 0 for others.
namespace NDKey {
constexpr int Insert = 1;
constexpr int Break = 3;  // Escape, and Ctrl+C
constexpr int Backspace = 4;
constexpr int Delete = 5;
constexpr int Tab = 7;
constexpr int Enter = 8;
constexpr int Home = 20;
constexpr int Up = 21;
constexpr int Down = 22;
constexpr int Left = 23;
constexpr int Right = 24;
constexpr int PageDown = 25;
constexpr int PageUp = 26;
constexpr int CtrlHome = 27;
constexpr int End = 28;
constexpr int Help = 51;        // F1
constexpr int HelpAuthor = 62;  // Shift+F1
constexpr int CtrlPageUp = 63;  // page keys of notebooks; grids swallow them
constexpr int CtrlPageDown = 64;
constexpr int ShiftBit = 8;  // bit of NDEvent::KbUserGetModifiers
}  // namespace NDKey
