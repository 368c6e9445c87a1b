// Firmware images: the simulated board keeps the bytes of every image
// written to it, so a check compares the files with what was written.
#include <optional>

#include "platform/cardapix/src/sim.h"
#include "platform/hostpath/regular_file.h"

using namespace cardapix;

namespace {

// Boards of type 6 and 8 take images 4-10, every other board 0-3.
bool in_set(vx_hwtype type, int image) {
  const bool second = type == VX_HW_T4481A || type == VX_HW_T4481B;
  return second ? image >= 4 : image < 4;
}

// An empty optional means the file could not be read, which keeps that case apart from a file with
// no bytes.
std::optional<std::string> read_image(const char* path) {
  std::string bytes;
  if (!ReadRegularFile(path, bytes)) return std::nullopt;
  return bytes;
}

// The images of the board on a port, or null when none answers there.
FirmwareImages* board_images(vx_porttype port, uint32_t portnum) {
  if (!card_on_port(port, portnum)) return nullptr;
  // The index operator creates the entry on first use, so a board that was never written also gets
  // an image set to compare with or write to.
  return &state().firmware[{port, portnum}];
}

// The text is passed as an argument of "%s", so a percent sign in a file path is not taken for a
// format directive. A null callback means no progress output.
void print(vx_hwprintfunc fn, const std::string& text) {
  if (!fn) return;
  char format[] = "%s";
  fn(format, text.c_str());
}

}  // namespace

vx_errtype VornXHardwareDetect(vx_porttype port, uint32_t portnum, vx_hwtype* type, int* found) {
  return free_call<vx_errtype>(
      "VornXHardwareDetect", VX_OK,
      [&] {
        if (!type || !found) return VX_ERR_NULL_POINTER;
        *found = 0;
        // When no board answers, the caller finds 0 in found and its type variable unchanged.
        auto fig = card_on_port(port, portnum);
        if (!fig) return VX_ERR_NO_CARD;
        *type = fig->hw;
        *found = 1;
        return VX_OK;
      },
      port, portnum, type, found);
}

vx_errtype VornXHardwareCheck(vx_hwtype type, vx_porttype port, uint32_t portnum,
                              const char* const paths[VX_IMAGE_COUNT],
                              uint8_t flags[VX_IMAGE_COUNT]) {
  return free_call<vx_errtype>(
      "VornXHardwareCheck", VX_OK,
      [&] {
        if (!paths || !flags) return VX_ERR_NULL_POINTER;
        FirmwareImages* held = board_images(port, portnum);
        if (!held) return VX_ERR_NO_CARD;
        // Results are gathered here and copied out only at the end, so an error on a later file
        // leaves the caller's flags untouched. Images outside the set of the type keep the mark 0.
        uint8_t marks[VX_IMAGE_COUNT] = {};
        for (int i = 0; i < VX_IMAGE_COUNT; ++i) {
          if (!in_set(type, i)) continue;
          // A check needs a path for every image of the set, whereas an update takes a null path
          // as "leave this image alone".
          if (!paths[i]) return VX_ERR_NULL_POINTER;
          auto bytes = read_image(paths[i]);
          if (!bytes) return VX_ERR_IMAGE_FILE;
          // 1 marks an image whose file differs from what the board holds, 0 one that matches.
          marks[i] = *bytes != (*held)[i];
        }
        std::copy(std::begin(marks), std::end(marks), flags);
        return VX_OK;
      },
      type, port, portnum, paths, flags);
}

// Works in two passes: the first reads and checks every file, the second moves the bytes into the
// board and reports progress. Percentages go out with a leading "#", messages with a leading "$".
// With no path given, nothing is written and the call still succeeds.
vx_errtype VornXHardwareUpdate(vx_hwtype type, vx_porttype port, uint32_t portnum,
                               const char* const paths[VX_IMAGE_COUNT], vx_hwprintfunc print_fn) {
  return free_call<vx_errtype>(
      "VornXHardwareUpdate", VX_OK,
      [&] {
        if (!paths) return VX_ERR_NULL_POINTER;
        FirmwareImages* held = board_images(port, portnum);
        if (!held) return VX_ERR_NO_CARD;
        // Every file is read first, so that a bad one leaves the board as it was.
        std::optional<std::string> images[VX_IMAGE_COUNT];
        int count = 0;
        for (int i = 0; i < VX_IMAGE_COUNT; ++i) {
          if (!paths[i]) continue;
          if (!in_set(type, i)) return VX_ERR_IMAGE_SET;
          if (!(images[i] = read_image(paths[i]))) return VX_ERR_IMAGE_FILE;
          ++count;
        }
        int done = 0;
        print(print_fn, "#0");
        for (int i = 0; i < VX_IMAGE_COUNT; ++i) {
          if (!images[i]) continue;
          print(print_fn, std::string("$Writing ") + paths[i]);
          (*held)[i] = std::move(*images[i]);
          // The division is reached only for an image that was read, so count is at least 1. With
          // three images the reports are 33, 66 and 100.
          print(print_fn, "#" + std::to_string(++done * 100 / count));
        }
        print(print_fn, "$Update done");
        return VX_OK;
      },
      type, port, portnum, paths, print_fn);
}
