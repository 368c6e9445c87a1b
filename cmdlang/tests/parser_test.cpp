/*
 * Tests the command parser from text to command list. ParserTest keeps one parser and the list it
 * fills; parse() returns the error text, and render() flattens the list into a string that the
 * tables of accepted forms can compare. Further tests read the stored bytes directly, probe the
 * limits on byte lists and nesting, and check that one parse leaves nothing behind for the next.
 * shape() shows how an expression was grouped, which its printed form can hide.
 */
#include "cmdlang/parser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string parser_printed(const NodeRef& node) {
  std::ostringstream os;
  node->print(os);
  return os.str();
}

// One line per list: name(param, param, ...) with values as printed, byte
// lists as {n bytes}, output files as >name and empty arguments as <empty>.
std::string render(const CommandList& list) {
  std::string out;
  for (const Command* c = list.head; c != nullptr; c = c->next) {
    if (!out.empty()) out += "; ";
    out += c->name_text();
    out += "(";
    for (const CommandAttr* a = c->first_attr; a != nullptr; a = a->next) {
      if (a != c->first_attr) out += ", ";
      // An empty argument has no name node, so this test must come before the name is read below.
      if (a->name.is_null()) {
        out += "<empty>";
        continue;
      }
      out += static_cast<const TextNode*>(a->name.get())->text();
      // The order of these tests matters. An expression is known by its value; an output file also
      // has data, so its length of -1 must be checked before the byte-list case. A parameter with
      // none of these, as in "cmd a", shows its name alone.
      if (!a->value.is_null())
        out += "=" + parser_printed(a->value);
      else if (a->length == -1)
        out += std::string(">") + a->data.get();
      else if (a->data != nullptr)
        out += "={" + std::to_string(a->length) + " bytes}";
    }
    out += ")";
  }
  return out;
}

class ParserTest : public testing::Test {
 protected:
  // The error text, or "" when accepted.
  std::string parse(const std::string& text) {
    // list_ is null until the first parse, and afterwards still holds the commands of the previous
    // one, which would otherwise mix with the new result.
    if (list_ != nullptr) list_->Clear();
    const char* error = parser_.cmd_parse(text.c_str(), &list_);
    return error != nullptr ? error : "";
  }
  CommandParser parser_;
  CommandList* list_ = nullptr;
};

struct Accepted {
  const char* text;
  const char* list;
};

class AcceptedForms : public ParserTest, public testing::WithParamInterface<Accepted> {};

TEST_P(AcceptedForms, BuildTheCommandList) {
  EXPECT_EQ(parse(GetParam().text), "");
  EXPECT_EQ(render(*list_), GetParam().list) << GetParam().text;
}

// A line end does not end a command: in "cmd1 a=1\ncmd2" the second word becomes a parameter of
// cmd1. Each comma with nothing beside it makes an empty argument, so "(,)" gives two, but a
// leading comma in a byte list is skipped and {,1,2} has 2 bytes. 'ab' packs its characters into
// 0x6162, and 101\b is binary 5. Keyword commands keep the spelling they were typed in.
INSTANTIATE_TEST_SUITE_P(
    Grammar, AcceptedForms,
    testing::Values(
        Accepted{"", ""}, Accepted{";", ""}, Accepted{";;", ""}, Accepted{"  // nothing", ""},
        Accepted{"cmd", "cmd()"}, Accepted{"cmd()", "cmd()"}, Accepted{"cmd ( )", "cmd()"},
        Accepted{"cmd; cmd2", "cmd(); cmd2()"}, Accepted{";cmd;;cmd2;", "cmd(); cmd2()"},
        Accepted{"cmd a=1 b=abc d=\"xyz\"", "cmd(a=1\\h, b=abc, d=xyz)"},
        Accepted{"cmd(a=1, b, c=\"s t\")", "cmd(a=1\\h, b, c=s t)"},
        Accepted{"cmd a b c", "cmd(a, b, c)"}, Accepted{"cmd(a,)", "cmd(a, <empty>)"},
        Accepted{"cmd(,)", "cmd(<empty>, <empty>)"}, Accepted{"cmd(,a)", "cmd(<empty>, a)"},
        Accepted{"cmd(a)", "cmd(a)"}, Accepted{"cmd a=(5)", "cmd(a=5\\h)"},
        Accepted{"cmd a=((0x10))", "cmd(a=10\\h)"},
        Accepted{"cmd x='ab' y=101\\b", "cmd(x=6162\\h, y=5\\h)"},
        Accepted{"cmd a=1+2*3", "cmd(a=1\\h + 2\\h * 3\\h)"},
        Accepted{"cmd a={} b={,1,2} c={7}", "cmd(a={0 bytes}, b={2 bytes}, c={1 bytes})"},
        Accepted{"cmd f>\"out.txt\"", "cmd(f>out.txt)"},
        Accepted{"cmd1 a=1\ncmd2", "cmd1(a=1\\h, cmd2)"},
        Accepted{"cmd1 x=1; start_log y=2", "cmd1(x=1\\h); start_log(y=2\\h)"},
        Accepted{"BIN_TRANS; abcprop(); AbcVrn a", "BIN_TRANS(); abcprop(); AbcVrn(a)"}));

struct Refused {
  std::string text;
  std::string error;
};

// An expected error of "" marks a text that must be accepted, placed next to a similar one that is
// refused.
class RefusedForms : public ParserTest, public testing::WithParamInterface<Refused> {};

TEST_P(RefusedForms, ReportTheLastMessageAndItsLine) {
  EXPECT_EQ(parse(GetParam().text), GetParam().error) << GetParam().text;
}

const std::string kParseError1 = "ERROR: parse error in line: 1\n";

INSTANTIATE_TEST_SUITE_P(
    Syntax, RefusedForms,
    testing::Values(Refused{"cmd(a=1 b=2)", kParseError1}, Refused{"cmd a (b)", kParseError1},
                    Refused{"cmd(a b)", kParseError1}, Refused{"cmd a, b", kParseError1},
                    Refused{"cmd a=b+1", kParseError1}, Refused{"cmd a=-1", kParseError1},
                    Refused{"cmd a=\"s\"+1", kParseError1}, Refused{"cmd a=(b)", kParseError1},
                    Refused{"cmd a=", kParseError1}, Refused{"cmd a=()", kParseError1},
                    Refused{"cmd a=(1", kParseError1}, Refused{"cmd a=1)", kParseError1},
                    Refused{"cmd a==1", kParseError1}, Refused{"cmd a=1 %", kParseError1},
                    Refused{"cmd %", kParseError1}, Refused{"(cmd)", kParseError1},
                    Refused{"5", kParseError1}, Refused{"cmd 5", kParseError1},
                    Refused{"cmd a={1,}", kParseError1}, Refused{"cmd a={,}", kParseError1},
                    Refused{"cmd a={1 2}", kParseError1}, Refused{"cmd a={x}", kParseError1},
                    Refused{"cmd f>out", kParseError1}, Refused{"cmd f<", kParseError1},
                    Refused{"cmd a=1 b", ""}, Refused{"cmd(a b)\nx\ny", kParseError1},
                    Refused{"cmd1;\ncmd2 (", "ERROR: parse error in line: 2\n"},
                    Refused{"cmd a=1\n b=(\n", "ERROR: parse error in line: 3\n"},
                    Refused{"cmd s=\"multi\nline\" )", "ERROR: parse error in line: 2\n"}));

INSTANTIATE_TEST_SUITE_P(
    Messages, RefusedForms,
    testing::Values(
        Refused{"c a=4294967295", ""},
        Refused{"c a=4294967296", "ERROR: Number is too big (max is 0xffffffff). in line: 1\n"},
        Refused{"c a='abcde'", "ERROR: Character EXPORT constant exceeds 32 bit in line: 1\n"},
        Refused{"c s=\"abc", "ERROR: Unterminated string in line: 1\n"},
        Refused{"c /*\n\n", "ERROR: Unterminated comment in line: 1\n"},
        // A syntax error replaces an earlier lexical one ...
        Refused{"c a=99999999999 b=(", kParseError1},
        // ... and a lexical error in the rest read after it replaces the syntax error.
        Refused{"c a b=)\n99999999999",
                "ERROR: Number is too big (max is 0xffffffff). in line: 2\n"},
        Refused{"c f<\"/nonexistent/dir/file.hex\"",
                "ERROR: Cannot open file, sorry.\n in line: 1\n"}));

// 300 is 256 + 44, so 44 is stored. The bytes behind the three values are zero up to the end of
// the block.
TEST_F(ParserTest, ByteListStoresLowBytesInAFullSizeBlock) {
  ASSERT_EQ(parse("cmd a={1,2,300}"), "");
  const CommandAttr* a = list_->head->first_attr;
  ASSERT_EQ(a->length, 3);
  EXPECT_TRUE(a->value.is_null());
  EXPECT_EQ(a->data[0], 1);
  EXPECT_EQ(a->data[1], 2);
  EXPECT_EQ(a->data[2], 44);
  EXPECT_EQ(a->data[3], 0);
  EXPECT_EQ(a->data[CommandParser::kByteListSize - 1], 0) << "the block spans 128 KB";
}

// Appends b=1 so that the parser must also carry on correctly after the closing brace. Values stay
// in 0 to 6, which lets a test work out the byte at an index as index % 7.
std::string byte_list(int values) {
  std::string text = "cmd a={";
  for (int i = 0; i < values; ++i) text += (i == 0 ? "" : ",") + std::to_string(i % 7);
  return text + "} b=1";
}

// A list of exactly kByteListSize values is accepted and still has a zero byte behind the last
// one, so the allocation is at least one byte larger than the limit.
TEST_F(ParserTest, ByteListLimit) {
  ASSERT_EQ(parse(byte_list(CommandParser::kByteListSize)), "");
  const CommandAttr* a = list_->head->first_attr;
  EXPECT_EQ(a->length, CommandParser::kByteListSize);
  EXPECT_EQ(a->data[CommandParser::kByteListSize - 1], (CommandParser::kByteListSize - 1) % 7);
  EXPECT_EQ(a->data[CommandParser::kByteListSize], 0) << "text lookups stop at the block's end";

  // One value too many is an error, yet the parameter stays in the list, cut to the limit.
  EXPECT_EQ(parse(byte_list(CommandParser::kByteListSize + 1)),
            "ERROR:  Buffer size exceeded.\n in line: 1\n");
  EXPECT_EQ(list_->head->first_attr->length, CommandParser::kByteListSize);
}

// Were the bytes of a still staged when b is read, b would come out with length 4 and start with
// 1.
TEST_F(ParserTest, StagingStartsEmptyForEachList) {
  ASSERT_EQ(parse("c a={1,2,3} b={4}"), "");
  EXPECT_EQ(list_->head->first_attr->length, 3);
  EXPECT_EQ(list_->head->last_attr->length, 1);
  EXPECT_EQ(list_->head->last_attr->data[0], 4);
}

// The length of -1 is what separates a file name from a byte list, since both use data and leave
// value null. The name itself ends in a NUL.
TEST_F(ParserTest, OutputFileNameIsCopiedWithLengthMinusOne) {
  ASSERT_EQ(parse("cmd f>\"out.txt\""), "");
  const CommandAttr* f = list_->head->first_attr;
  EXPECT_EQ(f->length, -1);
  EXPECT_STREQ(f->data.get(), "out.txt");
  EXPECT_TRUE(f->value.is_null());
}

// c2 already has its parameter b when the bracket is refused, so it appears in the list along with
// the finished c1. Callers must look at the error before they use the list.
TEST_F(ParserTest, CommandsBuiltBeforeAnErrorStayInTheList) {
  EXPECT_EQ(parse("c1 a=1; c2 b ("), kParseError1);
  EXPECT_EQ(render(*list_), "c1(a=1\\h); c2(b)");
}

TEST_F(ParserTest, KeywordCommandsWriteNothingToStandardOutput) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(parse("bin_trans; abcprop; abcvrn; start_log y=2"), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(render(*list_), "bin_trans(); abcprop(); abcvrn(); start_log(y=2\\h)");
}

TEST_F(ParserTest, EachParseStartsOnLineOneWithNoMessage) {
  EXPECT_EQ(parse("a;\n\nb s=\"open"), "ERROR: Unterminated string in line: 3\n");
  EXPECT_EQ(parse("b"), "");
  EXPECT_EQ(parse("c ("), kParseError1);
}

// The failing parse in the second parser must leave the first one's list untouched; the two lists
// are separate objects.
TEST_F(ParserTest, TwoParsersKeepTheirOwnState) {
  CommandParser other;
  CommandList* other_list = nullptr;
  ASSERT_EQ(parse("mine a=1"), "");
  const char* error = other.cmd_parse("theirs (", &other_list);
  ASSERT_NE(error, nullptr);
  EXPECT_NE(other_list, list_);
  EXPECT_EQ(render(*list_), "mine(a=1\\h)");
  EXPECT_EQ(render(*other_list), "theirs()");
}

struct Depth {
  std::string text;
  bool overflows;
};

std::string repeat(const char* s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class StackDepth : public ParserTest, public testing::WithParamInterface<Depth> {};

// The stack holds the start state, the command name, the marker after it,
// the parameter name and '=' before the expression; a later command adds the
// command list and ';'.
TEST_P(StackDepth, RefusesNestingBeyondTenThousandEntries) {
  EXPECT_EQ(parse(GetParam().text),
            GetParam().overflows ? "ERROR: parser stack overflow in line: 1\n" : "");
}

// The five entries before the expression, 9994 tildes and the number make exactly 10000, which is
// accepted. A bracket pair also needs room for its closing bracket: 5 + 9993 + 1 + 1 = 10000. The
// leading ';' adds two entries, so 9992 is the limit there. The long sum passes because each "1+1"
// is reduced before the next operator is pushed, which keeps the stack flat.
INSTANTIATE_TEST_SUITE_P(
    Limit, StackDepth,
    testing::Values(Depth{"c a=" + repeat("~", 9994) + "1", false},
                    Depth{"c a=" + repeat("~", 9995) + "1", true},
                    Depth{"c a=" + repeat("(", 9993) + "1" + repeat(")", 9993), false},
                    Depth{"c a=" + repeat("(", 9994) + "1" + repeat(")", 9994), true},
                    Depth{";c a=" + repeat("!", 9992) + "1", false},
                    Depth{";c a=" + repeat("!", 9993) + "1", true},
                    Depth{"c a=" + repeat("1+", 100000) + "1", false}));

// Bitwise and logical forms get different names here even where print() writes the same sign, as
// for == and eq. A kind without a case gives "?", which makes the shape comparison fail visibly.
const char* kind_name(int kind) {
  switch (kind) {
    case kBitNotNode:
      return "~";
    case kLogNotNode:
      return "!";
    case kBitAndNode:
      return "&";
    case kLogAndNode:
      return "&&";
    case kBitOrNode:
      return "|";
    case kLogOrNode:
      return "||";
    case kBitXorNode:
      return "^";
    case kLogXorNode:
      return "xor";
    case kBitEqNode:
      return "==";
    case kLogEqNode:
      return "eq";
    case kShlNode:
      return "<<";
    case kShrNode:
      return ">>";
    case kPlusNode:
      return "+";
    case kMinusNode:
      return "-";
    case kModuloNode:
      return "mod";
    case kMultiplyNode:
      return "*";
    case kDivideNode:
      return "/";
    default:
      return "?";
  }
}

// Fully bracketed form showing the tree's shape and node classes.
std::string shape(const NodeRef& node) {
  // Handles number, unary and binary nodes. Whatever is neither a number nor a UnaryNode is cast
  // to BinaryNode unchecked, so a tree with text nodes or null operands must not be passed in.
  if (node->kind() == kNumberNode) return std::to_string(node->value());
  if (const auto* u = dynamic_cast<const UnaryNode*>(node.get()))
    return std::string("(") + kind_name(node->kind()) + " " + shape(u->operand()) + ")";
  const auto* b = static_cast<const BinaryNode*>(node.get());
  return std::string("(") + kind_name(node->kind()) + " " + shape(b->left()) + " " +
         shape(b->right()) + ")";
}

struct Grouping {
  const char* expr;
  const char* shape;
  const char* printed;
};

class Precedence : public ParserTest, public testing::WithParamInterface<Grouping> {};

// Shape and print are both needed: 1-2-3 and 1-(2-3) print alike, and only the shapes (- (- 1 2)
// 3) and (- 1 (- 2 3)) tell them apart.
TEST_P(Precedence, GroupsAndPrints) {
  ASSERT_EQ(parse(std::string("c a=") + GetParam().expr), "");
  const NodeRef& value = list_->head->first_attr->value;
  EXPECT_EQ(shape(value), GetParam().shape) << GetParam().expr;
  EXPECT_EQ(parser_printed(value), GetParam().printed) << GetParam().expr;
}

// Operators of equal rank group from the left, and unary ones bind tightest, so ~1+2 is (~1)+2.
// Addition comes before shifts: 1 << 2 + 3 >> 4 shifts by 5 first. Typed != makes the bitwise
// node, which prints as ^, while $ and NEQ make the logical one, which prints as !=; a printed
// expression may therefore read back as a different tree.
INSTANTIATE_TEST_SUITE_P(
    Operators, Precedence,
    testing::Values(
        Grouping{"1+2*3", "(+ 1 (* 2 3))", "1\\h + 2\\h * 3\\h"},
        Grouping{"(1+2)*3", "(* (+ 1 2) 3)", "(1\\h + 2\\h) * 3\\h"},
        Grouping{"1-2-3", "(- (- 1 2) 3)", "1\\h - 2\\h - 3\\h"},
        Grouping{"1-(2-3)", "(- 1 (- 2 3))", "1\\h - 2\\h - 3\\h"},
        Grouping{"1 EQ 2 == 3", "(== (eq 1 2) 3)", "(1\\h == 2\\h) == 3\\h"},
        Grouping{"1|2^3&4", "(| 1 (^ 2 (& 3 4)))", "1\\h | 2\\h ^ 3\\h & 4\\h"},
        Grouping{"~1+2", "(+ (~ 1) 2)", "~1\\h + 2\\h"},
        Grouping{"~(1+2)", "(~ (+ 1 2))", "~(1\\h + 2\\h)"},
        Grouping{"!~1 * NOT 2", "(* (! (~ 1)) (! 2))", "!~1\\h * !2\\h"},
        Grouping{"1 || 2 && 3", "(|| 1 (&& 2 3))", "1\\h || 2\\h && 3\\h"},
        Grouping{"(1 OR 2) and 3", "(&& (|| 1 2) 3)", "(1\\h || 2\\h) && 3\\h"},
        Grouping{"1 << 2 + 3 >> 4", "(>> (<< 1 (+ 2 3)) 4)", "1\\h << 2\\h + 3\\h >> 4\\h"},
        Grouping{"1 MOD 2 * 3 / 4", "(/ (* (mod 1 2) 3) 4)", "1\\h % 2\\h * 3\\h / 4\\h"},
        Grouping{"1 $ 2 NEQ 3 != 4", "(^ (xor (xor 1 2) 3) 4)", "1\\h != 2\\h != 3\\h ^ 4\\h"},
        Grouping{"1 :: 2 & 3 | 4", "(| (& (& 1 2) 3) 4)", "1\\h & 2\\h & 3\\h | 4\\h"},
        Grouping{"1 + 2 == 3 & 4", "(& (== (+ 1 2) 3) 4)", "1\\h + 2\\h == 3\\h & 4\\h"}));

}  // namespace
