/*
 * Tests the reading of hex text files, mostly through the parser's d<"path" parameter and once
 * through load_hex_file directly. HexInput gives each test a folder; write() puts a file there,
 * load() parses a command naming it and leaves the result in list_, and loaded() copies the bytes
 * out of the first parameter. loaded() therefore needs an earlier load() that added a parameter.
 */
#include "cmdlang/hex_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmdlang/parser.h"

namespace {

namespace fs = std::filesystem;

// The interpreter's dump format: " %02x" per byte, a line end after every 16
// bytes and after the last group.
std::string dump(const std::vector<unsigned char>& bytes) {
  std::string out;
  char item[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(item, sizeof item, " %02x", bytes[i]);
    out += item;
    // With 16 bytes both conditions hold at i = 15, yet one line end is written; 17 bytes give a
    // second line with one value.
    if (i % 16 == 15 || i + 1 == bytes.size()) out += "\n";
  }
  return out;
}

class HexInput : public testing::Test {
 protected:
  void SetUp() override {
    // The name of a parameterised test holds a slash, as in DumpReadsBackByteForByte/0, so the
    // path is nested and create_directories has to make its parents too.
    dir_ = fs::temp_directory_path() /
           ("cmdlang_hex_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "sub");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& content, const char* name = "data.hex") {
    const fs::path path = dir_ / name;
    // The unnamed stream closes at the end of this statement, so the content is written before the
    // path is returned. Binary mode keeps \r\n as given.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  // Parses `c d<"path"` and returns the error text ("" when none).
  std::string load(const std::string& path) {
    if (list_ != nullptr) list_->Clear();
    const std::string text = "c d<\"" + path + "\"";
    const char* error = parser_.cmd_parse(text.c_str(), &list_);
    return error != nullptr ? error : "";
  }

  std::vector<unsigned char> loaded() const {
    const CommandAttr* a = list_->head->first_attr;
    EXPECT_TRUE(a->value.is_null());
    EXPECT_EQ(a->data[a->length], '\0') << "the block ends in a NUL";
    return std::vector<unsigned char>(a->data.get(), a->data.get() + a->length);
  }

  fs::path dir_;
  CommandParser parser_;
  CommandList* list_ = nullptr;
};

class RoundTrip : public HexInput, public testing::WithParamInterface<int> {};

TEST_P(RoundTrip, DumpReadsBackByteForByte) {
  std::vector<unsigned char> bytes(GetParam());
  // 37 is odd, so the low byte takes all 256 values before it repeats; i = 7 gives 264, stored as
  // 8.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 5);
  ASSERT_EQ(load(write(dump(bytes))), "");
  EXPECT_EQ(loaded(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundTrip, testing::Values(1, 15, 16, 17, 300, 4099));

struct FileCase {
  const char* content;
  std::vector<unsigned char> bytes;
};

class FileContents : public HexInput, public testing::WithParamInterface<FileCase> {};

// The number of blanks in the first line caps the values taken from each line. "1 2 3 4" has three
// blanks, so the 4 and, on the next line, the 8 are dropped; a shorter or empty line just gives
// fewer values.
TEST_P(FileContents, BlanksOfTheFirstLineSetValuesPerLine) {
  ASSERT_EQ(load(write(GetParam().content)), "");
  EXPECT_EQ(loaded(), GetParam().bytes) << GetParam().content;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FileContents,
    testing::Values(
        // More values than a third of the file size: all are kept, none overruns.
        FileCase{"1 2 3 4 5 6 7 8\n", {1, 2, 3, 4, 5, 6, 7}},
        FileCase{" 1 2 3 4 5 6 7 8 9 a b c d e f\n",
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        FileCase{"1 2 3 4\n5 6 7 8\n", {1, 2, 3, 5, 6, 7}},
        FileCase{" 01 02\r\n 03 04\r\n", {1, 2, 3, 4}}, FileCase{" 0x10:0x20 30\n", {0x10, 0x20}},
        FileCase{" 1ff 100\n", {0xFF, 0x00}},
        FileCase{" 01 02\n 03\n\n 04 05 06\n", {1, 2, 3, 4, 5}}, FileCase{"0102\n 01 02\n", {}}));

// Differs from the content "0102\n 01 02\n" above, whose first line has no blank: that one still
// adds a parameter, with length 0.
TEST_F(HexInput, EmptyFileAddsNoParameter) {
  ASSERT_EQ(load(write("")), "");
  EXPECT_EQ(list_->head->attr_count, 0);
}

TEST_F(HexInput, MissingFileIsAnError) {
  EXPECT_EQ(load((dir_ / "missing.hex").string()),
            "ERROR: Cannot open file, sorry.\n in line: 1\n");
  EXPECT_EQ(list_->head->attr_count, 0);
}

TEST_F(HexInput, FolderOrDeviceCannotBeRead) {
  // /dev/zero opens but never reaches an end, so a loader that read it to the end would hang here.
  for (const std::string& path : {(dir_ / "sub").string(), std::string("/dev/zero")}) {
    EXPECT_EQ(load(path), "ERROR: Cannot open file, sorry.\n in line: 1\n") << path;
  }
}

TEST_F(HexInput, BackslashesInTheNameAreFolderSeparators) {
  write(" 0a 0b\n", "sub/f.hex");
  ASSERT_EQ(load((dir_ / "sub").string() + "\\f.hex"), "");
  EXPECT_EQ(loaded(), (std::vector<unsigned char>{0x0A, 0x0B}));
}

TEST_F(HexInput, LongLinesAreReadInPiecesOf1023Characters) {
  // First piece: 1023 characters holding 341 blanks; the rest of the line is a piece of its own.
  std::string line;
  while (line.size() + 3 <= 1023) line += " 01";
  // 341 groups of 3 characters fill the 1023 exactly, so " 02 03" starts the second piece and the
  // total is 341 + 2 = 343 values.
  line += " 02 03\n";
  std::vector<char> bytes;
  ASSERT_EQ(load_hex_file(write(line).c_str(), bytes), HexFile::kRead);
  ASSERT_EQ(bytes.size(), 343u);
  EXPECT_EQ(bytes[340], 1);
  EXPECT_EQ(bytes[341], 2);
  EXPECT_EQ(bytes[342], 3);
}

}  // namespace
