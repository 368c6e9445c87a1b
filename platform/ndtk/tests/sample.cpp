/*
 * Registers the arrow class and connects SampleWin to its events. The constructor binds handlers
 * to the window and to widgets looked up by name; apart from the arrow drawing, each handler adds
 * a line to the log that the tests compare. OnRun and OnCancel share the cancelled flag, which
 * ends a nested event loop.
 */
#include "platform/ndtk/tests/sample.h"

#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndrclas.h"

void RegisterTestArrow() {
  NDRClas::CPlusRegister("Arrow", [](const NDWgtInit& init) { return new TestArrow(init); },
                         {{"Direction", NDRClas::AttrType::Text},
                          {"Point", NDRClas::AttrType::Text},
                          {"Thick", NDRClas::AttrType::Short}});
}

SampleWin::SampleWin() : NDWin("sample", "Win", NULL) {
  SetWgtNfyHandler(this, NDNfy::Init, &SampleWin::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinShow, &SampleWin::OnShow);
  // GetNamedWgt answers null for a name the layout lacks, so the layout must keep PButRun,
  // PButCancel and ArrowA.
  SetWgtNfyHandler(GetNamedWgt("PButRun"), NDNfy::Pressed, &SampleWin::OnRun);
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed, &SampleWin::OnCancel);
  SetWgtNfyHandler(this, NDNfy::Alarm, &SampleWin::OnAlarm);
  SetWgtNfyHandler(this, NDNfy::Key, &SampleWin::OnKey);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &SampleWin::OnMenu);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &SampleWin::OnTerminate);
  SetWgtNfyHandler(GetNamedWgt("ArrowA"), NDNfy::Redraw, &SampleWin::OnArrowDraw);
}

void SampleWin::OnRun(NDWgt*, NDEvent*) {
  log.push_back("run");
  StartAlarm(4, 2000);
  // The loop ends only when OnCancel, called from within ProcessPending, sets the flag. Nothing
  // resets the flag, so a later run does not wait.
  if (!pumpOnRun) return;
  while (!cancelled) NDEvent::ProcessPending();
  log.push_back("run saw cancel");
}

void SampleWin::OnCancel(NDWgt*, NDEvent*) {
  log.push_back("cancel");
  cancelled = true;
}

void SampleWin::OnAlarm(NDWgt*, NDEvent* ev) {
  log.push_back("alarm " + std::to_string(ev->AlarmGetData()));
}

void SampleWin::OnKey(NDWgt*, NDEvent* ev) {
  log.push_back("key " + std::to_string(int(ev->KbUserGetAsciiChar())) + " " +
                std::to_string(ev->KbUserGetKey()));
  if (ev->KbUserGetAsciiChar() == 'x') ev->MarkHandled();
}

void SampleWin::OnMenu(NDWgt*, NDEvent*) {
  log.push_back("menu " + std::to_string(QueryMBar()->ChosenGetId()));
}

void SampleWin::OnTerminate(NDWgt* w, NDEvent* ev) {
  log.push_back("terminate");
  // The default handling does the closing; without this call the window would stay open.
  DefNfy(w, NDNfy::WinTerminate, ev);
}

// The NE double arrow: a thick line between two filled heads.
void SampleWin::OnArrowDraw(NDWgt* w, NDEvent*) {
  const NDExt e = w->QueryExt();
  w->SetPen(w->QueryAttr("Thick") == "2" ? NDPen::DoubleSolid : NDPen::Solid);
  w->SetFgColor(NDColor::Id(0));
  // Runs from lower left to upper right, stopping 9 short of the corners so that its ends lie
  // under the heads. At 40 by 40 it goes from (9, 31) to (31, 9).
  w->DrawLine(9, e.h - 9, e.w - 9, 9);
  w->DrawPolygon({{e.w - 13, 6}, {e.w, 0}, {e.w - 6, 13}}, 3);
  w->DrawPolygon({{13, e.h - 6}, {0, e.h}, {6, e.h - 13}}, 3);
}
