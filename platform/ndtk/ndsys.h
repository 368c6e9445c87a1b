// Cursor, clipboard, display and file-name services.
#pragma once

#include <string>
#include <vector>

using NDVStr = std::string;

class NDWin;

class NDCursor {
 public:
  // The wait cursor on a window; the number picks the animation step.
  static void WaitCursor(NDWin* win, int step);
  static void ArrowCursor(NDWin* win);
  // The mouse pointer's position on the screen.
  static void QueryPos(int& x, int& y);
};

class NDClipboard {
 public:
  static void SetText(const std::string& text);
  static std::string QueryText();
};

class NDDsply {
 public:
  static void QueryExt(int& w, int& h);  // of the primary screen
};

class NDFName {
 public:
  // Relative to the current folder; accepts '\' as separator.
  static std::string CvtToAbsolute(const std::string& path);
};

class NDProgram {
 public:
  // Starts the program (found on the search path) with its arguments in folder, on its own;
  // false when it could not be started.
  static bool Start(const std::string& program, const std::string& folder,
                    const std::vector<std::string>& args = {});
  // The program's file on the search path; empty when there is none.
  static std::string Find(const std::string& program);
};
