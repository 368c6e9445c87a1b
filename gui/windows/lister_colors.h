// The colour patterns of the two listers: a row that contains one of four texts is drawn in
// that pattern's colour. They are kept in the card settings ("XLister.ColPatt0", "XLister.Col0"
// ...) and edited in the modal colour dialog "xlister.WinColorPicker".
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/ndtk/ndwin.h"

struct ListerColors {
  static constexpr int kPatterns = 4;
  std::array<std::string, kPatterns> patterns;
  std::array<unsigned short, kPatterns> colors{};

  // prefix: "XLister" or "BLister". An absent or empty answer gives an empty pattern and
  // colour 0; errors are not shown.
  void Read(const char* prefix);
  void Write(const char* prefix) const;
  // The colour of the first non-empty pattern, in order, that occurs in text.
  std::optional<unsigned short> ColorOf(const std::string& text) const;
};

class XlisterWinColorPicker : public NDWin {
 public:
  // 1 and the edited patterns and colours for OK, 0 for Cancel (nothing changed).
  static int Run(ListerColors* colors);

 private:
  XlisterWinColorPicker();
};
