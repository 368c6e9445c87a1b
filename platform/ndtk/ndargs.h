// The program's command-line arguments, kept for the toolkit.
#pragma once

#include <string>
#include <vector>

class NDArgs {
 public:
  static void Init(int argc, char** argv);
  static const std::vector<std::string>& Query();
};
