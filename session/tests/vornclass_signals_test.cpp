/*
 * Checks the signal lists a session builds from the card's parameter descriptors, the interrupt
 * lines it derives from settings, and the pattern terms it stores. A list is an array closed by a
 * row with a null name; the caller gets it from signal_list and hands it back through
 * free_signal_list. The interrupt test reads the card log to see which call was made and with
 * which mask.
 */
#include <string>

#include "session/tests/session_fixture.h"

namespace {

using SessionSignals = SessionTest;

// Walks to the row with the null name, so it needs a list from a successful call; it answers null
// when the name is absent.
const hw_table_s* find(const hw_table_s* list, const char* name) {
  for (const hw_table_s* row = list; row->name; ++row) {
    if (std::string(row->name) == name) return row;
  }
  return nullptr;
}

TEST_F(SessionSignals, MaskZeroGivesOnlyTheEndingRow) {
  auto s = open();
  hw_table_s* list = nullptr;
  uint32_t count = 99;
  EXPECT_EQ(s->signal_list(0, &list, &count), nullptr);
  EXPECT_EQ(count, 0u);
  ASSERT_NE(list, nullptr);
  // Even an empty list is allocated with its ending row, so it can be walked and must be freed
  // like a full one.
  EXPECT_EQ(list[0].name, nullptr);
  EXPECT_EQ(s->free_signal_list(list), nullptr);
  EXPECT_EQ(s->free_signal_list(nullptr), nullptr);
}

TEST_F(SessionSignals, MissingOutPointersAreRefused) {
  auto s = open();
  hw_table_s* list = nullptr;
  uint32_t count = 0;
  EXPECT_STREQ(s->signal_list(1, &list, nullptr), "Illegal parameter.");
  EXPECT_STREQ(s->signal_list(1, nullptr, &count), "Illegal parameter.");
  EXPECT_EQ(list, nullptr);
}

TEST_F(SessionSignals, RowsFollowTheDescriptorsOfTheMask) {
  auto s = open();
  hw_table_s* list = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(s->signal_list(VX_SIGFLAG_ERROR, &list, &count), nullptr);
  EXPECT_EQ(count, 3u);
  EXPECT_NE(find(list, "proterr"), nullptr);
  EXPECT_EQ(find(list, "FRAME"), nullptr);
  // Freed before list is overwritten by the next request, which would otherwise lose the pointer.
  s->free_signal_list(list);

  ASSERT_EQ(s->signal_list(0xFFFFFFFF, &list, &count), nullptr);
  EXPECT_EQ(count, 31u);
  // The count leaves out the ending row, so list[count] is that row.
  EXPECT_EQ(list[count].name, nullptr);

  const hw_table_s* frame = find(list, "FRAME");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->kind, 0);
  EXPECT_EQ(frame->width, 1u);
  EXPECT_EQ(frame->value_names, nullptr);

  const hw_table_s* cbe = find(list, "CBE3_0");
  ASSERT_NE(cbe, nullptr);
  EXPECT_EQ(cbe->kind, 2);
  EXPECT_EQ(cbe->width, 4u);
  // The maximum follows from the width: four bits give 15.
  EXPECT_EQ(cbe->maximum, 15u);
  EXPECT_EQ(cbe->value_names, nullptr);

  const hw_table_s* term = find(list, "term");
  ASSERT_NE(term, nullptr);
  EXPECT_EQ(term->kind, 1);
  EXPECT_STREQ(term->value_names,
               "NONE;MASTER_ABORT;SPLIT_RESPONSE;TARGET_ABORT;DISCONNECT_SDP;RETRY;"
               "DISCONNECT_ADB;MASTER_COMPLETION");
  s->free_signal_list(list);
}

TEST_F(SessionSignals, CardErrorEndsTheListWithItsText) {
  auto s = open();
  hw_table_s* list = nullptr;
  uint32_t count = 5;
  cardsim_fault("VornXParamInfoGet", VX_ERR_NOT_CONNECTED);
  EXPECT_NE(s->signal_list(0xFFFFFFFF, &list, &count), nullptr);
  EXPECT_EQ(list, nullptr);
  // A failed request resets both out values, so the 5 set above does not survive.
  EXPECT_EQ(count, 0u);
}

TEST_F(SessionSignals, InterruptLinesFollowTheSettings) {
  // Lines A to D carry the bits 1, 2, 4 and 8. In the second row B and D are on, giving 2 + 8 =
  // 10. In the third "yes" does not count as on, so C alone gives 4. The case of "true" does not
  // matter, and with nothing set the mask is 1.
  const struct {
    const char* a;
    const char* b;
    const char* c;
    const char* d;
    int on;
    const char* call;
    const char* mask;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, 1, "VornXInterruptGenerate(", ", 1)"},
      {"False", "TRUE", nullptr, "true", 1, "VornXInterruptGenerate(", ", 10)"},
      {"yes", nullptr, "True", nullptr, 0, "VornXInterruptClear(", ", 4)"},
  };
  for (const auto& c : cases) {
    auto s = open();
    const char* keys[] = {"IntGen.Interrupts.IntA.Enabled", "IntGen.Interrupts.IntB.Enabled",
                          "IntGen.Interrupts.IntC.Enabled", "IntGen.Interrupts.IntD.Enabled"};
    const char* values[] = {c.a, c.b, c.c, c.d};
    for (int i = 0; i < 4; ++i) {
      if (values[i]) s->SetVrnProp(keys[i], values[i]);
    }
    // Cleared so that the last entry comes from the interrupt call.
    cardsim_log_clear();
    cardsim_log_enable(true);
    EXPECT_EQ(s->generate_interrupt(c.on), nullptr);
    const auto log = cardsim_log();
    cardsim_log_enable(false);
    ASSERT_FALSE(log.empty());
    const std::string& line = log.back();
    EXPECT_EQ(line.rfind(c.call, 0), 0u) << line;
    // The text from the first comma on holds the mask; the handle before it varies and is left
    // out.
    EXPECT_EQ(line.substr(line.find(',')), c.mask) << line;
  }
}

TEST_F(SessionSignals, PatternTerms) {
  auto s = open();
  const auto term = static_cast<vx_patttype>(VX_PATT_BUS1);
  EXPECT_EQ(s->pattern_set(term, "IRDY=0"), nullptr);
  const char* text = nullptr;
  EXPECT_EQ(s->pattern_get(term, &text), nullptr);
  EXPECT_STREQ(text, "IRDY=0");
  EXPECT_EQ(s->pattern_defset(), nullptr);
  s->pattern_get(term, &text);
  // Setting the defaults replaces the stored term.
  EXPECT_STRNE(text, "IRDY=0");
  EXPECT_NE(s->pattern_set(term, "NOSUCHSIGNAL=(("), nullptr);
}

}  // namespace
