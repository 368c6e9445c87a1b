// The document/view layer of the validation GUI and the performance monitor, over Qt Widgets.
// Programs include this header.
//
// Conventions
// - Resources are described in code and registered before the first window, in one resource
//   file of the program (AfxResources in afxres.h): dialog and form templates, menus,
//   accelerators, toolbars, the string table, bitmaps and icons, all by the ids the program's
//   texts give. A template is written like a resource script: each control with its kind, id,
//   text and rectangle in dialog units (x in quarters of the average character width, y in
//   eighths of the line height of the desktop's font), so templates scale with the font:
//     AfxResources::AddDialog({147, "QSM Options", 260, 180, "MS Sans Serif", 0, 0, {
//         {AfxCtl::Text, 1060, "Update Interval (ms):", 10, 12, 80, 8},
//         {AfxCtl::Edit, 1038, "", 95, 10, 50, 12, ES_NUMBER},
//         {AfxCtl::PushButton, IDOK, "&OK", 150, 160, 50, 14, BS_DEFPUSHBUTTON}}});
//   A static text with a '&' is the mnemonic of the next control that takes the focus; a radio
//   group runs from a radio button with WS_GROUP to the next control that is no radio button;
//   group boxes stay behind the controls they frame; a combo box's height is that of its list.
//   A placeholder that a program fills by code (a grid) is a hidden static text.
// - A dialog class derives from CDialog(template id, parent): it attaches its control objects
//   and exchanges its members in DoDataExchange (DDX_Control, DDX_Text, DDX_Check, DDX_Radio,
//   DDV_MinMaxInt, DDV_MinMaxUInt), sets up the rest in OnInitDialog, and binds the
//   notifications of its controls in its constructor: BindNotify(1040, BN_CLICKED,
//   &COptionsDlg::OnBrowse). The buttons IDOK and IDCANCEL run OnOK and OnCancel; Escape and
//   the close box run OnClose, which is OnCancel. A form (CFormView) is a view made of a
//   template and works the same way; pages of a property sheet are CPropertyPage.
// - Window messages are virtual handlers of CWnd (OnCreate, OnSize, OnGetMinMaxInfo, OnTimer,
//   OnPaint, OnEraseBkgnd, OnHelpInfo, OnContextMenu, OnRButtonDown, OnMouseMove, OnSetFocus,
//   OnKillFocus, OnShowWindow, OnClose, OnDestroy, PostNcDestroy); painting draws on the CDC
//   the handler gets (OnPaint of windows, OnDraw of views). A control class sees its own
//   notifications first with BindReflect; CEdit subclasses filter typed characters in OnChar
//   and watch the program's texts in OnSetText and OnSetModify.
// - Commands have ids. BindCommand and BindUpdate on any command target (application,
//   document, view, frame, dialog); a frame offers a command to its active view, the view's
//   document, itself and the application, in that order (a program's frame may override
//   OnCmdMsg to ask more targets first). Update handlers set enabled, checked, radio and text;
//   a command without one is enabled exactly when some target handles it. Menus, toolbar
//   buttons and status panes show these states; a disabled command does not run. Button
//   clicks that no BindNotify takes go on as the command of the button's id.
// - Views and forms are created by the framework from RuntimeClass<T>() (a default
//   constructor is needed), are found with dynamic_cast, and delete themselves when their
//   window is destroyed, as frames do. Dialogs and documents belong to whoever made them; the
//   document template owns its document, the application its templates.
// - Texts are std::string in UTF-8; item data of lists, trees, combos and grid cells is
//   uintptr_t; colours are COLORREF (0x00BBGGRR) made with RGB(r, g, b).
// - Timers (CWnd::SetTimer, afxtimers.h), everything else that waits and calendar time (CTime)
//   run on platform/hostclock, so tests run them virtually.
// - The profile store stands in for the registry: SetRegistryKey("Marvole") with the
//   application name "T4463 Ratemon" keeps the values in "~/.config/Marvole/T4463 Ratemon.ini"
//   (see afxprofile.h); values are written at once.
// - Help targets name compiled help files as the programs do; our help is HTML pages beside
//   them (afxhelp.h). F1 asks the window with the focus and then its parents (OnHelpInfo);
//   Shift+F1 (ID_CONTEXT_HELP) asks the window under the next click (OnHelpHitTest).
// - What the original platform did that has no counterpart here, and that programs leave
//   out: OLE and 3-D control initialisation, the shell's file types and DDE, accepting files
//   dropped from the shell, loading the rich-edit library, rebar bands and toolbar docking (a
//   Qt toolbar has its own grip and can be moved), the caret of read-only edits (they show
//   none), the keyboard-lock indicators of the status bar (they stay blank), and windows on a
//   second user-interface thread: Qt windows live on the GUI thread, so a progress window that
//   must answer during long work there calls AfxPumpMessages.
// - Tests drive programs through afxtest.h.
#pragma once

#include "platform/afx/afxapp.h"
#include "platform/afx/afxbase.h"
#include "platform/afx/afxcmd.h"
#include "platform/afx/afxctrl.h"
#include "platform/afx/afxdc.h"
#include "platform/afx/afxdlg.h"
#include "platform/afx/afxdoc.h"
#include "platform/afx/afxframe.h"
#include "platform/afx/afxgrid.h"
#include "platform/afx/afxhelp.h"
#include "platform/afx/afxlist.h"
#include "platform/afx/afxmenu.h"
#include "platform/afx/afxres.h"
#include "platform/afx/afxsvc.h"
#include "platform/afx/afxtime.h"
#include "platform/afx/afxtimers.h"
#include "platform/afx/afxwnd.h"
