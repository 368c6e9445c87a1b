// vornx: the GUI program for PCI-X test cards.
#include "gui/pcix/pcix_help.h"
#include "gui/pcix/pcix_variant.h"
#include "gui/shell/program.h"

int main(int argc, char** argv) {
  PcixHelp help;  // for the whole run, before the frame
  return ProgramMain(argc, argv, PcixVariant());
}
