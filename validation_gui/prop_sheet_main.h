// The options of the program, in the profile's section "Options": auto-save and the time-span
// format on the General page, the default folders of settings, report and waveform files on
// the Directories page. Each page reads its values when it is made and writes them on OK.
#pragma once

#include <string>

#include "platform/afx/afx.h"

class CPropPageGen : public CPropertyPage {
 public:
  // A value the profile lacks is the one the program uses now.
  CPropPageGen();
  void DoDataExchange(CDataExchange* dx) override;
  // Writes the values only when the user clicked one of them.
  void OnOK() override;

  bool m_autosave = true;
  int m_timeSpanFormat = 0;
  bool m_modified = false;
};

class CPropPageDirs : public CPropertyPage {
 public:
  CPropPageDirs();
  void DoDataExchange(CDataExchange* dx) override;
  // Every folder must be empty or exist; existing ones are shown with their full path.
  bool OnKillActive() override;
  void OnOK() override;

  // The shell's folder chooser on folder; a name typed that is no folder may be created.
  bool BrowseForFolder(const std::string& title, std::string& folder);

  std::string m_reports;
  std::string m_settings;
  std::string m_waveforms;

 private:
  void Browse(const char* title, std::string& folder);
};

class CPropSheetMain : public CPropertySheet {
 public:
  CPropSheetMain(unsigned captionId, CWnd* parent, int selectPage = 0);

  CPropPageGen m_general;
  CPropPageDirs m_directories;
};
