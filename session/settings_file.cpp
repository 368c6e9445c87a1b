// Card settings files: loading one programs the card, saving one reads the
// card back first.
#include <cstdio>
#include <string>

#include "hwlayer/messages.h"
#include "session/default_tables.h"
#include "session/vornclass.h"

namespace {

const char kSettingsFileCannotWrite[] = "Cannot write %s";

std::string with_file(const char* format, const char* file) {
  char text[1024];
  std::snprintf(text, sizeof text, format, file ? file : "");
  return text;
}

}  // namespace

const char* Vornclass::vrn_file_saveload(const char* file, int load) {
  if (load) {
    // Read apart first, so that an unreadable file leaves store, graph
    // and card as they are.
    Prop loaded;
    loaded.set_prop_default(vorn_card_defaults);
    if (loaded.read(file) != 0) {
      error_ = with_file(msg_cant_open, file).c_str();
      return error_text();
    }
    destroy_xrefs();
    card_ = loaded;
    make_xrefs();
    return VrnProp2Cardapi(load);
  }
  // The file is written even when the read-back failed; that error wins.
  const char* text = VrnProp2Cardapi(0);
  const int written = card_.write(file);
  if (text || written == 0) return text;
  error_ = with_file(kSettingsFileCannotWrite, file ? file : card_.filename()).c_str();
  return error_text();
}
