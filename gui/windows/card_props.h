// Card settings as the card windows read and write them: one command per key through the
// frame's channel, without the wait cursor. A failed or empty read counts as "not set"; the
// errors of these commands are not shown.
#pragma once

#include <string>

class NDButton;
class NDRangeWgt;
class NDTArea;
class NDWin;

// The answer to "GetVrnProp" of key; "" when it is not set or the command failed.
std::string ReadVrnProp(const std::string& key);
void WriteVrnProp(const std::string& key, const std::string& value);
// "TRUE" or "FALSE".
void WriteVrnPropBool(const std::string& key, bool on);
// The toggle from the setting: "TRUE" in any case selects it, another value clears it, no
// value gives byDefault.
void ReadToggle(NDButton* toggle, const std::string& key, bool byDefault);

// The trigger point of the analyzer set-up windows: a slider in percent of the trace memory
// and a label showing its position, kept in Capture.Trigger.PreHistory.
class TriggerPoint {
 public:
  // Binds the slider's changes to the label.
  TriggerPoint(NDWin* win, NDRangeWgt* slider, NDTArea* label);
  // The setting's leading integer and its text with "%"; 50 and "50%" when not set.
  void Read();
  void Write() const;

 private:
  NDRangeWgt* slider_;
  NDTArea* label_;
};
