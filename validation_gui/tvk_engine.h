// The engine wrapper: owns the setup's root object and is the only place that calls its file,
// run, mode, folder and report operations. Each call is guarded: a library error becomes a
// message box (the operation's prefix, a blank line, the error text) and the call gives its
// neutral value; nothing leaves the wrapper.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "service/berr.h"
#include "validation/core/include/tvkbase.h"

class TVKClass;

// The error box of the program: prefix, "\n\n" and the error text; the text alone without
// prefix.
void ShowTvkError(const std::string& prefix, const BErr& error);
// Runs the library call; false when it threw (the error was shown with the prefix).
bool TvkGuard(const std::string& prefix, const std::function<void()>& call);

class CTvkEngine {
 public:
  // The root object with ID "TVK" and the library's default folders from the registry.
  CTvkEngine();
  virtual ~CTvkEngine();
  CTvkEngine(const CTvkEngine&) = delete;
  CTvkEngine& operator=(const CTvkEngine&) = delete;

  // Null when its creation failed; then every operation does nothing.
  TVKClass* Root() const { return root_.get(); }
  // The file's setup, or the library's default setup without a name. False when the library
  // reported errors (the setup may be partly loaded).
  bool Load(const char* fileName, bool offline);
  bool SaveAs(const char* fileName);
  // The folders of the log, the permutation reports and the traces from the frame's options.
  void SetDirectories();
  TVKBase* CreateObject(ETVKObjectType type);
  bool RemoveObject(TVKBase* object);
  bool Run();
  bool Stop();
  bool IsOfflineMode();
  bool SetOfflineMode(bool offline);
  std::ostream& StaticReport(std::ostream& os);
  // The root's state; -1 without a root.
  int State() const;

 private:
  void SetDirectories(const char* prefix, const std::string& reports, const std::string& waveforms);
  std::unique_ptr<TVKClass> root_;
};
