/*
 * Pins down the messages and the chaining of BErr through its public calls. Expected strings join
 * the messages of a chain with newlines in order, so one comparison shows both content and
 * sequence. ThreeErrors supplies the common chain of a syntax error, a card error and a plain
 * text, built anew per call. The head element decides the kind and the bool value, and an element
 * of kind es_OK counts as a free slot that a push can fill.
 */
#include "service/berr.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string Text(const BErr& e) { return std::string(e.GetErrorText()); }

TEST(BErr, MessagesOfEveryKind) {
  struct Case {
    int kind;
    const char* text;
    int line;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {-1, "x",          0,  "Test passed, no errors. x"},
      {0,  "hidden",     0,  "Ok"},
      {1,  "x",          0,  "Out of Memory! x"},
      {2,  "x",          0,  "Fatal Error: x"},
      {3,  "abc: x > 0", 12, "Assertion failed abc: x > 0 line 12"},
      {4,  "abc",        7,  "Syntax error (line 7): >abc<"},
      {4,  "abc",        -3, "Syntax error (line -3): >abc<"},
      {5,  "x",          0,  "Object is not initialized: x"},
      {6,  "a.tkv",      0,  "File not found: a.tkv"},
      {7,  "x",          0,  "Card not found: x"},
      {8,  "x",          0,  "Test not found: x"},
      {9,  "x",          0,  "Card Error: x"},
      {10, "x",          0,  "Test Error: x"},
      {11, "x",          0,  "Undefined Property: x"},
      {12, "plain",      0,  "plain"},
      {42, "x",          0,  "Undefined error code: 42"},
      {-2, "x",          0,  "Undefined error code: -2"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The cast also lets kinds outside the enumeration through, such as 42 and -2, whose message
    // carries the number instead of the given text.
    const BErr e(static_cast<BErr::EErrstate>(c.kind), c.text, c.line);
    EXPECT_EQ(Text(e), c.message) << c.kind;
    // Kinds of 0 and below are no errors, so passed (-1) reads as false, and so does the undefined
    // -2.
    EXPECT_EQ(static_cast<bool>(e), c.kind > 0) << c.kind;
    EXPECT_EQ(e(), c.kind);
  }
  EXPECT_EQ(Text(BErr(BErr::es_FATAL, nullptr, 0)), "Fatal Error: ");
}

TEST(BErr, DefaultIsNoError) {
  const BErr e;
  EXPECT_FALSE(static_cast<bool>(e));
  EXPECT_EQ(e(), BErr::es_OK);
  EXPECT_EQ(Text(e), "Ok");
  EXPECT_FALSE(static_cast<bool>(BErr(BErr::es_PASSED, "x", 0)));
}

BErr ThreeErrors() {
  BErr collector;
  collector.Push(BErr(BErr::es_SYNTAX, "abc", 7));
  collector.Push(BErr(BErr::es_CARDERROR, "second", 0));
  collector.Push(BErr(BErr::es_TEXT, "third", 0));
  return collector;
}

TEST(BErr, CollectsSeveralErrorsIntoOne) {
  const BErr e = ThreeErrors();
  EXPECT_TRUE(static_cast<bool>(e));
  EXPECT_EQ(e(), BErr::es_SYNTAX);
  EXPECT_EQ(Text(e), "Syntax error (line 7): >abc<\nCard Error: second\nthird");
  std::ostringstream os;
  os << e;
  EXPECT_EQ(os.str(), Text(e));
}

TEST(BErr, CopiesAndAssignmentsAreDeep) {
  BErr original = ThreeErrors();
  {
    // The push goes into the copy, and the copy dies at the closing brace; a shared chain would
    // show in original as an extra line or as freed memory.
    BErr copy(original);
    EXPECT_EQ(Text(copy), Text(original));
    copy.Push(BErr(BErr::es_FATAL, "only in the copy", 0));
  }
  EXPECT_EQ(Text(original), "Syntax error (line 7): >abc<\nCard Error: second\nthird");

  // The target starts with two elements of its own, so the assignment has to replace a whole
  // chain, not just fill an empty head.
  BErr target(BErr::es_TEXT, "old", 0);
  target.Push(BErr(BErr::es_TEXT, "old two", 0));
  target = original;
  EXPECT_EQ(Text(target), Text(original));
  target = target;
  EXPECT_EQ(Text(target), Text(original));
  original.Clear();
  EXPECT_EQ(Text(target), "Syntax error (line 7): >abc<\nCard Error: second\nthird");

  try {
    throw ThreeErrors();
  } catch (const BErr& caught) {
    EXPECT_EQ(Text(caught), Text(target));
  }
}

TEST(BErr, ClearAndKindAssignment) {
  BErr e = ThreeErrors();
  // Changes the kind of the head alone: its text "abc" stays and is now worded as a fatal error.
  e = BErr::es_FATAL;
  EXPECT_EQ(Text(e), "Fatal Error: abc\nCard Error: second\nthird") << "text and chain stay";
  e.Clear();
  EXPECT_FALSE(static_cast<bool>(e));
  EXPECT_EQ(Text(e), "Ok");
  e.Push(BErr(BErr::es_TEXT, "fresh", 0));
  EXPECT_EQ(Text(e), "fresh") << "nothing of the old chain is left";
}

TEST(BErr, FreeSlotsAreFilledInPlace) {
  BErr e(BErr::es_TEXT, "a", 0);
  e.Push(BErr());  // an es_OK element: a free slot at the end
  e.Push(BErr(BErr::es_TEXT, "b", 0));
  EXPECT_EQ(Text(e), "a\nb");

  // Marking the head free lets the next push take its place; the rest stays.
  e = BErr::es_OK;
  e.Push(BErr(BErr::es_TEXT, "c", 0));
  EXPECT_EQ(Text(e), "c\nb");
}

TEST(BErr, PushingACollectionKeepsAllItsErrors) {
  BErr empty;
  empty.Push(ThreeErrors());
  EXPECT_EQ(Text(empty), Text(ThreeErrors()));

  BErr holder(BErr::es_TEXT, "first", 0);
  holder.Push(ThreeErrors());
  EXPECT_EQ(Text(holder), "first\n" + Text(ThreeErrors()));

  // Into a free slot with errors behind it: the pushed chain goes in between.
  BErr withSlot(BErr::es_TEXT, "head", 0);
  withSlot.Push(BErr(BErr::es_TEXT, "behind", 0));
  withSlot = BErr::es_OK;
  withSlot.Push(ThreeErrors());
  EXPECT_EQ(Text(withSlot), Text(ThreeErrors()) + "\nbehind");

  // Pushing an object into itself.
  BErr self = ThreeErrors();
  // The pushed chain is the one being extended, so a push that walked it while it grew would not
  // end.
  self.Push(self);
  EXPECT_EQ(Text(self), Text(ThreeErrors()) + "\n" + Text(ThreeErrors()));
}

TEST(BErr, LongChainsNeedNoDeepRecursion) {
  BErr e(BErr::es_TEXT, "x", 0);
  // The 2^18 = 262144 texts "x" with a newline between neighbours make 524287 characters. Copying,
  // printing and destroying the chain all have to cope with that length.
  for (int i = 0; i < 18; ++i) e.Push(e);  // doubles: 2^18 errors
  BErr copy(e);
  EXPECT_EQ(copy.GetErrorText().Length(), 2 * (1 << 18) - 1);
}

TEST(BErr, DebugPrintsNeedAStream) {
  ASSERT_EQ(BErr::ms_DbgStream, nullptr);
  BErr::DbgPrint("nothing %d\n", 1);
  ThreeErrors().DbgPrint();

  std::ostringstream os;
  // The stream pointer is shared by all BErr objects and must go back to null before os dies, or a
  // later print would write to a dead stream.
  BErr::ms_DbgStream = &os;
  BErr::DbgPrint("Running %s <%s>\n", "Scenario", "S1");
  BErr(BErr::es_TEXT, "an error", 0).DbgPrint();
  BErr::ms_DbgStream = nullptr;
  EXPECT_EQ(os.str(), "Running Scenario <S1>\nan error\n");
}

}  // namespace
