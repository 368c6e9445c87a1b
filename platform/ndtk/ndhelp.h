// Help viewer: opens a help file at a topic.
#pragma once

#include <string>

class NDHelp {
 public:
  // Commands: 1 contents, 2 index, 15 the topic with the given context number. Opens the file
  // with the desktop's viewer (or hands the request to the test hook); false when it cannot.
  static bool Show(const std::string& file, int command, int number);
};
