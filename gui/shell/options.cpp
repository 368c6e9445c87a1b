/*
 * Scans the command line one option per call and turns the options into ShellOptions.
 */
#include "gui/shell/options.h"

#include <cstring>

int OptionScanner::Next(int argc, const char* const* argv, const char* letters) {
  if (optind >= argc) return -1;
  // Steps before looking, so when scanning ends optind is the index of the first unread argument,
  // or argc.
  ++optind;
  const char* arg = optind < argc ? argv[optind] : nullptr;
  if (!arg || arg[0] != '-') return -1;
  const char letter = arg[1];
  const char* entry = letter && letter != ':' ? std::strchr(letters, letter) : nullptr;
  if (!entry) return '?';
  optarg = nullptr;
  if (entry[1] == ':') {
    // The value may be attached or separate: -pa.ini and -p a.ini both give a.ini. In the separate
    // form optind moves on to the value, and a missing value leaves optarg null.
    if (arg[2]) {
      optarg = arg + 2;
    } else {
      ++optind;
      optarg = optind < argc ? argv[optind] : nullptr;
    }
  }
  return letter;
}

bool ParseCommandLine(int argc, const char* const* argv, ShellOptions& out,
                      void (*setDebug)(const char* option)) {
  OptionScanner scan;
  for (int letter; (letter = scan.Next(argc, argv, kOptionLetters)) != -1;) {
    // A value-taking option as the last argument has no value: treated as a wrong option.
    if (letter == '?' || !scan.optarg) return false;
    switch (letter) {
      case 'p':
        out.iniFile = scan.optarg;
        out.iniNamed = true;
        break;
      case 'd':
        if (setDebug) setDebug(scan.optarg);
        break;
      case 'b':
        out.reportFile = scan.optarg;
        break;
      default:
        return false;
    }
  }
  if (scan.optind < argc) out.settingsFile = argv[scan.optind];
  return true;
}
