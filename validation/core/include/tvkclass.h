// The root of one validation setup and the library's main entry for its
// hosts: the settings file's root section, the pools of all tests and all
// test cards, the scenarios as children, the named log mutex that also keeps
// a second instance from starting, the settings file names and the folders
// of the files it writes. Its worker thread runs the scenarios one after the
// other, polls them, copies their logs into the root's log, collects their
// final reports and writes the result banner.
//
// A host: constructs it, sets the default folders, loads (FileLoad or
// CommandLineInit), edits, Run, polls Status and GetNewLog while st_STARTED
// or st_RUNNING, Stop to abort, reports, FileSave, deletes it.
#pragma once

#include <iosfwd>
#include <mutex>

#include "service/bstring.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvkmutex.h"
#include "validation/core/include/tvkpool.h"
#include "validation/core/include/tvkthread.h"
#include "validation/core/include/tvktimer.h"

class TVKSelect;

class TVKClass : public TVKThread {
 public:
  enum EFileType : int32_t {
    FT_TXT = 0,  // the log file
    FT_TKV = 1,  // settings; the card drivers' permutation reports
    FT_WFM = 2,  // uploaded trace files
    FT_LASTENTRY = 3,
  };
  struct SDefaultDirs {
    EFileType fileType = FT_LASTENTRY;
    BString directory;
  };

  // The name of the log mutex that stands for the one instance.
  static constexpr char kLogMutexName[] = "TVK_Log_Mutex";

  // An empty setup; throws when the log mutex exists already (another
  // instance). Tests give a mutex name of their own.
  explicit TVKClass(const char* logMutexName = kLogMutexName);
  // Stops a run, saves a modified setup; throws nothing.
  ~TVKClass() override;

  // Builds the setup from the root section; errors are thrown together.
  void Init() override;
  // Throws every configuration error, else starts the worker thread.
  void Run() override;
  // Writes the abort line and waits for the worker to end the run.
  void Stop() override;
  void Check(BErr& errors) override;
  void RemoveObject(ETVKObjectType type, const BString& id) override;
  void InsertObject(TVKBase* object) override;
  // The default setup: one scenario and a test per test function.
  void Default() override;
  // The whole root log, or nothing while the worker writes it.
  std::ostream& GetLog(std::ostream& os) override;
  // The root log's new text, or nothing while the worker writes it.
  std::ostream& GetNewLog(std::ostream& os) override;
  std::ostream& StaticReport(std::ostream& os) override;
  TVKClass* GetTVKClass() const override { return const_cast<TVKClass*>(this); }
  bool IsOfflineMode() const override { return m_offline; }
  bool StopOnError() override;
  void UpdateSettings(TVKPropSection& section) override;
  void SaveSettings(TVKPropSection& section) override;

  // Names and opens the log file (in the FT_TXT folder).
  virtual void OpenLogFile(const BString& name);
  virtual const TVKList* GetTestList() const { return m_testPool.GetChildList(); }
  virtual const TVKList* GetCardList() const { return m_cardPool.GetChildList(); }
  virtual const TVKPool* GetTestPool() const { return &m_testPool; }
  virtual const TVKPool* GetCardPool() const { return &m_cardPool; }

  // A new scenario, test or (offline only) test card with its defaults,
  // owned by the root.
  TVKBase* CreateObject(ETVKObjectType type);
  // A selection over a scenario's tests or a test's cards (null for a test
  // card); the caller owns it.
  TVKSelect* GetSelectionObject(TVKBase* object);
  const char* CommandLineUsage() const;
  // "dhl:s:o": default setup, load a file, save name, offline; then FileLoad.
  void CommandLineInit(int argc, char* const argv[]);
  // Discards the setup, loads the file (default setup without name), Init.
  void FileLoad(const char* name, bool offline);
  // A modified setup to the save name, else to the loaded name and "~".
  void FileSave();
  void FileSaveAs(const char* name);
  void OfflineMode(bool on);
  long GetTotalDuration() const;
  void SetDefaultDir(EFileType kind, const BString& directory);
  const BString& GetDefaultDir(EFileType kind) const;
  // A bare name goes into the kind's folder; names with a drive or folder stay.
  void MakeFilePath(EFileType kind, BString& name) const;
  // Why the last run ended in error, one line per failure ("Testcard <C1>:
  // Card Error: ..." for an object's runtime error, "Test <T1>: failed" for
  // an object that failed without one, then the run's own errors); empty
  // while a run goes on, and after a run that did not end in error. It is
  // set before the state turns to st_ERROR.
  BString GetRunError() const;

 protected:
  void RunLoop() override;
  // Empties the scenario list and both pools.
  void Discard();

 private:
  // The entry of a kind; the kind's assertion or "Unknown file type".
  const SDefaultDirs& DirEntry(EFileType kind) const;
  // Writes the run's results block; the result it makes.
  EState WriteResults(int errorTotal, EState result, bool aborted);
  void SetRunError(const BString& text);

  TVKPropSection m_section;
  BString m_fileName;
  BString m_saveName;
  bool m_modified = false;
  bool m_offline = false;
  TVKPool m_testPool;
  TVKPool m_cardPool;
  TVKMutex m_logMutex;
  SDefaultDirs m_defaultDirs[FT_LASTENTRY + 1];
  // The worker's sleep between polls; a stop cuts it short.
  TVKTimer m_pollTimer;
  mutable std::mutex m_runErrorMutex;
  BString m_runError;
};
