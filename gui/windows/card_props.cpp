/*
 * Reads and writes card settings as text commands sent through the frame, with each answer taken
 * from the global command result. The toggle helper and the trigger point build on these two calls
 * and supply their own defaults when a read gives an empty text.
 */
#include "gui/windows/card_props.h"

#include <strings.h>

#include <cstdlib>

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"
#include "platform/ndtk/ndwin.h"

namespace {
constexpr const char* kPreHistory = "Capture.Trigger.PreHistory";
constexpr int kDefaultPreHistory = 50;
}  // namespace

std::string ReadVrnProp(const std::string& key) {
  TheFrame->Send(0, "GetVrnProp(property=\"%s\")", key);
  // The answer is copied into a string at once, so the result does not depend on the global after
  // the next command.
  return !CmdError && CmdAnswer ? std::string(CmdAnswer) : std::string();
}

void WriteVrnProp(const std::string& key, const std::string& value) {
  TheFrame->Send(0, "SetVrnProp(property=\"%s\",value=\"%s\")", key, value);
}

void WriteVrnPropBool(const std::string& key, bool on) { WriteVrnProp(key, on ? "TRUE" : "FALSE"); }

void ReadToggle(NDButton* toggle, const std::string& key, bool byDefault) {
  const std::string v = ReadVrnProp(key);
  toggle->SetValue(v.empty() ? byDefault : strcasecmp(v.c_str(), "TRUE") == 0);
}

TriggerPoint::TriggerPoint(NDWin* win, NDRangeWgt* slider, NDTArea* label)
    : slider_(slider), label_(label) {
  // The handler reaches both widgets through this, so the object must stay at its address while
  // the window can report changes.
  win->SetWgtNfyHandler(slider, NDNfy::ValueChanged, [this](NDWgt*, NDEvent*) {
    label_->SetText(std::to_string(slider_->QueryPos()) + "%");
  });
}

void TriggerPoint::Read() {
  const std::string v = ReadVrnProp(kPreHistory);
  if (v.empty()) {
    slider_->SetPos(kDefaultPreHistory);
    label_->SetText(std::to_string(kDefaultPreHistory) + "%");
    return;
  }
  // The label takes the setting's text unchanged: "30.5" moves the slider to 30 but shows "30.5%".
  slider_->SetPos(std::atoi(v.c_str()));
  label_->SetText(v + "%");
}

void TriggerPoint::Write() const { WriteVrnProp(kPreHistory, std::to_string(slider_->QueryPos())); }
