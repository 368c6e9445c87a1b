/*
 * Holds the program's single set of hooks, created on first use.
 */
#include "platform/ndtk/ndhooks.h"

NDHooks& NDTestHooks() {
  static NDHooks hooks;
  return hooks;
}
