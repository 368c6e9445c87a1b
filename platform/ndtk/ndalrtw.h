// Alert box with up to three buttons. The first label's button has id 2 (the default), the
// second id 1, the third id 3; closing the box without a button gives 0. The box's label is the
// program's name unless the info names one.
#pragma once

#include <string>
#include <vector>

struct NDAlrtWInfo {
  std::vector<std::string> labels;  // at most three; none gives one "OK" button
  std::string title = {};
};

class NDAlrtW {
 public:
  explicit NDAlrtW(NDAlrtWInfo info) : info_(std::move(info)) {}
  int Process(const std::string& text);
  static void ShowInfo(const std::string& text);  // one "OK" button
  // The toolkit's error report: the text in an alert labelled "Error" with one "OK" button.
  static void ReportError(const std::string& text);

  static int IdOfButton(size_t index);

 private:
  NDAlrtWInfo info_;
};
