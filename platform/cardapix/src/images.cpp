// Firmware and logic images loaded through a card handle: a check asks for
// an update until the image was loaded from the same file.
#include "platform/cardapix/src/sim.h"

using namespace cardapix;

namespace {

// The enumerators go as plain numbers into the keys of versions_loaded, so two kinds must not
// share a value.
enum Image : uint32_t { kXilinx, kJalk, kCore, kBios, kAltera, kPelm, kOrvel };
constexpr uint32_t kOrvelImages = 4;
constexpr uint32_t kDates = 7;
// A fixed build date: 2004-03-01 00:00:00 UTC.
constexpr uint32_t kBuildDate = 1078099200;

// Joins kind and slot into one key: Orvel image 2 gives "6/2", the BIOS image "3/0". The slash
// keeps the two numbers apart, so no two pairs share a key.
std::string loaded_key(uint32_t image, uint32_t slot) {
  return std::to_string(image) + "/" + std::to_string(slot);
}

// Records the file name as the loaded version and leaves the file itself unopened, so a name that
// leads nowhere loads as well as a real one. A later load into the same slot replaces the name.
vx_errtype load(const char* fn, int h, Image image, uint32_t slot, const char* file) {
  return on_card(
      fn, h,
      [&](Card& c) {
        if (!file) return c.fail(VX_ERR_NULL_POINTER, std::string(fn) + ": null file name");
        c.versions_loaded[loaded_key(image, slot)] = file;
        return VX_OK;
      },
      file);
}

// Answers through need: 1 when the slot holds nothing or was loaded under another name, 0 when the
// name matches. It compares names, not contents, so a file changed in place asks for no update.
vx_errtype check(const char* fn, int h, Image image, uint32_t slot, const char* file,
                 uint32_t* need) {
  return on_card(
      fn, h,
      [&](Card& c) {
        if (!file || !need) return c.fail(VX_ERR_NULL_POINTER, std::string(fn) + ": null address");
        // Looked up with find, so that a check leaves no empty entry behind for a slot never
        // loaded.
        auto it = c.versions_loaded.find(loaded_key(image, slot));
        *need = it == c.versions_loaded.end() || it->second != file ? 1 : 0;
        return VX_OK;
      },
      file, need);
}

vx_errtype no_image(Card& c, uint32_t image) {
  return c.fail(VX_ERR_BAD_ARGUMENT, "No Orvel image " + std::to_string(image));
}

}  // namespace

// The kinds with a single image all use slot 0; only the Orvel calls pass a slot of their own.
vx_errtype VornXXilinxLoad(int h, const char* f) {
  return load("VornXXilinxLoad", h, kXilinx, 0, f);
}
vx_errtype VornXJalkLoad(int h, const char* f) { return load("VornXJalkLoad", h, kJalk, 0, f); }
vx_errtype VornXCoreLoad(int h, const char* f) { return load("VornXCoreLoad", h, kCore, 0, f); }
vx_errtype VornXBiosLoad(int h, const char* f) { return load("VornXBiosLoad", h, kBios, 0, f); }
vx_errtype VornXAlteraLoad(int h, const char* f) {
  return load("VornXAlteraLoad", h, kAltera, 0, f);
}
vx_errtype VornXPelmLoad(int h, const char* f) { return load("VornXPelmLoad", h, kPelm, 0, f); }

vx_errtype VornXXilinxCheck(int h, const char* f, uint32_t* need) {
  return check("VornXXilinxCheck", h, kXilinx, 0, f, need);
}
vx_errtype VornXJalkCheck(int h, const char* f, uint32_t* need) {
  return check("VornXJalkCheck", h, kJalk, 0, f, need);
}
vx_errtype VornXCoreCheck(int h, const char* f, uint32_t* need) {
  return check("VornXCoreCheck", h, kCore, 0, f, need);
}
vx_errtype VornXBiosCheck(int h, const char* f, uint32_t* need) {
  return check("VornXBiosCheck", h, kBios, 0, f, need);
}
vx_errtype VornXAlteraCheck(int h, const char* f, uint32_t* need) {
  return check("VornXAlteraCheck", h, kAltera, 0, f, need);
}

vx_errtype VornXOrvelLoad(int h, uint32_t image, const char* f) {
  // load takes any slot, so the range 0 to 3 has to be checked here. The refusal still runs
  // through on_card, which gives it a card to put the reason in.
  if (image >= kOrvelImages)
    return on_card(
        "VornXOrvelLoad", h, [&](Card& c) { return no_image(c, image); }, image, f);
  return load("VornXOrvelLoad", h, kOrvel, image, f);
}

// Writes the same key as VornXOrvelLoad, so VornXOrvelCheck answers alike after either load.
vx_errtype VornXOrvelLoadAdv(int h, uint32_t image, uint32_t maxbytes, const char* f) {
  if (image >= kOrvelImages)
    return on_card(
        "VornXOrvelLoadAdv", h, [&](Card& c) { return no_image(c, image); }, image, maxbytes, f);
  return load("VornXOrvelLoadAdv", h, kOrvel, image, f);
}

vx_errtype VornXOrvelCheck(int h, uint32_t image, const char* f, uint32_t* need) {
  if (image >= kOrvelImages)
    return on_card(
        "VornXOrvelCheck", h, [&](Card& c) { return no_image(c, image); }, image, f, need);
  return check("VornXOrvelCheck", h, kOrvel, image, f, need);
}

vx_errtype VornXOrvelImageErase(int h, uint32_t image) {
  return on_card(
      "VornXOrvelImageErase", h,
      [&](Card& c) {
        if (image >= kOrvelImages) return no_image(c, image);
        // Erasing a key that is not there does nothing, so an empty image erases with VX_OK. The
        // next check then answers 1.
        c.versions_loaded.erase(loaded_key(kOrvel, image));
        return VX_OK;
      },
      image);
}

// Whatever the sector, the record of the whole image goes, since an image with a part erased no
// longer matches its file.
vx_errtype VornXOrvelSectorsErase(int h, uint32_t image, uint32_t sector) {
  return on_card(
      "VornXOrvelSectorsErase", h,
      [&](Card& c) {
        if (image >= kOrvelImages) return no_image(c, image);
        c.versions_loaded.erase(loaded_key(kOrvel, image));
        return VX_OK;
      },
      image, sector);
}

// The caller's array must have room for seven values. The first is the build date itself and the
// last is 1078099200 + 6 * 86400 = 1078617600.
vx_errtype VornXAlteraDateGet(int h, uint32_t* dates) {
  return on_card(
      "VornXAlteraDateGet", h,
      [&](Card& c) {
        if (!dates) return c.fail(VX_ERR_NULL_POINTER, "VornXAlteraDateGet: null address");
        // One day apart, so that the seven parts are told apart.
        for (uint32_t i = 0; i < kDates; ++i) dates[i] = kBuildDate + i * 86400;
        return VX_OK;
      },
      dates);
}
