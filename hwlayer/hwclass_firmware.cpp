// Firmware check and update of the board's images from a directory.
#include <array>
#include <string>

#include "hwlayer/hwclass.h"
#include "hwlayer/hwclass_errors.h"
#include "platform/hostpath/hostpath.h"
#include "platform/hostpath/regular_file.h"

namespace {

const char kBadMode[] = "ERROR: Invalid value for parameter UpdateMode";
const char kNoDirectory[] = "No directory of image files given.";
const char kOfflineUpdate[] = "Cannot update in Offline/Demo mode. Sorry.";
const char kOfflineCheck[] = "Cannot check in Offline/Demo mode. Sorry.";

// The order is the image index: in_set, the marks and the path list handed to the library all
// count by it, so an entry can't be moved alone.
constexpr std::array<const char*, VX_IMAGE_COUNT> kImages = {
    "core_hex.mot", "bios_hex.mot",   "xilinx75.mot",   "deep_hex.mot",
    "xilinx81.mot", "core_hex2x.mot", "bios_hex2x.mot", "orvelFailSafe.rbf",
    "orvelPCI.rbf", "orvelPCIX.rbf",  "orvelPCIX2.rbf",
};

// Boards of type 6 and 8 take images 4-10, the others 0-3.
bool in_set(vx_hwtype type, int image) {
  // The two sets never overlap: image 7 belongs to a T4481A or T4481B and to no other type, image
  // 3 the other way round.
  return type == VX_HW_T4481A || type == VX_HW_T4481B ? image >= 4 : image < 4;
}

// The library says only that an image could not be read: the text names the first of the
// board's images that cannot be, and its folder.
ErrorClass image_error(vx_errtype rc, vx_hwtype type, const char* directory,
                       const std::array<std::string, VX_IMAGE_COUNT>& paths, bool update) {
  if (rc != VX_ERR_IMAGE_FILE) return generic(rc);
  for (int i = 0; i < VX_IMAGE_COUNT; ++i) {
    std::string bytes;
    // Images outside the board's set are skipped, so a missing file that the board doesn't use is
    // not blamed. If every file of the set can be read by now, the library's general text is the
    // answer.
    if (!in_set(type, i) || ReadRegularFile(paths[i].c_str(), bytes)) continue;
    const std::string text = "Cannot read the firmware image file " + std::string(kImages[i]) +
                             " in the folder " + HostPath(directory) +
                             (update ? "; nothing was written." : ".");
    return text_error(text.c_str());
  }
  return generic(rc);
}

}  // namespace

// Mode 0 checks the board of the current settings, mode 2 the board on the given port, and mode 1
// also writes the images. The check picks the images, message_ collects their paths for the
// caller, and *count tells how many there are. The connection is closed first and opened again
// only at the end of a run without errors.
ErrorClass Hwclass::HwUpdate(vx_porttype port, uint32_t portnum, const char* directory, int mode,
                             int* count, const char** text) {
  int scratch = 0;
  if (!count) count = &scratch;
  *count = 0;
  ErrorClass err;
  // Bad arguments change nothing, not even the connection.
  if (mode < 0 || mode > 2) return err = kBadMode;
  if (!directory) return err = kNoDirectory;
  CloseVorn();

  vx_hwtype type = VX_HW_NONE;
  bool offline = false;
  if (mode == 0) {
    type = CurrHwInfoStruct().type;
    uint32_t baud = 0;
    offline = DetectPort(&port, &portnum, &baud) == HW_OFFLINE;
    if (offline) port = VX_PORT_OFFLINE;
  } else {
    int found = 0;
    if (vx_errtype rc = VornXHardwareDetect(port, portnum, &type, &found)) return generic(rc);
    offline = port == VX_PORT_OFFLINE;
  }
  const char* board = MapBoard2String(type);
  message_ = std::string("Hardware: ") + (board ? board : "") + "\n" +
             (mode == 1 ? "Updating from" : "Update needed from") + ":\n";
  // Set already here so that the offline and error returns below still hand out the heading.
  if (text) *text = message_.c_str();
  if (offline) return err = mode == 1 ? kOfflineUpdate : kOfflineCheck;

  std::array<std::string, VX_IMAGE_COUNT> paths;
  std::array<const char*, VX_IMAGE_COUNT> path_list{};
  for (int i = 0; i < VX_IMAGE_COUNT; ++i) {
    // The directory is joined as it stands: "C:\fw\" gives "C:\fw\.\core_hex.mot". path_list
    // points into these strings, so paths must not change while the list is in use.
    paths[i] = std::string(directory) + ".\\" + kImages[i];
    path_list[i] = paths[i].c_str();
  }
  std::array<uint8_t, VX_IMAGE_COUNT> marks{};
  // This setting skips the comparison with the board and marks its whole image set.
  if (host_true("HWUpdate.All")) {
    for (int i = 0; i < VX_IMAGE_COUNT; ++i) marks[i] = in_set(type, i);
  } else if (vx_errtype rc =
                 VornXHardwareCheck(type, port, portnum, path_list.data(), marks.data())) {
    return image_error(rc, type, directory, paths, mode == 1);
  }
  for (int i = 0; i < VX_IMAGE_COUNT; ++i) {
    if (!marks[i]) {
      // A null path tells the update call which images to leave out.
      path_list[i] = nullptr;
      continue;
    }
    ++*count;
    message_ += paths[i] + "\n";
  }
  if (*count == 0) message_ += " --NONE--\n";
  // Taken again because appending may have moved the string's buffer, which would leave the
  // earlier pointer dangling.
  if (text) *text = message_.c_str();
  if (mode == 1 && *count > 0) {
    vx_hwprintfunc print = callbacks_ ? callbacks_->host_cb7 : nullptr;
    if (vx_errtype rc = VornXHardwareUpdate(type, port, portnum, path_list.data(), print))
      return image_error(rc, type, directory, paths, true);
  }
  return OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
}
