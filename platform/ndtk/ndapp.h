// Start, event loop and end of a toolkit program.
#pragma once

class QApplication;

// Creates the application object. Call once, before any window.
void ToolkitInit(int& argc, char** argv);
// Runs the event loop until the last window has terminated.
void ToolkitRun();
// Whether ToolkitRun's loop runs.
bool ToolkitRunning();
// Deletes the windows still open and the application object.
void ToolkitTerm();
