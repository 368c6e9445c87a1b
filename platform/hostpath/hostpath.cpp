/*
 * Turns a possibly null file name into one with forward slashes.
 */
#include "platform/hostpath/hostpath.h"

#include <algorithm>

std::string HostPath(const char* name) {
  std::string path = name ? name : "";
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}
