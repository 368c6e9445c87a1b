// Command line of the GUI programs: [-p inifile] [-d debugflag] [-b repfile] [vrnfile].
#pragma once

#include <optional>
#include <string>

constexpr const char* kUsageText = "vorn [-p inifile] [-d debugflag] [-b repfile] [vrnfile]\n";
constexpr const char* kOptionLetters = "p:d:b:?";

// What the command line sets; the frame and the main window read it.
struct ShellOptions {
  std::string iniFile = "vorn.ini";
  bool iniNamed = false;   // -p was given
  std::string reportFile;  // non-empty: batch mode
  std::optional<std::string> settingsFile;
  std::string programDir;  // the folder of the program file
};

// Option scanning of the programs: scanning stops at the first argument that is not an option
// (so options after the settings file are not read), "--" means nothing, and arguments are
// never reordered.
struct OptionScanner {
  int optind = 0;                // last argument looked at; argv[0] is the program
  const char* optarg = nullptr;  // value of the last option that takes one

  // The option letter, '?' for a letter not in letters, -1 when the options end.
  int Next(int argc, const char* const* argv, const char* letters);
};

// Reads the options into out, hands each -d value to setDebug (the card stack's debug switches,
// ShellVariant::setDebug; null: nowhere), and takes the first argument left as the settings file.
// False for an unknown option or a value missing after the last option: the caller prints the
// usage text.
bool ParseCommandLine(int argc, const char* const* argv, ShellOptions& out,
                      void (*setDebug)(const char* option) = nullptr);
