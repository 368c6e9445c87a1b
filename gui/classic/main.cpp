// vorn2: the GUI program for classic PCI test cards.
#include "gui/classic/classic_variant.h"
#include "gui/shell/program.h"
#include "gui/shell/qrmhelp.h"

int main(int argc, char** argv) {
  QrmHelp help;  // for the whole run, before the frame
  return ProgramMain(argc, argv, ClassicVariant());
}
