// The root of perf's object tree: the card pool. It owns the test cards
// (found by the port scan of perf's PCI-X driver, or offline made from the
// settings file's card sections), knows the selected one, loads and saves the settings file and
// switches between online and offline mode. Progress requests of the cards end here, at the
// callback the program installs.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "perfmon/testcard.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvkpool.h"

namespace perf {

class TVKPool : public ::TVKPool {
 public:
  // percent 0 with a text opens the display, -1 closes it; answers whether
  // the display is there (for a step: whether to go on).
  using ProgressCallback = bool (*)(int percent, const char* text);

  TVKPool(TVKBase* parent, ETVKObjectType type);
  ~TVKPool() override;

  // Reads the settings file (none: defaults), then rebuilds the members.
  // The errors of both are thrown together; what could be built stays.
  void FileLoad(const char* fileName, bool offline);
  // Writes the members' and the pool's settings; only once loaded.
  void FileSave();
  void FileSaveAs(const char* fileName);
  // Saves the settings into the chain and rebuilds the members in the other
  // mode; a failure restores the mode and throws "Unable to switch to ... mode:".
  void OfflineMode(bool offline);
  bool IsOfflineMode() const override { return m_bOffline; }

  void Init() override;
  // The framework's card list (validation/core/tvkcardlist.h) over perf's
  // drivers; online its cards are closed again once bound (the selection
  // opens one), offline without cards it holds one of the default model.
  void InitList(TVKPropSection* section) override;
  void RemoveObject(ETVKObjectType type, const BString& id) override;
  std::ostream& StaticReport(std::ostream& os) override;
  void UpdateSettings(TVKPropSection& section) override { TVKBase::UpdateSettings(section); }
  void SaveSettings(TVKPropSection& section) override { TVKBase::SaveSettings(section); }

  // Closes the selected card and opens the one at index; ignored outside the list. A rebuild
  // of the members (a mode switch, a file) selects the same card again when it is still there,
  // else the card last chosen in the new mode.
  void Select(int index);
  TVKTestCard* GetSelected() const;
  int GetSelectedIndex() const { return m_selected; }
  // Removes a member and its section; a removed selected card is closed and
  // the selection moves to a member still there.
  void RemoveAt(int index);
  int Count() const { return m_childList ? m_childList->Count() : 0; }
  TVKTestCard* At(int index) const;

  // A trace upload is refused while the disk that would take the file has less free space
  // than this, in bytes.
  static constexpr uint64_t kDefaultUploadFreeSpace = uint64_t{512} << 20;
  void SetUploadFreeSpace(uint64_t bytes) { m_uploadFreeSpace = bytes; }
  uint64_t UploadFreeSpace() const { return m_uploadFreeSpace; }

  void SetProgressCallback(ProgressCallback callback) { m_pfnProgress = callback; }
  bool ProgressStart(const char* text);
  bool ProgressStep(int percent);
  bool ProgressEnd();

  const BString& FileName() const { return m_fileName; }
  TVKPropSection& Settings() { return m_settings; }

 protected:
  // The root of perf answers as an orphan: no stop on errors.
  bool StopOnError() override { return false; }

 private:
  // The selection after the members were rebuilt (none without members), its card opened.
  void SelectAfterRebuild(const BString& previous);
  // The member with the ID; -1 without one.
  int IndexOf(const BString& id) const;

  TVKPropSection m_settings;
  BString m_fileName;
  BString m_saveAsName;
  bool m_bInitialised = false;
  bool m_bOffline = false;
  int m_selected = -1;
  // The ID of the card last selected online [0] and offline [1].
  BString m_chosen[2];
  ProgressCallback m_pfnProgress = nullptr;
  uint64_t m_uploadFreeSpace = kDefaultUploadFreeSpace;
};

}  // namespace perf
