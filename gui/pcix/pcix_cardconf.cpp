#include "gui/pcix/pcix_cardconf.h"

#include <strings.h>

#include <QGroupBox>
#include <cstdio>
#include <cstdlib>

#include "gui/shell/appframe.h"
#include "gui/shell/cardtype_match.h"
#include "gui/shell/portscan_win.h"
#include "gui/shell/portsel_win.h"
#include "gui/shell/qrmhelp.h"
#include "platform/cardapix/cardapix.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr int kMenuHelp = 111, kMenuAbout = 112;
constexpr int kComPorts = 32;
constexpr int kUsbPorts = 256;
constexpr const char* kUnknown = "Unknown";
constexpr const char* kFoundLabels[] = {"", " Currently Connected Testcard ",
                                        " Testcard Found On Port ", " User Selected Testcard ",
                                        " No Testcard Found On Port "};

// The radio button, the port setting's text and the choice list of each kind, in the order in
// which the window tests its buttons.
// clang-format off
constexpr struct {
  int kind;
  const char* radio;
  const char* port;
} kKinds[] = {
    {CardconfWinCardConfig::kPCI,     "RButPCI",        "PCI"},
    {CardconfWinCardConfig::kRS232,   "RButRS232",      "RS232"},
    {CardconfWinCardConfig::kUSB,     "RButCentronics", "USB"},
    {CardconfWinCardConfig::kOffline, "RButOffline",    "OFFLINE"},
    {CardconfWinCardConfig::kFHIF,    "RButFHIF",       "FHIF"},
};
// The kinds a stored port setting names; any other text is a USB port.
constexpr struct {
  const char* port;
  int kind;
} kStoredPorts[] = {
    {"PCI", CardconfWinCardConfig::kPCI},           {"PARALLEL", CardconfWinCardConfig::kParallel},
    {"FHIF", CardconfWinCardConfig::kFHIF},         {"RS232", CardconfWinCardConfig::kRS232},
    {"OFFLINE", CardconfWinCardConfig::kOffline},
};
constexpr struct {
  const char* widget;
  const char* text;
} kToolTips[] = {
    {"PanelConnection", "Sets up your connection to the testcard."},
    {"RButPCI",         "If checked, your communication with the testcard is through PCI-X bus.\nYour testcard must be plugged into the host machine"},
    {"FTEdBiosNr",      "Enter a 32 Bit hex number or use the Browse button"},
    {"RButRS232",       "If checked, your communication with the testcard is through a RS232 cable.\nYou control your testcard remotely."},
    {"RButCentronics",  "If checked, your communication with the testcard is through a USB cable.\nYou control your testcard remotely.\nConnection to T4475 cards start at index 128."},
    {"RButFHIF",        "If checked, your communication with the testcard is through a Fast Host Interface card.\nYou control your testcard remotely."},
    {"PButBrowse",      "Browses a PCI-X selection list for selecting a unique BIOS-number"},
    {"PButScanPorts",   "Show all available Vorn cards on all ports.\nPorts already opened exclusively (i.e. current connection) will not be shown"},
    {"PButPing",        "Tries to ping the currently selected port.\nOn success, card LEDs will flash."},
    {"CBoxCardType",    "In Offline/Demo mode you can select any Testcard"},
    {"TAreaHW",         "Switch to Demo/Offline mode in order to select any Testcard"},
};
// clang-format on

std::string Ini(const char* key) {
  TheFrame->Send(0, "GetIniProp(property=\"%s\")", key);
  return CmdAnswer ? CmdAnswer : "";
}

void SetIni(const char* key, const std::string& value) {
  TheFrame->Send(0, "SetIniProp(property=\"%s\",value=\"%s\")", key, value);
}

// A list index from a host setting: an error is shown, an empty answer gives none.
std::optional<int> IniIndex(const char* key) {
  TheFrame->Send(0, "GetIniProp(property=\"%s\")", key);
  if (CmdError) {
    TheFrame->ShowInfo(CmdError);
    return std::nullopt;
  }
  if (!CmdAnswer || !*CmdAnswer) return std::nullopt;
  return int(std::strtol(CmdAnswer, nullptr, 10));
}

std::string Hex4(uint32_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04lx", (unsigned long)value);
  return buf;
}

}  // namespace

std::optional<uint32_t> CardconfWinCardConfig::BiosNumber(const std::string& text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str(), &end, 16);
  if (*end || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return std::nullopt;
  return uint32_t(v);
}

CardconfWinCardConfig::CardconfWinCardConfig()
    : NDWin("cardconf", "WinCardConfig", nullptr),
      bios_(static_cast<NDSTEd*>(GetNamedWgt("FTEdBiosNr"))),
      com_(static_cast<NDCBox*>(GetNamedWgt("CBoxRS232"))),
      baud_(static_cast<NDCBox*>(GetNamedWgt("CBoxBaudRate"))),
      usb_(static_cast<NDCBox*>(GetNamedWgt("CBoxCentronics"))),
      fhif_(static_cast<NDCBox*>(GetNamedWgt("CBoxFHIF"))),
      cardType_(static_cast<NDCBox*>(GetNamedWgt("CBoxCardType"))) {
  SetWgtNfyHandler(this, NDNfy::Init, &CardconfWinCardConfig::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &CardconfWinCardConfig::OnMenu);
  for (const auto& k : kKinds)
    SetWgtNfyHandler(GetNamedWgt(k.radio), NDNfy::Pressed,
                     [this, kind = k.kind](NDWgt*, NDEvent*) { HandleRadio(kind); });
  // A choice in a port list, and a click into a port field, are a choice of its port.
  const struct {
    NDWgt* list;
    int kind;
  } lists[] = {{com_, kRS232}, {usb_, kUSB}, {fhif_, kFHIF}};
  for (const auto& l : lists)
    SetWgtNfyHandler(l.list, NDNfy::Choice, [this, kind = l.kind](NDWgt*, NDEvent*) {
      if (initialised_) HandleRadio(kind);
    });
  const struct {
    NDWgt* field;
    int kind;
  } fields[] = {{com_, kRS232}, {baud_, kRS232}, {usb_, kUSB}, {fhif_, kFHIF}, {bios_, kPCI}};
  for (const auto& f : fields)
    SetWgtNfyHandler(f.field, NDNfy::MouseDown, [this, f](NDWgt* w, NDEvent* ev) {
      if (SelectedKind() != f.kind) HandleRadio(f.kind);
      DefNfy(w, NDNfy::MouseDown, ev);
      if (w == bios_) {
        bios_->SetFocus();
        bios_->SetSelection(0, int(bios_->QueryText().size()));
      }
    });
  SetWgtNfyHandler(GetNamedWgt("PButBrowse"), NDNfy::Pressed, &CardconfWinCardConfig::OnBrowse);
  SetWgtNfyHandler(GetNamedWgt("PButScanPorts"), NDNfy::Pressed,
                   &CardconfWinCardConfig::OnScanPorts);
  SetWgtNfyHandler(GetNamedWgt("PButPing"), NDNfy::Pressed, &CardconfWinCardConfig::OnPing);
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    Apply();
    ModalReturn(reinterpret_cast<void*>(1));
  });
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
}

int CardconfWinCardConfig::Open() {
  auto* w = new CardconfWinCardConfig;
  AppFrame::PlaceWin(w);
  w->Show();
  const int result = w->ModalProcess() ? 1 : 0;
  w->Terminate();
  if (result) TheFrame->ResetNewHardware();
  return result;
}

NDButton* CardconfWinCardConfig::Radio(int kind) const {
  for (const auto& k : kKinds)
    if (k.kind == kind) return static_cast<NDButton*>(GetNamedWgt(k.radio));
  return nullptr;
}

int CardconfWinCardConfig::SelectedKind() const {
  for (const auto& k : kKinds)
    if (static_cast<NDButton*>(GetNamedWgt(k.radio))->QueryValue()) return k.kind;
  return -1;
}

CardconfWinCardConfig::Port CardconfWinCardConfig::ProposedPort() const {
  switch (SelectedKind()) {
    case kPCI:
      return {kPCI, uint32_t(std::strtoul(bios_->QueryText().c_str(), nullptr, 16)), {}};
    case kRS232:
      return {kRS232, uint32_t(com_->QueryCurrentId()), {}};
    case kUSB:
      return {kUSB, uint32_t(usb_->QueryCurrentId()), {}};
    case kFHIF:
      return {kFHIF, uint32_t(fhif_->QueryCurrentId()), {}};
    default:
      return {kOffline, 0, {}};
  }
}

uint32_t CardconfWinCardConfig::ReadPortNumbers(int kind) {
  const std::string number = Ini("TestcardConfig.HostIF.PortNumber");
  const uint32_t pci = uint32_t(std::strtoul(number.c_str(), nullptr, 16));
  bios_->SetText(Hex4(pci));
  const int com = IniIndex("TestcardConfig.HostIF.Com").value_or(1);
  com_->SetCurrentId(com >= 1 && com <= kComPorts ? com : 1);
  const int usb = IniIndex("TestcardConfig.HostIF.USB").value_or(0);
  usb_->SetCurrentId(usb >= 0 && usb < kUsbPorts ? usb : 0);
  const int fhif = IniIndex("TestcardConfig.HostIF.FHIF").value_or(0);
  fhif_->SetCurrentId(fhif >= 0 && fhif < fhif_->QueryElementCount() ? fhif : 0);
  switch (kind) {
    case kUSB:
      return uint32_t(usb_->QueryCurrentId());
    case kRS232:
      return uint32_t(com_->QueryCurrentId());
    case kPCI:
      return pci;
    case kFHIF:
      return uint32_t(fhif_->QueryCurrentId());
    default:
      return 0;
  }
}

void CardconfWinCardConfig::CheckPort(int kind, uint32_t number) {
  if (SelectedKind() == kOffline) {
    SetFound(kUserSelected);
    return;
  }
  if (kind == current_.kind && number == current_.number) {
    TheFrame->SendCommand("HwInfo(vertyp=product)", 1);
    if (!CmdError && CmdAnswer && *CmdAnswer && current_.name == CmdAnswer) {
      SetFound(kConnected);
      return;
    }
    TheFrame->SendCommand("disconnect_hardware()", 1);
  }
  vx_device_data info{};
  if (VornXPortQuickPing(vx_porttype(kind), number, &info) != VX_OK) {
    SetFound(kNoCard);
    return;
  }
  const Port found{int(info.port), info.portnum, info.model ? info.model : ""};
  const bool same = found.kind == current_.kind && found.number == current_.number &&
                    !found.name.empty() && found.name == current_.name;
  if (!same) foundName_ = found.name;
  SetFound(same ? kConnected : kFoundOnPort);
  if (!initialised_) current_ = found;
}

void CardconfWinCardConfig::RecheckPort() {
  AppFrame::SetCursorAll(true);
  const Port p = ProposedPort();
  CheckPort(p.kind, p.number);
  SelectCardType();
  AppFrame::SetCursorAll(false);
}

void CardconfWinCardConfig::SelectCardType() {
  std::string name = kUnknown;
  if (found_ == kConnected || found_ == kUserSelected) {
    name = Ini("TestcardConfig.TestCard.MainBoard");
    if (name.empty()) name = kUnknown;
  } else if (found_ == kFoundOnPort) {
    name = foundName_;
  }
  const size_t id = MatchCardType(name, boards_);
  cardType_->SetCurrentId(int(id));
  const std::string label = id < boardLabels_.size() ? boardLabels_[id] : "";
  GetNamedWgt("TAreaHW")->SetText(" " + (found_ == kNoCard ? "Unknown (try another port)" : label));
  const bool offline = SelectedKind() == kOffline;
  cardType_->SetVisible(offline);
  GetNamedWgt("TAreaHW")->SetVisible(!offline);
}

void CardconfWinCardConfig::SetFound(int found) {
  found_ = found;
  NDWgt* panel = GetNamedWgt("PanelHwDetails");
  panel->SetText(kFoundLabels[found]);
  if (auto* box = qobject_cast<QGroupBox*>(panel->QtWidget()))
    box->setTitle(QString::fromStdString(kFoundLabels[found]));
}

void CardconfWinCardConfig::HandleRadio(int kind) {
  if (NDButton* b = Radio(kind); b && !b->QueryValue()) b->SetValue(true);
  RecheckPort();
}

bool CardconfWinCardConfig::NormalizePortNumber() {
  const auto n = BiosNumber(bios_->QueryText());
  if (n) bios_->SetText(Hex4(*n));
  return n.has_value();
}

void CardconfWinCardConfig::Apply() {
  const int kind = SelectedKind();
  for (const auto& k : kKinds)
    if (k.kind == kind) {
      SetIni("TestcardConfig.HostIF.Port", k.port);
      if (kind != kOffline) SetIni("TestcardConfig.HostIF.LastOnlinePort", k.port);
    }
  if (!BiosNumber(bios_->QueryText())) {
    ShowMessage("The Portnumber must be between 0x0000 and 0xFFFF.\nSetting it to 0x0000", "OK");
    AppFrame::SetCursorAll(false);
    bios_->SetText("0000");
  }
  SetIni("TestcardConfig.HostIF.PortNumber", bios_->QueryText());
  TheFrame->Send(0, "SetIniProp(property=\"TestcardConfig.HostIF.Com\",value=\"%d\")",
                 com_->QueryCurrentId());
  TheFrame->Send(0, "SetIniProp(property=\"TestcardConfig.HostIF.USB\",value=\"%d\")",
                 usb_->QueryCurrentId());
  TheFrame->Send(0, "SetIniProp(property=\"TestcardConfig.HostIF.FHIF\",value=\"%d\")",
                 fhif_->QueryCurrentId());
  const int type = cardType_->QueryCurrentId();
  if (type >= 0 && size_t(type) < boards_.size())
    SetIni("TestcardConfig.TestCard.MainBoard", boards_[size_t(type)]);
  SetIni("TestcardConfig.HostIF.BaudRate", baud_->QueryText());
}

void CardconfWinCardConfig::OnInit(NDWgt*, NDEvent*) {
  TheFrame->ReadHwInfo();
  com_->ClearElements();
  for (int i = 1; i <= kComPorts; ++i) com_->AddElement("COM " + std::to_string(i), i);
  usb_->ClearElements();
  for (int i = 0; i < kUsbPorts; ++i) usb_->AddElement("USB " + std::to_string(i), i);
  const std::vector<std::string> bauds = QueryStringList("cardconf", "BaudRate");
  for (size_t i = 0; i < bauds.size(); ++i) baud_->AddElement(bauds[i], int(i));
  const std::vector<std::string> fhifs = QueryStringList("cardconf", "FHIF");
  for (size_t i = 0; i < fhifs.size(); ++i) fhif_->AddElement(fhifs[i], int(i));
  for (const auto& t : kToolTips) GetNamedWgt(t.widget)->SetHelpStr(t.text);

  cardType_->ClearElements();
  TheFrame->StartHwMetaList();
  const char* name = nullptr;
  const char* label = nullptr;
  while (TheFrame->NextHwMetaEntry(&name, &label, nullptr, nullptr)) {
    cardType_->AddElement(label, int(boards_.size()));
    boards_.push_back(name);
    boardLabels_.push_back(label);
  }
  const std::string baud = Ini("TestcardConfig.HostIF.BaudRate");
  for (size_t i = 0; i < bauds.size(); ++i)
    if (strcasecmp(bauds[i].c_str(), baud.c_str()) == 0) {
      baud_->SetCurrentId(int(i));
      break;
    }

  const std::string port = Ini("TestcardConfig.HostIF.Port");
  int kind = kUSB;
  for (const auto& s : kStoredPorts)
    if (strcasecmp(port.c_str(), s.port) == 0) kind = s.kind;
  // This program has no parallel port: say so rather than turning it into USB unnoticed.
  if (kind == kParallel)
    TheFrame->ShowInfo(
        "The stored connection PARALLEL is not available in this program.\n"
        "Please choose another connection.");
  const uint32_t number = ReadPortNumbers(kind);
  current_ = {kind, number, TheFrame->hw.texts[0]};
  CheckPort(kind, number);
  const int shown =
      kind == kRS232 || kind == kFHIF || kind == kPCI || kind == kOffline ? kind : kUSB;
  HandleRadio(shown);
  initialised_ = true;
  if (TheFrame->QueryOS() == 0 && !TheFrame->hiddenFeatures) {
    Radio(kUSB)->SetVisible(false);
    usb_->SetVisible(false);
  }
}

void CardconfWinCardConfig::OnBrowse(NDWgt*, NDEvent*) {
  HandleRadio(kPCI);
  // The selection list's slot texts carry the "0x" prefix; with it the field's card is
  // preselected there.
  const std::string initial = NormalizePortNumber() ? "0x" + bios_->QueryText() : "";
  const char* chosen = PortselWinPortSel::Open(initial.empty() ? nullptr : initial.c_str());
  if (chosen && std::string(chosen).size() >= 2) bios_->SetText(std::string(chosen).substr(2));
}

void CardconfWinCardConfig::OnScanPorts(NDWgt*, NDEvent*) {
  vx_device_data current{};
  current.port = vx_porttype(current_.kind);
  current.portnum = current_.number;
  const vx_device_data* chosen = PortscanWinPortScan::Open(&current);
  if (!chosen) return;
  // A list's choice runs its port's handler.
  switch (chosen->port) {
    case kRS232:
      com_->SetCurrentId(int(chosen->portnum));
      break;
    case kFHIF:
      fhif_->SetCurrentId(int(chosen->portnum));
      break;
    case kPCI:
      bios_->SetText(Hex4(chosen->portnum));
      HandleRadio(kPCI);
      break;
    case kUSB:
      usb_->SetCurrentId(int(chosen->portnum));
      break;
    default:
      break;
  }
}

void CardconfWinCardConfig::OnPing(NDWgt*, NDEvent*) {
  const int kind = SelectedKind();
  const Port p = ProposedPort();
  const char* port = nullptr;
  for (const auto& k : kKinds)
    if (k.kind == kind) port = k.port;
  if (!port) return;
  const unsigned long baud = std::strtoul(baud_->QueryText().c_str(), nullptr, 10);
  TheFrame->Send(0, "PingPort(port=\"%s\",portnum=%lu,baudrate=%lu)", port, (unsigned long)p.number,
                 baud);
  if (!TheFrame->CheckCmdError()) return;
  ShowMessage(CmdAnswer ? CmdAnswer : "", "OK");
  AppFrame::SetCursorAll(false);
}

void CardconfWinCardConfig::OnMenu(NDWgt*, NDEvent*) {
  switch (QueryMBar()->ChosenGetId()) {
    case kMenuHelp:
      ShowHelpOnWin(*this);
      break;
    case kMenuAbout:
      TheFrame->PopUp(WinKind::About);
      break;
    default:
      break;
  }
}
