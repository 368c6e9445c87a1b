// vornx's exerciser settings notebook: where and when the card injects errors, interrupts and
// a trigger, how the requester initiator repeats its block and reacts to aborts, the split
// completion message, the arbitration and the data generator. Its six pages are read from the
// card's generic exerciser properties when it opens and written back on Apply or OK, through
// one property table (egen_props.h); it keeps no settings of its own.
#pragma once

#include <cstdint>
#include <string>

#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class NDButton;
class NDCBox;
class NDSTEd;

class EgenWinEgen : public NDWin {
 public:
  static constexpr const char* kFullName = "egen.WinEgen";
  static constexpr int kPages = 6;
  // The location kinds of the injection pages, in their radio buttons' order.
  static constexpr const char* kLocations[] = {"None",  "RIBlock", "RIBeh",  "CTBeh",
                                               "CIBeh", "RTBeh",   "Decoder"};
  static constexpr int kDecoderLocation = 6;
  // The hardware meta flag of cards without the ECC group.
  static constexpr int kMetaNoEcc = 0;

  // Creates the notebook, reads it from the card and shows the page.
  static EgenWinEgen* Open(int page);

  void ReadAll();
  // false when a page could not be written whole (its message shown)
  bool WriteAll();

  // ---- for the property table's encoders and decoders ----
  NDButton* Button(const std::string& name) const;
  NDSTEd* Field(const std::string& name) const;
  NDCBox* Box(const std::string& name) const;
  bool Checked(const std::string& name) const;
  void Check(const std::string& name, bool on);
  void Enable(const std::string& name, bool on);
  void SetNumber(const std::string& field, uint32_t value);
  // Selects the radio button and runs what its press does.
  void Press(const std::string& radio);
  // The ECC group (hardware meta flag 0 clear); shows it and reads the bus reset code, which
  // says whether it is enabled; false when the property is not to be read.
  bool ShowEccGroup();

  // The parity warning goes once per program run; tests start a run again.
  static void ForgetParityWarning();

 private:
  EgenWinEgen();
  void OnInit(NDWgt*, NDEvent*);
  void OnClose(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  // Each stops at its first failure, which is shown.
  void ReadPage(int page);
  bool WritePage(int page);
  void BindLocation(const char* part);
  void SelectsOnFocus(const std::string& field, const std::string& radio);
  void ParityChecked(NDWgt* box, NDEvent*);
  void DelayChecked(char line);
  void SelectIniBlk(bool times);
  void SelectArb(const char* radio);
  void SelectDataGen(const char* radio);
  void SetHelp();

  bool reading_ = false;  // the decoder boxes' choices select nothing meanwhile
};

class WinEgenHandle : public WinHandle {
 public:
  using WinHandle::PopUp;
  using WinHandle::WinHandle;
  // Raises the open notebook on the page it shows, else opens it on page.
  NDWin* PopUp(int page);
  void Refresh() override;

 protected:
  NDWin* Open() override;

 private:
  int page_ = 0;
};
