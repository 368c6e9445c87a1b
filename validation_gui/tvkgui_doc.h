// The program's only document: one validation setup in one settings file (*.tkv), held by the
// engine's root object. Adds the run bookkeeping, the apply protocol between the detail form
// and the library objects, the online/offline switch and the file, apply, run and stop
// commands.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/afx/afx.h"
#include "validation_gui/tvk_engine.h"

class CTvkNode;
class CLeftView;

// Update hints of the views; the object passed is the node where one is named.
enum ETvkHint : intptr_t {
  HINT_SETUP_CHANGED = 1,
  HINT_FOLDERS_CHANGED = 2,
  HINT_SHOW_NODE = 3,  // node
  HINT_NEW_DOCUMENT = 4,
  HINT_DELETE_NODE = 5,   // node
  HINT_NODE_RENAMED = 6,  // node
  HINT_RUN_STARTED = 7,
  HINT_RESERVED = 8,
};

class CTvkguiDoc : public CDocument {
 public:
  CTvkguiDoc();

  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;
  bool SaveModified() override;
  // After an open whose file had errors the document keeps no name.
  void SetPathName(const std::string& path, bool addToMRU = true) override;

  // Asks the detail form to write its edits; false when the caller must give up (a run is
  // active, the user cancelled or an entry is invalid).
  virtual bool ApplyChanges(bool silent);
  virtual bool SetOfflineMode(bool offline);
  void Run();
  void Stop();

  bool IsRunning() const;
  bool CanRun();
  // True once after each run that has ended, however fast it ended.
  bool TakeEndedRun();
  // While running the time since the start; afterwards the last value.
  CTimeSpan GetElapsed();
  CTimeSpan GetTotalDuration() const;
  CTime GetPlannedEnd() const;
  CTime GetRunStart() const { return runStart_; }
  std::ostream& GetStaticReport(std::ostream& os) { return engine_.StaticReport(os); }
  // The IDs of the object's children, comma-separated, or "<None Configured>".
  static std::string ChildIdText(const TVKBase* object);

  CTvkEngine& Engine() { return engine_; }

 private:
  CLeftView* Tree() const;
  // The tree selects its root item; false when the selection was refused.
  bool SelectRoot() const;
  void OnFileSave(unsigned id);
  void OnFileNew();

  CTvkEngine engine_;
  bool keepUntitled_ = false;
  CTime runStart_;
  CTimeSpan elapsed_;
  bool runStarted_ = false;  // a run started whose end nobody took yet
};
