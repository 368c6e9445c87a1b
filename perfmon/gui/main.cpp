/*
 * Hands the application object to the framework, whose result becomes the exit code.
 */
#include "perfmon/gui/perf_app.h"

int main(int argc, char** argv) {
  CPerfApp app;
  return AfxWinMain(app, argc, argv);
}
