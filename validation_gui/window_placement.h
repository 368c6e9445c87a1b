// Where and how a window was left, kept in a section of the program's profile: the normal
// rectangle (posX, posY, sizeX, sizeY), iconic and maximized.
#pragma once

#include <string>

#include "platform/afx/afx.h"

// The stored placement, where the section holds one; what it lacks stays as the window has it.
void RestorePlacement(CWnd& window, const std::string& section);
void StorePlacement(const CWnd& window, const std::string& section);
