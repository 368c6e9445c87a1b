// vornx: the GUI program for PCI-X test cards.
#include "gui/pcix/pcix_variant.h"
#include "gui/shell/program.h"

int main(int argc, char** argv) { return ProgramMain(argc, argv, PcixVariant()); }
