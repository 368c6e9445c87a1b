/*
 * Checks what lies beneath the forms: durations parsed from and written as text, references that
 * read and write the properties of a library object through its tree node, and the rules that give
 * a node its kind and name. Parsing and formatting need no application. The NodeTest cases start
 * it, because they use the frame's format, the document or the objects of the demo setup.
 */
#include <gtest/gtest.h>

#include "platform/servkit/baddress.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvkpool.h"
#include "validation_gui/tests/tvkgui_fixture.h"
#include "validation_gui/time_span_value.h"
#include "validation_gui/tvk_node.h"
#include "validation_gui/tvkgui_ids.h"

namespace {

// Fields are split at spaces and colons and counted from the right as seconds, minutes, hours and
// days; an empty field or one without digits counts as 0. A field that is too large carries into
// the next: in 0:0:75:0 the 75 minutes become 1 hour and 15 minutes, 4500 s. A fifth field, such
// as the first 1 in 1:2:3:4:5, is ignored.
TEST(CTimeSpanValue, ParsesFieldsFromTheRightWithCarries) {
  struct Case {
    const char* text;
    int32_t seconds;
  };
  const Case cases[] = {
      {"90", 90},
      {"  45  ", 45},
      {"1 30", 90},
      {"1:00:00", 3600},
      {"2 3:4:5", 2 * 86400 + 3 * 3600 + 4 * 60 + 5},
      {"1:2:3:4:5", 2 * 86400 + 3 * 3600 + 4 * 60 + 5},
      {"0:0:75:0", 3600 + 15 * 60},
      {"::", 0},
      {"1::5", 3600 + 5},
      {"x:7y", 7},
      {"49709:0:0:0", 0},  // the carry out of the days is dropped
      {"24855:0:0:0", 24855 * 86400},
  };
  for (const Case& c : cases) {
    // Starts at -1, which no row expects, so a Parse that leaves the value alone cannot pass.
    CTimeSpanValue v(-1);
    EXPECT_TRUE(v.Parse(c.text)) << c.text;
    EXPECT_EQ(v.GetSeconds(), c.seconds) << c.text;
  }
}

TEST(CTimeSpanValue, KeepsItsValueForNoTextAndForDurationsBeyond32Bits) {
  for (const char* text : {static_cast<const char*>(nullptr), "", "   "}) {
    CTimeSpanValue v(77);
    EXPECT_TRUE(v.Parse(text));
    EXPECT_EQ(v.GetSeconds(), 77);
  }
  // 24855 days are 2147472000 s and still fit in 32 signed bits, whose limit is 2147483647; one
  // day more makes 2147558400 and is refused. Blank text differs: it counts as success, though it
  // leaves the value as well.
  for (const char* text : {"24856:0:0:0", "49708:23:59:59", "-24856:0:0:0"}) {
    CTimeSpanValue v(77);
    EXPECT_FALSE(v.Parse(text)) << text;
    EXPECT_EQ(v.GetSeconds(), 77) << text;
  }
}

TEST(CTimeSpanValue, FormatsAndLabelsInTheThreeFormats) {
  struct Case {
    int format;
    const char* text;
    const char* label;
  };
  const Case cases[] = {
      {0, "1:01:01:01", "Start Delay (dd:hh:mm:ss)"},
      {1, "25:01:01", "Start Delay (hh:mm:ss)"},
      {2, "90061", "Start Delay (s)"},
      {3, "", "Start Delay "},
  };
  // 90061 s is one day, one hour, one minute and one second. Format 1 has no days, so they go into
  // the hours: 24 + 1 = 25.
  const CTimeSpanValue v(86400 + 3600 + 60 + 1);
  for (const Case& c : cases) {
    EXPECT_EQ(v.FormatText(c.format), c.text) << c.format;
    EXPECT_EQ("Start Delay " + CTimeSpanValue::UnitLabel(c.format), c.label) << c.format;
  }
  EXPECT_EQ(CTimeSpanValue(400 * 86400).FormatText(0), "400:00:00:00") << "days without limit";
}

using NodeTest = TvkguiTest;

TEST_F(NodeTest, UnitLabelsFollowTheFramesFormat) {
  ASSERT_TRUE(Start());
  CStatic label;
  label.Create("Start Delay ()", WS_CHILD | WS_VISIBLE, CRect{0, 0, 200, 20}, Frame(), 999);
  const char* const expected[] = {"Start Delay (dd:hh:mm:ss)", "Start Delay (hh:mm:ss)",
                                  "Start Delay (s)"};
  for (int format = 0; format < 3; ++format) {
    app->WriteProfileInt(tvkgui::kOptions, tvkgui::kTimeSpanFormat, format);
    Frame()->ReadOptions();
    // The text from the opening bracket on is replaced, so from the second round on the label
    // still holds the unit of the round before.
    CTimeSpanValue::SetUnitLabel(&label);
    EXPECT_EQ(label.GetWindowText(), expected[format]);
  }
  label.SetWindowText("Duration");
  CTimeSpanValue::SetUnitLabel(&label);
  EXPECT_EQ(label.GetWindowText(), "Duration") << "a text without ( stays";
  CTimeSpanValue::SetUnitLabel(nullptr);
  label.DestroyWindow();
}

TEST_F(NodeTest, WithoutANodeOrObjectEveryReadIsNeutralAndEveryWriteDoesNothing) {
  ASSERT_TRUE(Start());
  // This node has a kind and a fixed name but no object. The loop also takes a null node, and both
  // have to behave alike.
  CTvkNode empty(TK_TEST, nullptr, "Mine");
  for (CTvkNode* node : {static_cast<CTvkNode*>(nullptr), &empty}) {
    const CTvkNodeRef ref(node);
    CPropRef p = ref.GetProp(pDuration);
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_FALSE(p.ToBool());
    EXPECT_EQ(p.ToULong(), 0u);
    EXPECT_EQ(p.ToString(), "");
    p.Assign(true);
    p.Assign(uint32_t(5));
    p.Assign(BString("5"));
    // An empty reference differs from the values tried here, even from the false, 0 and empty text
    // that its own reads return.
    EXPECT_TRUE(p.Differs(false));
    EXPECT_TRUE(p.Differs(uint32_t(0)));
    EXPECT_TRUE(p.Differs(BString("")));
    EXPECT_EQ(p.GetDefinition(), nullptr);
    EXPECT_EQ(ref.GetStringList(pFunction), nullptr);
    EXPECT_EQ(ref.GetFirstApplicable(fm_TEST, 0, 0, true), nullptr);
    EXPECT_EQ(ref.GetCountOfApplicable(fm_TEST, 0, 0), 0u);
    EXPECT_EQ(ref.GetChildList(), nullptr);
    ref.Rename("New");
  }
  EXPECT_EQ(CTvkNodeRef(nullptr).GetName(), "");
  EXPECT_EQ(CTvkNodeRef(&empty).GetName(), "Mine");
  EXPECT_FALSE(Doc()->IsModified()) << "a rename without object changes nothing";
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(NodeTest, ReferencesReadAndWriteTheObjectsProperties) {
  folder.Write("demo.tkv", kDemoTkv);
  ASSERT_TRUE(Start({folder.Path("demo.tkv")}));
  TVKBase* t1 = (*Root()->GetTestList())["T1"];
  CTvkNode node(TK_POOL_TEST, t1, nullptr);
  const CTvkNodeRef ref(&node);
  EXPECT_EQ(ref.GetName(), "T1");
  CPropRef duration = ref.GetProp(pDuration);
  ASSERT_FALSE(duration.IsEmpty());
  EXPECT_EQ(duration.ToString(), "5");
  EXPECT_FALSE(duration.Differs(BString("5")));
  duration.Assign(BString("60"));
  // Read through a second reference, so the new value must have reached the object itself.
  EXPECT_EQ(ref.GetProp(pDuration).ToString(), "60");
  EXPECT_TRUE(duration.Differs(BString("5")));
  EXPECT_TRUE(duration.Differs(true)) << "a value of another type differs";
  EXPECT_NE(duration.GetDefinition(), nullptr);
  EXPECT_NE(ref.GetStringList(pFunction), nullptr) << "the test functions";
  EXPECT_GT(ref.GetCountOfApplicable(fm_TEST, 0, 0), 0u);
  EXPECT_NE(ref.GetFirstApplicable(fm_TEST, 0, 0, true), nullptr);
  EXPECT_EQ(ref.GetChildList()->Count(), 1);

  ref.Rename("First");
  EXPECT_EQ(static_cast<const char*>(t1->GetID()), std::string("First"));
  EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(NodeTest, FixedNamesAndKindsOfObjectsUnderTheirParents) {
  folder.Write("demo.tkv", kDemoTkv);
  ASSERT_TRUE(Start({folder.Path("demo.tkv")}));
  TVKClass* root = Root();
  auto* testPool = const_cast<TVKPool*>(root->GetTestPool());
  auto* cardPool = const_cast<TVKPool*>(root->GetCardPool());
  TVKBase* scenario = (*root->GetChildList())["S1"];
  TVKBase* test = (*root->GetTestList())["T1"];
  TVKBase* card = (*root->GetCardList())["C1"];
  struct Case {
    const TVKBase* object;
    const TVKBase* parent;
    int kind;
  };
  // The parent decides between two kinds for the same object: T1 is TK_TEST under S1 and
  // TK_POOL_TEST under the pool.
  const Case cases[] = {
      {root, nullptr, TK_SET},        {scenario, root, TK_SCENARIO},
      {testPool, root, TK_TEST_POOL}, {cardPool, root, TK_CARD_POOL},
      {test, scenario, TK_TEST},      {test, testPool, TK_POOL_TEST},
      {card, test, TK_CARD},          {card, cardPool, TK_POOL_CARD},
      {nullptr, root, TK_INVALID},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOfObject(c.object, c.parent), c.kind) << c.kind;

  // The changed ID shows that the name of a pool's node is fixed and not taken from the object.
  // For the invalid kind 42 neither the ID nor the name passed in counts.
  testPool->SetID("Pool");
  EXPECT_EQ(CTvkNode(TK_TEST_POOL, testPool, nullptr).GetName(), "Tests Available");
  EXPECT_EQ(CTvkNode(42, testPool, "x").GetName(), "Invalid Obj") << "out of range: invalid";
  EXPECT_EQ(ValidKind(-1), TK_INVALID);
  EXPECT_EQ(ObjectTypeOfKind(TK_CARD), T_TESTCARD);
}

}  // namespace
