// Seams through which the test harness (ndtest.h) answers dialogs and records drawing. Unset in
// production: dialogs then show Qt's own and drawing is only painted.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct NDFileWRequest {
  int mode = 0;  // 0 load, 2 save
  std::string prompt;
  std::string dir;
  std::vector<std::pair<std::string, std::string>> filters;  // pattern, label
};

struct NDPrintRequest {
  bool screenDump = false;  // else the widget's contents
  std::string widget;       // full name
};

struct NDHelpRequest {
  std::string file;
  int command = 0;
  int number = 0;
};

struct NDHooks {
  // Returns the id of the pressed button, 0 when dismissed. title is "" for the program's name.
  std::function<int(const std::string& text, const std::vector<std::string>& labels,
                    const std::string& title)>
      alert;
  std::function<std::optional<std::string>(const NDFileWRequest&)> file;
  std::function<void(const std::string& record)> draw;
  // The PDF file a print goes to; nullopt cancels it.
  std::function<std::optional<std::string>(const NDPrintRequest&)> print;
  // Picks an item of a popup menu: its index, -1 for none.
  std::function<int(const std::vector<std::string>& labels)> popup;
  // Opens a help file; false when it cannot.
  std::function<bool(const NDHelpRequest&)> help;
  // Starts an outside program in a folder; false when it cannot.
  std::function<bool(const std::string& program, const std::string& folder)> start;
};

NDHooks& NDTestHooks();
