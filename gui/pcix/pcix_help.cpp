/*
 * Keeps names starting with "Help" as keys; others use QrmHelp's lookup.
 */
#include "gui/pcix/pcix_help.h"

std::string PcixHelp::SearchKey(const std::string& name) const {
  return name.starts_with("Help") ? name : QrmHelp::SearchKey(name);
}
