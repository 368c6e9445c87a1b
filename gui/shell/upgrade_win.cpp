/*
 * Lets the user pick a port kind and number in a modal window and hands both back to the caller. A
 * table of port kinds supplies the buttons, labels, number bases, ranges and messages, and the
 * radio buttons themselves hold the current choice, which is looked up afresh whenever it is
 * needed. Update ends the window only with a number in range; Cancel ends it with null.
 */
#include "gui/shell/upgrade_win.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "gui/shell/appframe.h"
#include "gui/shell/portsel_win.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr size_t kBrowseDigits = 17;  // of the field, behind "0x", for the PCI card selection
constexpr size_t kSlotPrefix = 2;     // the "0x" of a chosen slot text

// clang-format off
constexpr UpdatePorts kShared = {
    {{"RButRS232",    "RS232",    "COM: ",     16, 1, 4,  "Invalid Portnumber.\nValid COM values are between 1 and 4"},
     {"RButParallel", "PARALLEL", "LPT: ",     16, 1, 2,  "Invalid Portnumber.\nValid LPT values are 1 and 2"},
     {"RButFHIF",     "FHIF",     "Card No: ", 16, 0, 4,  "Invalid Portnumber.\nValid card numbers are between 0 and 4"},
     {"RButPCI",      "PCI",      "Bios No: ", 16, 0, -1, "Invalid Bios No.\nValid values start from 0\\h"}},
    0, 1, nullptr};
// clang-format on

}  // namespace

long PortNumberOf(const std::string& text, int base) {
  const char* start = text.c_str();
  char* end = nullptr;
  // strtol sets errno only on failure, so a stale ERANGE from an earlier call would otherwise
  // refuse a good number.
  errno = 0;
  const long value = std::strtol(start, &end, base);
  // An end still at the start means no digits were read, as for "" or "zz"; that is kept apart
  // from a typed 0, which is valid for some kinds.
  if (end == start || value < 0 || value > INT_MAX || errno == ERANGE) return -1;
  return value;
}

const UpdatePorts& UpgradeWinUpdate::SharedPorts() { return kShared; }

// Update returns the window itself and Cancel null, which becomes 1 or 0. Kind and number are
// written in both cases, so after 0 the number may be out of range or -1.
int UpgradeWinUpdate::Run(const UpdatePorts& ports, std::string* kind, long* number) {
  auto* w = new UpgradeWinUpdate(ports);
  w->Init();
  AppFrame::PlaceWin(w);
  const int result = w->ModalProcess() != nullptr;
  *kind = w->PortName();
  *number = w->PortNumber();
  // Only now, since the kind and number above are read from the window's widgets.
  w->Terminate();
  return result;
}

// The port table is kept by reference and must outlive the window.
UpgradeWinUpdate::UpgradeWinUpdate(const UpdatePorts& ports)
    : NDWin("upgrade", "WinUpdate", nullptr),
      ports_(ports),
      number_(static_cast<NDSTEd*>(GetNamedWgt("STEdPortNum"))) {
  SetWgtNfyHandler(this, NDNfy::Init, &UpgradeWinUpdate::OnInit);
  SetWgtNfyHandler(GetNamedWgt("PButUpdate"), NDNfy::Pressed, &UpgradeWinUpdate::OnUpdate);
  SetWgtNfyHandler(GetNamedWgt("PButBrowse"), NDNfy::Pressed, &UpgradeWinUpdate::OnBrowse);
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  for (const UpdatePort& p : ports_.ports)
    SetWgtNfyHandler(GetNamedWgt(p.button), NDNfy::Pressed,
                     [this](NDWgt*, NDEvent*) { ShowPortLabel(); });
}

void UpgradeWinUpdate::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  const UpdatePort& initial = ports_.ports[ports_.initial];
  static_cast<NDButton*>(GetNamedWgt(initial.button))->SetValue(true);
  number_->SetText(std::to_string(ports_.initialNumber));
  number_->SetSelection(0, int(number_->QueryText().size()));
  number_->SetFocus();
  if (ports_.initialHelp) number_->SetHelpStr(ports_.initialHelp);
  ShowPortLabel();
  if (!TheFrame->hiddenFeatures)
    for (const UpdatePort& p : ports_.ports)
      if (&p != &initial) GetNamedWgt(p.button)->SetEnabled(false);
}

// Returns a reference into the table, not a copy; ShowPortLabel compares its address.
const UpdatePort& UpgradeWinUpdate::Selected() const {
  for (const UpdatePort& p : ports_.ports)
    if (static_cast<NDButton*>(GetNamedWgt(p.button))->QueryValue()) return p;
  return ports_.ports[0];
}

std::string UpgradeWinUpdate::PortName() const { return Selected().kind; }

long UpgradeWinUpdate::PortNumber() const {
  return PortNumberOf(number_->QueryText(), Selected().base);
}

void UpgradeWinUpdate::ShowPortLabel() {
  const UpdatePort& port = Selected();
  // PCI is recognised by its position, so it must stay the fourth entry of every port table.
  const bool pci = &port == &ports_.ports[3];
  GetNamedWgt("TAreaPortNum")->SetText(port.label);
  GetNamedWgt("TAreaHex")->SetVisible(pci);
  GetNamedWgt("PButBrowse")->SetVisible(pci);
}

void UpgradeWinUpdate::OnUpdate(NDWgt*, NDEvent*) {
  const UpdatePort& port = Selected();
  const long n = PortNumber();
  // A negative max means no upper limit: PCI 1F gives 31 and passes, while COM 10 gives 16, above
  // 4, and is refused. An unreadable field gives -1, which fails as long as min is not negative.
  if (n >= port.min && (port.max < 0 || n <= port.max)) return ModalReturn(this);
  number_->SetFocus();
  number_->SetSelection(0, int(number_->QueryText().size()));
  ShowMessage(port.invalid, "OK");
  AppFrame::SetCursorAll(false);
}

// The selection works with "0x" texts while the field holds bare digits: 1F goes in as "0x1F", and
// a chosen "0x2" comes back as 2. With no slot chosen the field stays as it was.
void UpgradeWinUpdate::OnBrowse(NDWgt*, NDEvent*) {
  const std::string initial = "0x" + number_->QueryText().substr(0, kBrowseDigits);
  const char* slot = PortselWinPortSel::Open(initial.c_str());
  if (slot && std::strlen(slot) >= kSlotPrefix) number_->SetText(slot + kSlotPrefix);
}
