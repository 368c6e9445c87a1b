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

struct NDHooks {
  // Returns the id of the pressed button, 0 when dismissed.
  std::function<int(const std::string& text, const std::vector<std::string>& labels)> alert;
  std::function<std::optional<std::string>(const NDFileWRequest&)> file;
  std::function<void(const std::string& record)> draw;
};

NDHooks& NDTestHooks();
