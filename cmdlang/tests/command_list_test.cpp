/*
 * Checks how the attributes of a parsed command are looked up and how the list of commands is
 * built and freed. The parameterised tests send a command text through the parser and hand the
 * first command to find_attr, in its text or number form, or to check_attr. The nodes belong to
 * the list held by the fixture, so a command is valid only until the next parse clears it. The
 * tests at the end build their lists by hand, without the parser, to check links, counts and
 * shared nodes.
 */
#include "cmdlang/command_list.h"

#include <gtest/gtest.h>

#include <string>

#include "cmdlang/parser.h"
#include "hwlayer/messages.h"

namespace {

class CommandListTest : public testing::Test {
 protected:
  // Clears the list of the previous call before parsing, which ends the life of any Command
  // pointer returned earlier. A parse error is reported with the text but does not stop the test.
  const Command* parse(const char* text) {
    if (list_ != nullptr) list_->Clear();
    const char* error = parser_.cmd_parse(text, &list_);
    EXPECT_EQ(error, nullptr) << text;
    return list_->head;
  }
  CommandParser parser_;
  CommandList* list_ = nullptr;
};

struct TextLookup {
  const char* command;
  const char* long_name;
  const char* short_name;
  attr_status status;
  const char* text;  // NULL: no text expected
};

class TextForm : public CommandListTest, public testing::WithParamInterface<TextLookup> {};

TEST_P(TextForm, StatusAndText) {
  const TextLookup& c = GetParam();
  // Must live as long as out is read: a number such as 0x10 is handed out as the newly written
  // text "16".
  NumberText conversion;
  // A lookup without text has to set the pointer to null; leaving "stale" in place fails the
  // check.
  const char* out = "stale";
  EXPECT_EQ(find_attr(parse(c.command), c.long_name, c.short_name, &out, conversion), c.status)
      << c.command;
  if (c.text == nullptr)
    EXPECT_EQ(out, nullptr) << c.command;
  else
    EXPECT_STREQ(out, c.text) << c.command;
}

// The long name, the short name and any letter case find the attribute, and the first of two equal
// names wins. Numbers come back as unsigned decimal, so 0xFFFFFFFF gives 4294967295. An attribute
// that is present without a usable value is kAttrNoValue, an absent one kAttrMissing, and a null
// short name is allowed.
INSTANTIATE_TEST_SUITE_P(
    Values, TextForm,
    testing::Values(TextLookup{"c property=5", "property", "prop", kAttrFound, "5"},
                    TextLookup{"c prop=5", "property", "prop", kAttrFound, "5"},
                    TextLookup{"c PROP=5", "property", "prop", kAttrFound, "5"},
                    TextLookup{"c value=0x10", "value", "val", kAttrFound, "16"},
                    TextLookup{"c v=0xFFFFFFFF", "v", "", kAttrFound, "4294967295"},
                    TextLookup{"c v=abc", "v", "", kAttrFound, "abc"},
                    TextLookup{"c v=\"a b\"", "v", "", kAttrFound, "a b"},
                    TextLookup{"c v=1 v=2", "v", "", kAttrFound, "1"},
                    TextLookup{"c(, v=3)", "v", "", kAttrFound, "3"},
                    TextLookup{"c v", "v", "", kAttrNoValue, nullptr},
                    TextLookup{"c v=1+2", "v", "", kAttrNoValue, nullptr},
                    TextLookup{"c f>\"out.txt\"", "f", "", kAttrOutputFile, "out.txt"},
                    TextLookup{"c w=2", "v", "", kAttrMissing, nullptr},
                    TextLookup{"c w=2", "v", nullptr, kAttrMissing, nullptr},
                    TextLookup{"c", "v", "", kAttrMissing, nullptr}));

TEST_F(CommandListTest, TextFormHandsOutAByteListBlock) {
  const Command* c = parse("c d={65,66}");
  NumberText conversion;
  const char* out = nullptr;
  ASSERT_EQ(find_attr(c, "d", "", &out, conversion), kAttrFound);
  // The pointers are equal: the lookup hands out the attribute's own block and no copy, so the
  // text ends with the list. The bytes 65 and 66 read as "AB" only because a zero follows them.
  EXPECT_EQ(out, c->first_attr->data.get());
  EXPECT_STREQ(out, "AB");
}

struct NumberLookup {
  const char* command;
  attr_status status;
  int32_t value;
};

class NumberForm : public CommandListTest, public testing::WithParamInterface<NumberLookup> {};

TEST_P(NumberForm, StatusAndValue) {
  // A start value that no case expects, to show that out is also written on failure, where it
  // becomes 0.
  int32_t out = 12345;
  EXPECT_EQ(find_attr(parse(GetParam().command), "task", "t", &out), GetParam().status)
      << GetParam().command;
  EXPECT_EQ(out, GetParam().value) << GetParam().command;
}

// A name is looked up as a constant, quoted or not: ConfigRead and VX_BUSCMD_CONFIG_READ both give
// 10. 0xFFFFFFFF wraps to -1 in the signed result. An unknown constant, an output file or a byte
// list counts as present without a value, not as missing.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberForm,
    testing::Values(
        NumberLookup{"c task=5", kAttrFound, 5}, NumberLookup{"c T=0xFFFFFFFF", kAttrFound, -1},
        NumberLookup{"c task=ConfigRead", kAttrFound, 10},
        NumberLookup{"c task=VX_BUSCMD_CONFIG_READ", kAttrFound, 10},
        NumberLookup{"c task=\"Random\"", kAttrFound, 1},
        NumberLookup{"c task=nosuchconstant", kAttrNoValue, 0},
        NumberLookup{"c task=\"nosuchconstant\"", kAttrNoValue, 0},
        NumberLookup{"c task", kAttrNoValue, 0}, NumberLookup{"c task=~0", kAttrNoValue, 0},
        NumberLookup{"c task>\"out.txt\"", kAttrNoValue, 0},
        NumberLookup{"c task={1,2}", kAttrNoValue, 0}, NumberLookup{"c task=7 t=8", kAttrFound, 7},
        NumberLookup{"c(,)", kAttrMissing, 0}, NumberLookup{"c other=1", kAttrMissing, 0}));

struct Allowed {
  const char* command;
  const char* allowed;
  bool passes;
};

class CheckAttr : public CommandListTest, public testing::WithParamInterface<Allowed> {};

// check_attr answers null when it accepts the command and otherwise a fixed message, which does
// not tell the offending name.
TEST_P(CheckAttr, RefusesUnknownNames) {
  const char* result = check_attr(parse(GetParam().command), GetParam().allowed);
  if (GetParam().passes)
    EXPECT_EQ(result, nullptr) << GetParam().command << " / " << GetParam().allowed;
  else
    EXPECT_STREQ(result, msg_invalid_parameter)
        << GetParam().command << " / " << GetParam().allowed;
}

// Whole names are compared, ignoring case, so pro and prop do not match in either direction. Empty
// items in the allowed list do no harm. An empty argument, as in "c(a,)", counts as an attribute
// without a name and is refused, while "c()" has none and passes.
INSTANTIATE_TEST_SUITE_P(
    Lists, CheckAttr,
    testing::Values(Allowed{"c prop=1 val=2", "prop,val", true},
                    Allowed{"c prop=1 value=2", "prop,val", false},
                    Allowed{"c VAL=2 PROP=1", "prop,val", true}, Allowed{"c pro=1", "prop", false},
                    Allowed{"c prop=1", "pro", false}, Allowed{"c a=1", "b,,a", true},
                    Allowed{"c a=1", "a,", true}, Allowed{"c a=1", "", false},
                    Allowed{"c", "", true}, Allowed{"c()", "a", true}, Allowed{"c(a,)", "a", false},
                    Allowed{"c(,)", "a,b", false}));

TEST(CommandList, AppendAndAddAttrKeepOrderAndLinks) {
  CommandList list;
  // Append returns the new number of commands.
  EXPECT_EQ(list.Append(NodeRef("first")), 1);
  EXPECT_EQ(list.Append(NodeRef("second")), 2);
  list.tail->AddAttr(NodeRef("a"), NodeRef(1u), nullptr, 0);
  // An empty NodeRef is an attribute without a value; it is still linked and counted.
  list.tail->AddAttr(NodeRef("b"), NodeRef(), nullptr, 0);
  ASSERT_EQ(list.count, 2);
  EXPECT_STREQ(list.head->name_text(), "first");
  EXPECT_EQ(list.head->next, list.tail);
  EXPECT_EQ(list.tail->prev, list.head);
  EXPECT_EQ(list.head->attr_count, 0);
  const Command* second = list.tail;
  EXPECT_EQ(second->attr_count, 2);
  EXPECT_EQ(second->first_attr->next, second->last_attr);
  EXPECT_EQ(second->last_attr->prev, second->first_attr);
  // The cast is valid because the name was built from a string, which makes it a text node.
  EXPECT_STREQ(static_cast<const TextNode*>(second->last_attr->name.get())->text(), "b");

  list.Clear();
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0);
  // The answer 1 shows that a cleared list starts again from nothing and can be reused.
  EXPECT_EQ(list.Append(NodeRef("again")), 1);
}

TEST(CommandList, ClearLetsGoOfTheValuesButNotOfSharedNodes) {
  // kept and the attribute refer to the same node. Clear drops only the list's reference, so the
  // value must still be readable afterwards.
  NodeRef kept(7u);
  CommandList list;
  list.Append(NodeRef("c"));
  list.tail->AddAttr(NodeRef("a"), kept, nullptr, 0);
  list.Clear();
  EXPECT_EQ(kept->value(), 7);
}

TEST(CommandList, ManyCommandsAreFreedWithoutRecursion) {
  CommandList list;
  // Freeing this many linked nodes by recursion, one stack frame for each, would overflow the
  // stack and crash the test.
  for (int i = 0; i < 200000; ++i) list.Append(NodeRef("c"));
  list.Clear();
  EXPECT_EQ(list.count, 0);
}

}  // namespace
