// The GUI's ties to the card stack: the interpreter channel and the card session over it. Not
// part of the shared GUI libraries: card_stack.cpp is compiled into each program against its own
// interpreter (vornx's guipcix against cmdexecx, vorn2's guiclassic against cmdexecp, which have
// the same names), and into the test programs of the shared libraries against cmdexecx.
#pragma once

#include <memory>
#include <string>

#include "gui/shell/card_session.h"
#include "gui/shell/channel.h"

// The interpreter of the card stack with the frame's host callbacks (ShellVariant::makeChannel).
std::unique_ptr<CommandChannel> MakeInterpreterChannel(const std::string& iniPath);
// The session of the frame's interpreter (ShellVariant::cardSession); calls fail with a text
// while there is none.
CardSession& FrameCardSession();
