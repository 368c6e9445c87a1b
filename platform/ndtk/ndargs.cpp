/*
 * Keeps the command line in a function-local static, empty until Init replaces its contents.
 */
#include "platform/ndtk/ndargs.h"

namespace {
std::vector<std::string>& Store() {
  static std::vector<std::string> args;
  return args;
}
}  // namespace

void NDArgs::Init(int argc, char** argv) { Store().assign(argv, argv + argc); }

const std::vector<std::string>& NDArgs::Query() { return Store(); }
