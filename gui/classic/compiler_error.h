// Where a compile error of the exerciser's program texts lies. The failed command's error text
// names the line as "line <n>:" ("ERROR: line 12: unknown attribute"), and get_compiler_err()
// answers which text holds it; the editor of that text then shows the line.
#pragma once

#include <string>

// The error text of a compile error in that line.
std::string CompilerErrorText(unsigned line, const std::string& message);
// The line an error text names, 0 when it names none.
unsigned CompilerErrorLine(const std::string& errorText);
// After a failed compile or exerciser start with that error text: asks the session which text
// failed and shows the line in its editor. Nothing when the answer names no editor or the
// text no line.
void ShowCompilerError(const std::string& errorText);
