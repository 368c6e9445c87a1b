// A scripted trace for the transaction lister's model: N lines, the trigger at T, a transaction
// row at each given line; it counts the reads and answers the dialogs as told.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gui/windows/xlister_model.h"

class ScriptedTrace : public XListerHost, public XListerProgress {
 public:
  ScriptedTrace(uint32_t lines, uint32_t trigger) : lines_(lines), trigger_(trigger) {}
  // A transaction every step lines from first: "T<line>", or the given text.
  void Every(uint32_t first, uint32_t step) {
    for (uint32_t l = first; l < lines_; l += step) rows[l] = "T" + std::to_string(l);
  }
  std::map<uint32_t, std::string> rows;  // line -> text
  std::vector<std::string> messages;
  int reads = 0;
  const char* readError = nullptr;  // every read fails with it
  int cancelAtPass = 0;             // Update answers cancel at this pass (0: never)
  int passes = 0;
  int choice = -1, from = 0, to = 0;  // the range the dialog answers; -1: Cancel
  std::string file;                   // empty: Cancel
  struct Asked {
    int choice, from, to;
    bool noSelection;
    int lower, upper;
  } asked{};

  const char* TriggerInfo(uint32_t* trigger, uint32_t* lines) override {
    *trigger = trigger_;
    *lines = lines_;
    return nullptr;
  }
  const char* ReadRows(uint32_t line, uint32_t count, int forward,
                       std::vector<std::optional<std::string>>* slots) override {
    ++reads;
    if (readError) return readError;
    const uint32_t first = forward ? line : line - count + 1;
    for (auto i = rows.lower_bound(first); i != rows.end() && i->first < first + count; ++i)
      (*slots)[i->first - first] = i->second;
    return nullptr;
  }
  void Message(const std::string& text) override { messages.push_back(text); }
  int RunProgress(XListerModel& model) override {
    passes = 0;
    return model.RunJob(*this);
  }
  int Update(unsigned percent, const char* info) override {
    progress.push_back(std::to_string(percent) + "% " + info);
    return ++passes == cancelAtPass;
  }
  std::vector<std::string> progress;  // percent and text of each update
  bool AskExportRange(int* c, int* f, int* t, bool noSelection, int lower, int upper) override {
    asked = {*c, *f, *t, noSelection, lower, upper};
    if (choice < 0) return false;
    *c = choice;
    if (choice == 2) *f = from, *t = to;
    return true;
  }
  bool AskExportFile(std::string* path) override {
    *path = file;
    return !file.empty();
  }

 private:
  uint32_t lines_, trigger_;
};
