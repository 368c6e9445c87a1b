/*
 * Holds the one shared set of hooks, built on first use.
 */
#include "platform/afx/afxhooks.h"

AfxHooks& AfxTestHooks() {
  static AfxHooks hooks;
  return hooks;
}
