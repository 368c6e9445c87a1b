// Output checked against exact text kept in files beside the tests, so a
// change of output is seen as a diff. With VORN_UPDATE_GOLDEN=1 in the
// environment the files are rewritten from what the code now gives.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

inline bool Updating() {
  const char* v = std::getenv("VORN_UPDATE_GOLDEN");
  return v && std::string(v) == "1";
}

inline std::string Line(const std::string& text, size_t at) {
  const size_t begin = text.rfind('\n', at ? at - 1 : 0);
  const size_t from = begin == std::string::npos || at == 0 ? 0 : begin + 1;
  return text.substr(from, text.find('\n', from) - from);
}

inline ::testing::AssertionResult Matches(const std::filesystem::path& file,
                                          const std::string& actual) {
  if (Updating()) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << actual;
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return ::testing::AssertionFailure()
           << "no golden file " << file << " (VORN_UPDATE_GOLDEN=1 writes it)";
  std::stringstream s;
  s << in.rdbuf();
  const std::string expected = s.str();
  if (expected == actual) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  const long line = std::count(actual.begin(), actual.begin() + static_cast<long>(at), '\n') + 1;
  return ::testing::AssertionFailure()
         << file.filename() << " differs at line " << line << "\n  golden: " << Line(expected, at)
         << "\n  now:    " << Line(actual, at)
         << "\n(VORN_UPDATE_GOLDEN=1 rewrites the file when the change is meant)";
}

// The rows as the text of a golden file: each row on a line of its own.
inline std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& r : rows) text += r + "\n";
  return text;
}

// The folder "golden" beside a test source. A compiler cache may name the
// source relative to the build folder, where the compiler ran.
inline std::filesystem::path Folder(const char* source) {
  std::filesystem::path path(source);
  if (path.is_relative()) path = std::filesystem::path(VORN_BUILD_DIR) / path;
  return path.parent_path() / "golden";
}

}  // namespace golden

// The golden file `name` in the folder "golden" beside the calling test.
#define EXPECT_GOLDEN(name, actual) \
  EXPECT_TRUE(::golden::Matches(::golden::Folder(__FILE__) / (name), (actual)))
