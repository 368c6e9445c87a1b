/*
 * Hands a stack-held application object to AfxWinMain, returning its result.
 */
#include "validation_gui/tvkgui_app.h"

int main(int argc, char** argv) {
  CTvkguiApp app;
  return AfxWinMain(app, argc, argv);
}
