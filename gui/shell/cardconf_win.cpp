/*
 * Runs the testcard configuration window from the program's CardConfigForm. Open creates the
 * window, OnInit fills the lists and reads the stored port, and a later port choice goes through
 * HandleRadio to RecheckPort, which checks the port and picks the board to match. current_ is the
 * connection a check compares against; found_ and foundName_ carry the outcome on to
 * SelectCardType. Settings are read and written as interpreter commands sent through TheFrame, and
 * they are written only by Apply, on OK.
 */
#include "gui/shell/cardconf_win.h"

#include <strings.h>

#include <QGroupBox>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/shell/appframe.h"
#include "gui/shell/cardtype_match.h"
#include "gui/shell/portscan_win.h"
#include "gui/shell/portsel_win.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndres.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kUnknown = "Unknown";
// Indexed by the Found values 1 to 4; the empty entry 0 keeps the numbers aligned.
constexpr const char* kFoundLabels[] = {"", " Currently Connected Testcard ",
                                        " Testcard Found On Port ", " User Selected Testcard ",
                                        " No Testcard Found On Port "};
constexpr const char* kSerialList = "CBoxRS232";

std::string Ini(const char* key) {
  TheFrame->Send(0, "GetIniProp(property=\"%s\")", key);
  // Copied at once, because the answer is valid only until the next command.
  return CmdAnswer ? CmdAnswer : "";
}

void SetIni(const char* key, const std::string& value) {
  TheFrame->Send(0, "SetIniProp(property=\"%s\",value=\"%s\")", key, value);
}

// A list entry's number from a host setting: an error is shown, an empty answer gives none.
std::optional<int> IniNumber(const char* key) {
  TheFrame->Send(0, "GetIniProp(property=\"%s\")", key);
  if (CmdError) {
    TheFrame->ShowInfo(CmdError);
    return std::nullopt;
  }
  if (!CmdAnswer || !*CmdAnswer) return std::nullopt;
  // Text that does not start with a number gives 0 here, not nullopt; ReadPortNumbers checks the
  // range afterwards.
  return int(std::strtol(CmdAnswer, nullptr, 10));
}

std::string Hex4(uint32_t value) {
  char buf[16];
  // Pads to four digits but never cuts: 0x3f gives "003f" and 0x12345 gives "12345". A 32-bit
  // value needs at most eight digits, so the buffer is large enough.
  std::snprintf(buf, sizeof buf, "%04lx", (unsigned long)value);
  return buf;
}

}  // namespace

std::optional<uint32_t> CardconfWinCardConfig::BiosNumber(const std::string& text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str(), &end, 16);
  // strtoul alone would also accept leading blanks, a sign or a "0x" prefix, so the characters are
  // tested too: "3F" gives 63, while "0x3f" is refused for its x.
  if (*end || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return std::nullopt;
  return uint32_t(v);
}

CardconfWinCardConfig::CardconfWinCardConfig(const CardConfigForm& form)
    : NDWin("cardconf", "WinCardConfig", nullptr),
      form_(form),
      bios_(static_cast<NDSTEd*>(GetNamedWgt("FTEdBiosNr"))),
      baud_(static_cast<NDCBox*>(GetNamedWgt("CBoxBaudRate"))),
      cardType_(static_cast<NDCBox*>(GetNamedWgt("CBoxCardType"))) {
  SetWgtNfyHandler(this, NDNfy::Init, &CardconfWinCardConfig::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &CardconfWinCardConfig::OnMenu);
  for (const CardPortKind& k : form_.kinds) {
    SetWgtNfyHandler(GetNamedWgt(k.radio), NDNfy::Pressed,
                     [this, kind = k.kind](NDWgt*, NDEvent*) { HandleRadio(kind); });
    NDCBox* list = List(k);
    if (!list) continue;
    // A choice in a port list, and a click into a port field, are a choice of its port.
    SetWgtNfyHandler(list, NDNfy::Choice, [this, kind = k.kind](NDWgt*, NDEvent*) {
      // Setting a list's entry in code runs this handler too; the flag keeps OnInit's filling of
      // the lists from starting a port check for each one.
      if (initialised_) HandleRadio(kind);
    });
    SetWgtNfyHandler(list, NDNfy::MouseDown, [this, kind = k.kind](NDWgt* w, NDEvent* ev) {
      // Switches only when the kind differs, so another click in the same field does not check the
      // port again.
      if (SelectedKind() != kind) HandleRadio(kind);
      DefNfy(w, NDNfy::MouseDown, ev);
    });
    // The baud rate belongs to the serial kind, so a click into its field selects that kind as
    // well.
    if (std::strcmp(k.list, kSerialList) == 0)
      SetWgtNfyHandler(baud_, NDNfy::MouseDown, [this, kind = k.kind](NDWgt* w, NDEvent* ev) {
        if (SelectedKind() != kind) HandleRadio(kind);
        DefNfy(w, NDNfy::MouseDown, ev);
      });
  }
  SetWgtNfyHandler(bios_, NDNfy::MouseDown, [this](NDWgt* w, NDEvent* ev) {
    if (SelectedKind() != form_.pciKind) HandleRadio(form_.pciKind);
    DefNfy(w, NDNfy::MouseDown, ev);
    bios_->SetFocus();
    // Selects the whole number once the click has been handled, so that typing replaces it.
    bios_->SetSelection(0, int(bios_->QueryText().size()));
  });
  SetWgtNfyHandler(GetNamedWgt("PButBrowse"), NDNfy::Pressed, &CardconfWinCardConfig::OnBrowse);
  SetWgtNfyHandler(GetNamedWgt("PButScanPorts"), NDNfy::Pressed,
                   &CardconfWinCardConfig::OnScanPorts);
  SetWgtNfyHandler(GetNamedWgt("PButPing"), NDNfy::Pressed, &CardconfWinCardConfig::OnPing);
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    // Apply reads the widgets, so it runs before the modal loop is left. The non-null result is
    // what Open turns into 1; Cancel's null becomes 0.
    Apply();
    ModalReturn(reinterpret_cast<void*>(1));
  });
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
}

int CardconfWinCardConfig::Open() {
  const CardConfigForm* form = TheFrame->Variant().cardConfig;
  if (!form || !form->make) return 0;
  CardconfWinCardConfig* w = form->make();
  AppFrame::PlaceWin(w);
  w->Show();
  const int result = w->ModalProcess() ? 1 : 0;
  w->Terminate();
  // Done after OK only, when Apply has already stored the settings that the reconnection needs.
  if (result) TheFrame->ResetNewHardware();
  return result;
}

const CardPortKind* CardconfWinCardConfig::KindRow(int kind) const {
  for (const CardPortKind& k : form_.kinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

NDCBox* CardconfWinCardConfig::List(const CardPortKind& k) const {
  return k.list ? static_cast<NDCBox*>(GetNamedWgt(k.list)) : nullptr;
}

NDButton* CardconfWinCardConfig::Radio(int kind) const {
  const CardPortKind* k = KindRow(kind);
  return k ? static_cast<NDButton*>(GetNamedWgt(k->radio)) : nullptr;
}

int CardconfWinCardConfig::SelectedKind() const {
  for (const CardPortKind& k : form_.kinds)
    if (static_cast<NDButton*>(GetNamedWgt(k.radio))->QueryValue()) return k.kind;
  return -1;
}

uint32_t CardconfWinCardConfig::ChosenBoardCapabilities() const {
  const int id = cardType_->QueryCurrentId();
  return id >= 0 && size_t(id) < boardCapabilities_.size() ? boardCapabilities_[size_t(id)] : 0;
}

PortCard CardconfWinCardConfig::ProposedPort() const {
  const int kind = SelectedKind();
  if (kind == form_.pciKind)
    return {kind, uint32_t(std::strtoul(bios_->QueryText().c_str(), nullptr, 16)), {}};
  if (const CardPortKind* k = KindRow(kind); k && k->list)
    return {kind, uint32_t(List(*k)->QueryCurrentId()), {}};
  // Reached for a kind without a choice list and when no button is selected; both count as the
  // offline port with number 0.
  return {form_.offlineKind, 0, {}};
}

uint32_t CardconfWinCardConfig::ReadPortNumbers(int kind) {
  const std::string number = Ini("TestcardConfig.HostIF.PortNumber");
  // The stored number is hexadecimal text: "3f" is read as 63 and shown as "003f".
  const uint32_t pci = uint32_t(std::strtoul(number.c_str(), nullptr, 16));
  bios_->SetText(Hex4(pci));
  for (const CardPortKind& k : form_.kinds) {
    NDCBox* list = List(k);
    if (!list) continue;
    const int n = IniNumber(k.numberKey).value_or(k.first);
    // Needs the lists filled already, since the valid range comes from their length: with first 1
    // and four entries, 1 to 4 are kept, while a stored 0 or 5 falls back to 1.
    list->SetCurrentId(n >= k.first && n < k.first + list->QueryElementCount() ? n : k.first);
  }
  // All fields are filled above, but only the number of the requested kind is returned.
  if (kind == form_.pciKind) return pci;
  const CardPortKind* k = KindRow(kind);
  return k && k->list ? uint32_t(List(*k)->QueryCurrentId()) : 0;
}

void CardconfWinCardConfig::CheckPort(int kind, uint32_t number) {
  if (SelectedKind() == form_.offlineKind) {
    SetFound(kUserSelected);
    return;
  }
  // The remembered connection is asked for its product name first; if that still matches, no ping
  // is needed.
  if (kind == current_.kind && number == current_.number) {
    TheFrame->SendCommand("HwInfo(vertyp=product)", 1);
    if (!CmdError && CmdAnswer && *CmdAnswer && current_.name == CmdAnswer) {
      SetFound(kConnected);
      return;
    }
    // The connection did not answer with the remembered name, so it is dropped before the ping
    // below tries the same port.
    TheFrame->SendCommand("disconnect_hardware()", 1);
  }
  PortCard found;
  // A form without a quick ping ends here too, with no card found.
  if (!form_.quickPing || !form_.quickPing(kind, number, &found)) {
    SetFound(kNoCard);
    return;
  }
  // A card without a name never counts as the connected one, even if the remembered name is empty
  // as well.
  const bool same = found.kind == current_.kind && found.number == current_.number &&
                    !found.name.empty() && found.name == current_.name;
  // Needed only for a different card: for the connected one SelectCardType takes the board from
  // the host settings.
  if (!same) foundName_ = found.name;
  SetFound(same ? kConnected : kFoundOnPort);
  // During OnInit the card found becomes the remembered connection, so the second check made there
  // compares against it. Later pings leave current_ alone, so trying other ports does not lose it.
  if (!initialised_) current_ = found;
}

void CardconfWinCardConfig::RecheckPort() {
  AppFrame::SetCursorAll(true);
  // The order matters: CheckPort sets found_ and foundName_, SelectCardType chooses the board from
  // them, and PortRechecked may then ask for that board's capabilities.
  const PortCard p = ProposedPort();
  CheckPort(p.kind, p.number);
  SelectCardType();
  PortRechecked();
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
  // A name that fits no board gives 0, so an unrecognised card selects the first board; with an
  // empty board list the range test below leaves the label blank.
  const size_t id = MatchCardType(name, boards_);
  cardType_->SetCurrentId(int(id));
  const std::string label = id < boardLabels_.size() ? boardLabels_[id] : "";
  GetNamedWgt("TAreaHW")->SetText(" " + (found_ == kNoCard ? "Unknown (try another port)" : label));
  // The user can pick a board only when offline. Otherwise the list is hidden and the text area
  // shows the result, but the hidden list keeps its selection and Apply stores it.
  const bool offline = SelectedKind() == form_.offlineKind;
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
  // The button must be set before the check, because RecheckPort reads the kind back from the
  // buttons. A kind without a row leaves the selection as it is, and the selected port is checked
  // again.
  if (NDButton* b = Radio(kind); b && !b->QueryValue()) b->SetValue(true);
  RecheckPort();
}

bool CardconfWinCardConfig::NormalizePortNumber() {
  const auto n = BiosNumber(bios_->QueryText());
  // Brings a valid entry to four lower-case digits, "3F" to "003f"; other text stays as typed and
  // the result is false.
  if (n) bios_->SetText(Hex4(*n));
  return n.has_value();
}

void CardconfWinCardConfig::Apply() {
  const int kind = SelectedKind();
  if (const CardPortKind* k = KindRow(kind)) {
    SetIni("TestcardConfig.HostIF.Port", k->port);
    // Going offline leaves the last online port setting as it was.
    if (kind != form_.offlineKind) SetIni("TestcardConfig.HostIF.LastOnlinePort", k->port);
  }
  // Tested whatever kind is selected, since the number is stored in any case. A bad entry is
  // replaced by zero and the rest is still written, so OK does not keep the window open.
  if (!BiosNumber(bios_->QueryText())) {
    ShowMessage("The Portnumber must be between 0x0000 and 0xFFFF.\nSetting it to 0x0000", "OK");
    AppFrame::SetCursorAll(false);
    bios_->SetText("0000");
  }
  SetIni("TestcardConfig.HostIF.PortNumber", bios_->QueryText());
  // Stores the choice of each list, not just the selected kind's, so the other ports keep theirs
  // for the next time.
  for (const CardPortKind& k : form_.kinds)
    if (NDCBox* list = List(k))
      TheFrame->Send(0, "SetIniProp(property=\"%s\",value=\"%d\")", k.numberKey,
                     list->QueryCurrentId());
  const int type = cardType_->QueryCurrentId();
  if (type >= 0 && size_t(type) < boards_.size())
    SetIni("TestcardConfig.TestCard.MainBoard", boards_[size_t(type)]);
  SetIni("TestcardConfig.HostIF.BaudRate", baud_->QueryText());
  Applied();
}

void CardconfWinCardConfig::OnInit(NDWgt*, NDEvent*) {
  TheFrame->ReadHwInfo();
  for (const CardPortKind& k : form_.kinds) {
    NDCBox* list = List(k);
    if (!list) continue;
    list->ClearElements();
    if (k.prefix) {
      // An entry's id is its port number, which ProposedPort returns and Apply stores: with prefix
      // "COM", first 1 and count 4, the entries COM1 to COM4 get the ids 1 to 4.
      for (int n = k.first; n < k.first + k.count; ++n)
        list->AddElement(k.prefix + std::to_string(n), n);
    } else {
      const std::vector<std::string> labels = NDRes::QueryStringList("cardconf", k.stringList);
      for (size_t i = 0; i < labels.size(); ++i) list->AddElement(labels[i], k.first + int(i));
    }
  }
  const std::vector<std::string> bauds = NDRes::QueryStringList("cardconf", "BaudRate");
  for (size_t i = 0; i < bauds.size(); ++i) baud_->AddElement(bauds[i], int(i));
  for (const auto& t : form_.toolTips) GetNamedWgt(t.widget)->SetHelpStr(t.text);

  cardType_->ClearElements();
  TheFrame->StartHwMetaList();
  const char* name = nullptr;
  const char* label = nullptr;
  uint32_t capabilities = 0;
  // Without boardCapabilities in the form the frame gets a null pointer, and each board's word
  // stays 0.
  while (TheFrame->NextHwMetaEntry(&name, &label, form_.boardCapabilities ? &capabilities : nullptr,
                                   nullptr)) {
    // The id is the index at which the lines below append this board, so it must be taken before
    // they run. The three vectors grow together and must stay parallel.
    cardType_->AddElement(label, int(boards_.size()));
    boards_.push_back(name);
    boardLabels_.push_back(label);
    boardCapabilities_.push_back(capabilities);
  }
  const std::string baud = Ini("TestcardConfig.HostIF.BaudRate");
  // An empty setting takes the first rate; a rate that is not in the list selects nothing here.
  for (size_t i = 0; i < bauds.size(); ++i)
    if (baud.empty() || strcasecmp(bauds[i].c_str(), baud.c_str()) == 0) {
      baud_->SetCurrentId(int(i));
      break;
    }

  const std::string port = Ini("TestcardConfig.HostIF.Port");
  int kind = form_.otherKind;
  // There is no early exit, so if a text occurs in two rows, the later one counts.
  for (const auto& s : form_.storedPorts)
    if (strcasecmp(port.c_str(), s.port) == 0) kind = s.kind;
  // A stored connection this program cannot make: say so rather than change it unnoticed.
  if (!KindRow(kind))
    TheFrame->ShowInfo("The stored connection " + port +
                       " is not available in this program.\nPlease choose another connection.");
  const uint32_t number = ReadPortNumbers(kind);
  current_ = {kind, number, TheFrame->hw.texts[0]};
  CheckPort(kind, number);
  // Selects the button and checks again; this step also chooses the board, which CheckPort alone
  // does not. A stored kind without a row falls back to otherKind.
  HandleRadio(KindRow(kind) ? kind : form_.otherKind);
  initialised_ = true;
  Initialised();
}

void CardconfWinCardConfig::OnBrowse(NDWgt*, NDEvent*) {
  HandleRadio(form_.pciKind);
  // The selection list's slot texts carry the "0x" prefix; with it the field's card is
  // preselected there.
  const std::string initial = NormalizePortNumber() ? "0x" + bios_->QueryText() : "";
  const char* chosen = PortselWinPortSel::Open(initial.empty() ? nullptr : initial.c_str());
  // Cuts the two prefix characters, so "0x003f" becomes "003f". Null or a shorter text leaves the
  // field unchanged.
  if (chosen && std::string(chosen).size() >= 2) bios_->SetText(std::string(chosen).substr(2));
}

void CardconfWinCardConfig::OnScanPorts(NDWgt*, NDEvent*) {
  vx_device_data current{};
  current.port = vx_porttype(current_.kind);
  current.portnum = current_.number;
  const vx_device_data* chosen = PortscanWinPortScan::Open(&current);
  if (!chosen) return;
  const int kind = int(chosen->port);
  if (kind == form_.pciKind) {
    // The field must hold the number before HandleRadio runs, because ProposedPort reads it from
    // there.
    bios_->SetText(Hex4(chosen->portnum));
    HandleRadio(kind);
  } else if (const CardPortKind* k = KindRow(kind); k && k->list) {
    // A list's choice runs its port's handler.
    List(*k)->SetCurrentId(int(chosen->portnum));
  }
}

void CardconfWinCardConfig::OnPing(NDWgt*, NDEvent*) {
  const CardPortKind* k = KindRow(SelectedKind());
  if (!k) return;
  const PortCard p = ProposedPort();
  // The baud rate is sent with the ping whatever the port kind.
  const unsigned long baud = std::strtoul(baud_->QueryText().c_str(), nullptr, 10);
  TheFrame->Send(0, "PingPort(port=\"%s\",portnum=%lu,baudrate=%lu)", k->port,
                 (unsigned long)p.number, baud);
  if (!TheFrame->CheckCmdError()) return;
  ShowMessage(CmdAnswer ? CmdAnswer : "", "OK");
  AppFrame::SetCursorAll(false);
}

void CardconfWinCardConfig::OnMenu(NDWgt*, NDEvent*) {
  ChooseStandardMenu(*this, form_.menu, QueryMBar()->ChosenGetId());
}
