// How the grid widgets reach the program: its message box and the beep. The GUI frame installs
// its own message box (the program's title and cursor handling); tests count beeps.
#pragma once

#include <functional>
#include <string>

struct GridHost {
  // Shows text with one button labelled button ("" = the box's own "OK").
  std::function<void(const std::string& text, const std::string& button)> message;
  std::function<void()> beep;
};

// The hooks in force; empty members fall back to the toolkit alert and the system beep.
GridHost& TheGridHost();

void GridMessage(const std::string& text, const std::string& button);
void GridBeep();
