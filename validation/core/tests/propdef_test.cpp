/*
 * Checks CPropDef, the set of property definitions for one kind of object, and PropDefType, a
 * single definition in it. The first tests read the sets built from the global table: their order,
 * named values, limits and lookups. The later ones feed in hand-made records and reported
 * parameter information, to show which source wins for the list, the default and the limits, and
 * what happens to existing values when a definition is replaced. Counts and first and last keys
 * are fixed here, so adding or moving a record in the global table means changing these numbers
 * too.
 */
#include "validation/core/include/propdef.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "service/berr.h"
#include "validation/core/include/propbase.h"
#include "validation/core/tests/testsupport.h"

namespace {

std::string Message(const BErr& e) { return std::string(e.GetErrorText()); }

// Records with their own parameter information, as card drivers give them.
// An empty name ends a list as well as a null one.
constexpr PropStrList kStatic[] = {{"one", 1}, {"two", 2}, {"", 0}};
// The values leave gaps, so a value can't be mistaken for an index: "mid" is entry 1 but has value
// 5.
constexpr PropStrList kReported[] = {{"low", 0}, {"mid", 5}, {"high", 9}, {nullptr, 0}};
constexpr PropParamInfo Info(uint32_t min, uint32_t max, uint32_t value, const char* name,
                             const PropStrList* names) {
  // The empty braces set every field that isn't assigned below to zero or null.
  PropParamInfo info{};
  info.min = min;
  info.max = max;
  info.defaultval = value;
  info.defaultname = name;
  info.valuenames = names;
  return info;
}
// Has a list and a name for its default, so both can compete with what a record brings itself.
constexpr PropParamInfo kInfoWithList = Info(0, 9, 5, "mid", kReported);
// Has neither list nor default name, so a default text or a value list can come from the numbers
// alone: 3, or the range 2 to 4.
constexpr PropParamInfo kInfoNumbers = Info(2, 4, 3, nullptr, nullptr);

// Builds a record from the parts that the tests vary; x is the reported information, list and def
// are the record's own list and default. The values are given by position, so they must follow the
// field order of PropDefEntry.
PropDefEntry Record(const char* key, uint32_t flags, const PropParamInfo* x,
                    const PropStrList* list, const char* def, EPropType type = pt_STRING) {
  return {key, type, ct_EDIT, flags, x, list, nullptr, nullptr, def, 0, 0};
}

// Gives the keys in index order, so a comparison checks the order of the definitions as well as
// their presence.
std::vector<std::string> Keys(const CPropDef& defs) {
  std::vector<std::string> keys;
  for (uint32_t i = 0; i < defs.Count(); ++i) keys.push_back(defs[i]->GetKey());
  return keys;
}

TEST(CPropDef, EachKindTakesItsSliceOfTheGlobalTable) {
  uint32_t records = 0;
  while (CPropDef::ms_GlobalPropDefs[records].key) ++records;
  // The table has no stored length: the loop above counts until it meets a record with a null key.
  EXPECT_EQ(records, 68u);
  EXPECT_EQ(CPropDef(0).Count(), 68u) << "objects of other kinds take every record";

  const CPropDef root(fm_ROOT);
  EXPECT_EQ(Keys(root), (std::vector<std::string>{
                            pTitle, pSubject, pPurpose, pLogfile, pReportStaticSoftwareinfo,
                            pReportStaticSysteminfo, pReportStaticScenario, pReportStaticTest,
                            pReportStaticTestcard, pItemList, pOffline, pVersionTvk, pIdentifier,
                            pActionOnError, pIntervalQuery}));
  // The three masks are any, all and none: a definition counts if it has at least one flag of the
  // first, every flag of the second and no flag of the third. Here 12 of the root's 15 definitions
  // are also defaults.
  EXPECT_EQ(root.GetCountOfApplicable(fm_DEFAULT, fm_ROOT, 0), 12u);

  EXPECT_EQ(Keys(CPropDef(fm_SCENARIO)), (std::vector<std::string>{pItemList}));

  const std::vector<std::string> test = Keys(CPropDef(fm_TEST));
  // Must stop the test on failure, since the accesses below would be undefined on a shorter list.
  ASSERT_EQ(test.size(), 27u);
  EXPECT_EQ(test.front(), pItemList);
  EXPECT_EQ(test[1], pDescription);
  EXPECT_EQ(test[2], pFunction);
  EXPECT_EQ(test.back(), pInterruptPin);
  EXPECT_EQ(CPropDef(fm_TEST).GetCountOfApplicable(fm_DEFAULT, fm_TEST, 0), 3u);

  const std::vector<std::string> card = Keys(CPropDef(fm_TESTCARD));
  ASSERT_EQ(card.size(), 27u);
  EXPECT_EQ(card.front(), pConnectionPortnum);
  EXPECT_EQ(card.back(), pZqtReportFile);
  EXPECT_EQ(CPropDef(fm_TESTCARD).GetCountOfApplicable(fm_DEFAULT, fm_TESTCARD, 0), 21u);
}

TEST(CPropDef, NamedValuesFirstMatchWins) {
  CPropDef defs(fm_ROOT);
  const PropDefType* id = defs[pIdentifier];
  EXPECT_EQ(id->GetEnumVal("Serial Number"), 1u);
  // Names are matched without regard to case or blanks.
  EXPECT_EQ(id->GetEnumVal("SERIALNUMBER"), 1u);
  EXPECT_STREQ(id->GetEnumKey(1), "Serial Number");
  // Value 3 has two names in this list, "Model Number" and later "model". Going from value to name
  // gives the first, while both names lead to 3.
  EXPECT_STREQ(id->GetEnumKey(3), "Model Number");
  EXPECT_TRUE(id->ValidateEnum("location"));
  EXPECT_FALSE(id->ValidateEnum(""));
  EXPECT_FALSE(id->ValidateEnum(nullptr));

  const PropDefType* action = defs[pActionOnError];
  // Starting from es_OK makes the check after the block fail if nothing is thrown.
  BErr::EErrstate kind = BErr::es_OK;
  try {
    action->GetEnumVal("Abort");
  } catch (const BErr& e) {
    kind = e();
    EXPECT_EQ(Message(e), "Undefined Property: The name Abort is invalid");
  }
  EXPECT_EQ(kind, BErr::es_UNDEFPROP);
  EXPECT_EQ(ErrorOf([&] { action->GetEnumKey(7); }), "Undefined Property: The value 7 is invalid");
  EXPECT_EQ(ErrorOf([&] { defs[pTitle]->GetEnumVal("x"); }),
            "Undefined Property: The name x is invalid")
      << "a definition without a list knows no names";

  const PropStrList* list = defs.GetStringListPtr(id);
  EXPECT_STREQ(defs.GetStringAtIndex(id, 0), "Connection");
  EXPECT_STREQ(defs.GetStringAtIndex(id, 6), "model");
  // The list has seven names, at 0 to 6; an index past them gives null, and so does a definition
  // without a list.
  EXPECT_EQ(defs.GetStringAtIndex(id, 7), nullptr);
  EXPECT_EQ(defs.GetStringAtIndex(defs[pTitle], 0), nullptr);
  EXPECT_STREQ(CPropDef::GetStringMatchingKey(list, 2), "Location (Bus/Slot)");
  EXPECT_EQ(CPropDef::GetStringMatchingKey(list, 9), nullptr);
  EXPECT_EQ(CPropDef::GetKeyMatchingString(list, "MODEL"), 3u);
  // An unknown name gives 0 here, which a real name may have as its value too, like "low" in
  // kReported. Callers that must tell them apart need GetEnumVal(), which throws, or
  // ValidateEnum().
  EXPECT_EQ(CPropDef::GetKeyMatchingString(list, "nothing"), 0u);
  EXPECT_EQ(defs.GetKeyMatchingString(id, "location"), 2u);
  EXPECT_EQ(ErrorOf([&] { defs.GetStringListPtr(nullptr); }),
            "Assertion failed propdef: (\"Indexed string not found\", 0) line 1006");
}

TEST(CPropDef, LimitsDefaultsAndFields) {
  CPropDef test(fm_TEST);
  EXPECT_EQ(test.GetMin(test[pDuration]), 1u);
  EXPECT_EQ(test.GetMax(test[pDuration]), 0xFFFFFFFFu);
  EXPECT_EQ(test.GetMin(test[pBandwidth]), 0u);
  EXPECT_EQ(test.GetMax(test[pBandwidth]), 100u);
  EXPECT_EQ(test.GetMin(test[pSize]), 0u);
  EXPECT_EQ(test.GetMax(test[pSize]), 0xFFFFFFFFu);
  // Null is treated differently by each getter: the limits assert, the default text is "n/a" and
  // the caption is null.
  EXPECT_EQ(ErrorOf([&] { test.GetMin(nullptr); }), "Assertion failed propdef: pPD line 1236");

  EXPECT_STREQ(test.GetDefaultSetting(test[pDuration]), "60");
  EXPECT_STREQ(test.GetDefaultSettingByName(pAddress), "<MEM:000b8000\\h>");
  EXPECT_STREQ(test.GetDefaultSetting(nullptr), "n/a");
  EXPECT_STREQ(test.GetCaption(test[pDuration]), "Duration");
  EXPECT_STREQ(test.GetDescription(test[pDuration]), "Length of Test in seconds");
  EXPECT_EQ(test.GetCaption(nullptr), nullptr);
  EXPECT_EQ(test.GetControlType(test[pFunction]), static_cast<uint32_t>(ct_FUNCTION));
  EXPECT_EQ(test[pDeviceNumber]->GetPropDefEntryProp(), 0x20u);
  EXPECT_EQ(test.GetType(test[pAddress]), pt_ADDRESS);
}

TEST(CPropDef, LookupsThatMissAreKindMinusTwo) {
  CPropDef defs(fm_SCENARIO);
  // The set holds one definition, so index 5 and the unknown key both miss. All three lookups
  // report it by throwing.
  for (auto lookup :
       std::vector<std::function<void()>>{[&] { defs[5u]; }, [&] { defs["no.such.key"]; },
                                          [&] { defs.GetDefaultSettingByName("no.such.key"); }}) {
    try {
      lookup();
      // Without this, a lookup that throws nothing would pass unnoticed.
      ADD_FAILURE();
    } catch (const BErr& e) {
      EXPECT_EQ(e(), -2);
    }
  }
  // This lookup by index answers a miss with null and doesn't throw, so its callers have to check.
  EXPECT_EQ(defs.GetPropDefAtIdx(5), nullptr);
  EXPECT_EQ(defs.GetPropDefAtIdx(0), defs[pItemList]);
}

TEST(CPropDef, UndefinedKeysBecomeTexts) {
  CPropDef defs(fm_SCENARIO);
  // Unlike operator[], which throws for an unknown key, this lookup adds a text definition for it.
  // The set grows from one to two, and a second lookup in other case finds the one just made.
  PropDefType* def = defs.GetPropDefByName("no.such.key");
  EXPECT_EQ(def->GetPDTType(), PropDefType::pdt_UNKNOWN);
  EXPECT_EQ(def->GetPropType(), pt_STRING);
  EXPECT_STREQ(def->GetDefaultSetting(), "0");
  EXPECT_STREQ(def->GetKey(), "no.such.key");
  EXPECT_EQ(def->GetFlagsMask(), 0u);
  EXPECT_EQ(defs.GetPropDefByName("NO.SUCH.KEY"), def);
  EXPECT_EQ(defs.Count(), 2u);
}

TEST(CPropDef, AKeyIsDefinedOnceWhateverItsCase) {
  CPropDef defs(fm_ROOT);
  static const PropDefEntry again = Record("TITLE", 0, nullptr, nullptr, "", pt_STRING);
  // A search that must match at position 0 is a test for the start of the text. With the search
  // for the line number below, it leaves the middle of the message open.
  EXPECT_EQ(ErrorOf([&] { defs.AddPropDefEntry(&again); }).rfind("Assertion failed propdef: ", 0),
            0u);
  EXPECT_NE(ErrorOf([&] { defs.AddPropDefEntry(&again); }).find(" line 734"), std::string::npos);
  // Two refused additions have left the 15 definitions of the root as they were.
  EXPECT_EQ(defs.Count(), 15u);
  // The root has no definition for this key, which belongs to cards, so it is accepted and becomes
  // the sixteenth.
  static const PropDefEntry own =
      Record("connection.port", fm_TESTCARD, nullptr, nullptr, "", pt_ENUM);
  const PropDefType* added = defs.AddPropDefEntry(&own);
  EXPECT_EQ(added, defs[pConnectionPort]);
  EXPECT_EQ(defs.Count(), 16u);
}

TEST(CPropDef, ApplicableDefinitionsOneAfterTheOther) {
  CPropDef card(fm_TESTCARD);
  // With neither an any nor an all mask the search has no condition and asserts. An all mask alone
  // passes that check but finds nothing, as the next line shows.
  EXPECT_EQ(ErrorOf([&] { card.GetNextApplicable(0, 0, 0); }),
            "Assertion failed propdef: MaskAny != 0 || MaskAll != 0 line 969");
  EXPECT_EQ(card.GetFirstApplicable(0, fm_TESTCARD, 0), nullptr) << "any 0 matches nothing";

  // The master side without the permutation features.
  std::vector<std::string> found;
  // The call for the next definition gets just the masks, so the set itself remembers the
  // position. Two walks over one set must therefore not be mixed.
  for (PropDefType* d = card.GetFirstApplicable(fm_MASTER, fm_TESTCARD, fm_ZQT | fm_TARGET); d;
       d = card.GetNextApplicable(fm_MASTER, fm_TESTCARD, fm_ZQT | fm_TARGET)) {
    found.push_back(d->GetKey());
  }
  EXPECT_TRUE(found.empty());
  // Leaving fm_ZQT out of the none mask lets two definitions through, so the empty result above
  // was due to that flag.
  for (PropDefType* d = card.GetFirstApplicable(fm_MASTER, fm_TESTCARD, fm_TARGET); d;
       d = card.GetNextApplicable(fm_MASTER, fm_TESTCARD, fm_TARGET)) {
    found.push_back(d->GetKey());
  }
  EXPECT_EQ(found, (std::vector<std::string>{pZqtMasterBlockReport, pZqtMasterAttrReport}));
  // The two found above and one more that has the target flag.
  EXPECT_EQ(card.GetCountOfApplicable(fm_MASTER | fm_TARGET, fm_TESTCARD, 0), 3u);
  // Past the end the search starts over.
  EXPECT_STREQ(card.GetNextApplicable(fm_MASTER, fm_TESTCARD, fm_TARGET)->GetKey(),
               pZqtMasterBlockReport);

  CPropDef test(fm_TEST);
  // The all mask holds both flags, so it decides alone: 17 of the 27 definitions have the two
  // together.
  EXPECT_EQ(test.GetCountOfApplicable(fm_TESTFUNCTION | fm_TEST, fm_TESTFUNCTION | fm_TEST, 0),
            17u);
}

TEST(PropDefType, StaticRulesOfListsAndDefaults) {
  // Each row gives one record and what becomes of it. A list may come from the record or from its
  // information, and having both asserts, with a message that depends on fm_STATIC_LIST (rows c
  // and e). For the default, the reported name comes first; fm_STATIC_DEFAULT puts the record's
  // own text ahead, unless that is empty (f and g). Without a reported name the record's text is
  // used, even an empty one (d and h).
  struct Case {
    PropDefEntry record;
    const PropStrList* list;  // expected; null with an error
    const char* defaultText;
    const char* error;
  };
  // clang-format off
  const Case cases[] = {
      {Record("a", 0, &kInfoWithList, nullptr, "own"),             kReported, "mid", nullptr},
      {Record("b", 0, nullptr, kStatic, "own"),                    kStatic,   "own", nullptr},
      {Record("c", 0, &kInfoWithList, kStatic, "own"),             nullptr,   "mid",
       "Assertion failed propdef: NULL == m_pPropDef->pStrList line 190"},
      {Record("d", fm_STATIC_LIST, &kInfoNumbers, kStatic, "own"), kStatic,   "own", nullptr},
      {Record("e", fm_STATIC_LIST, &kInfoWithList, kStatic, ""),   nullptr,   "mid",
       "Assertion failed propdef: NULL == m_pPropDef->pXData || NULL == "
       "m_pPropDef->pXData->stringlist line 179"},
      {Record("f", fm_STATIC_DEFAULT, &kInfoWithList, nullptr, "own"), kReported, "own", nullptr},
      {Record("g", fm_STATIC_DEFAULT, &kInfoWithList, nullptr, ""),    kReported, "mid", nullptr},
      {Record("h", 0, &kInfoNumbers, nullptr, ""),                 nullptr,   "",    nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    const PropDefType def(&c.record);
    // Checked for the rows with an error too: conflicting lists don't keep the default from being
    // read.
    EXPECT_STREQ(def.GetDefaultSetting(), c.defaultText) << c.record.key;
    if (c.error) {
      EXPECT_EQ(ErrorOf([&] { def.GetStringListPtr(); }), c.error) << c.record.key;
    } else {
      EXPECT_EQ(def.GetStringListPtr(), c.list) << c.record.key;
    }
  }
}

TEST(CPropDef, DynamicDefinitionsTakeTheReportedInformation) {
  // Each row gives the flags and information of one dynamic definition and what it then answers.
  // Unlike a static one, it turns a default number without a name into text, so kInfoNumbers gives
  // "3" and not "own". With fm_VALUE_LIST_DEFAULT the default is every possible value: the names
  // of the list, or the numbers from min to max, "2,3,4". fm_STATIC_LIMITS drops the reported 9
  // for the full range, and without information the record's own parts are used.
  struct Case {
    uint32_t flags;
    const PropParamInfo* info;
    const char* staticDefault;
    const char* defaultText;
    uint32_t min, max;
    const PropStrList* list;
  };
  // clang-format off
  const Case cases[] = {
      {0,                     &kInfoWithList, "own", "mid",         0, 9,          kReported},
      {0,                     &kInfoNumbers,  "own", "3",           2, 4,          nullptr},
      {fm_STATIC_DEFAULT,     &kInfoWithList, "own", "own",         0, 9,          kReported},
      {fm_STATIC_LIST,        &kInfoWithList, "own", "mid",         0, 9,          kStatic},
      {fm_STATIC_LIMITS,      &kInfoWithList, "own", "mid",         0, 0xFFFFFFFF, kReported},
      {fm_VALUE_LIST_DEFAULT, &kInfoWithList, "",    "low,mid,high", 0, 9,         kReported},
      {fm_VALUE_LIST_DEFAULT, &kInfoNumbers,  "",    "2,3,4",       2, 4,          nullptr},
      {0,                     nullptr,        "own", "own",         0, 0xFFFFFFFF, kStatic},
  };
  // clang-format on
  for (const Case& c : cases) {
    CPropDef defs(fm_TESTCARD);
    // A record with reported information has a static list only where that comes first.
    const bool staticList = !c.info || (c.flags & fm_STATIC_LIST);
    const PropDefEntry record = Record(pZqtRIBehDelayList, fm_TESTCARD | c.flags, nullptr,
                                       staticList ? kStatic : nullptr, c.staticDefault, pt_LIST);
    defs.SetDynamicData(&record, c.info);
    const PropDefType* def = defs[pZqtRIBehDelayList];
    // The definition counts as dynamic even in the row that has no information.
    EXPECT_EQ(def->GetPDTType(), PropDefType::pdt_PCIX);
    EXPECT_STREQ(def->GetDefaultSetting(), c.defaultText) << c.flags;
    EXPECT_EQ(defs.GetMin(def), c.min) << c.flags;
    EXPECT_EQ(defs.GetMax(def), c.max) << c.flags;
    EXPECT_EQ(def->GetStringListPtr(), c.list) << c.flags;
  }

  CPropDef defs(fm_TESTCARD);
  const PropDefEntry bare =
      Record(pZqtRIBehDelayList, fm_VALUE_LIST_DEFAULT, nullptr, nullptr, "", pt_LIST);
  // Accepted without information although the flag needs it; the assertion comes when the default
  // is read.
  defs.SetDynamicData(&bare, nullptr);
  EXPECT_EQ(ErrorOf([&] { defs[pZqtRIBehDelayList]->GetDefaultSetting(); }),
            "Assertion failed propdef: paramInfo line 602");
}

TEST(CPropDef, ReplacingADefinitionKeepsEarlierValuesWorking) {
  CPropDef defs(fm_TESTCARD);
  TVKProp values(&defs);
  // Adds a definition for the unknown key to the set, the 28th after the card's 27.
  values[pZqtRIBehDelayList] = "1,2";  // an undefined key: a text definition
  const PropDefType* before = defs[pZqtRIBehDelayList];
  EXPECT_EQ(before->GetPDTType(), PropDefType::pdt_UNKNOWN);

  const PropDefEntry record =
      Record(pZqtRIBehDelayList, fm_TESTCARD, nullptr, nullptr, "", pt_LIST);
  defs.SetDynamicData(&record, &kInfoWithList);
  EXPECT_NE(defs[pZqtRIBehDelayList], before);
  EXPECT_EQ(defs.Count(), 28u) << "in the old one's place";
  // The element was made under the old text definition and must still be readable, and assignable,
  // after the set has put another in its place.
  EXPECT_STREQ(values[pZqtRIBehDelayList], "1,2");
  values[pZqtRIBehDelayList] = "3";
  EXPECT_STREQ(values[pZqtRIBehDelayList], "3");

  // Once dynamic, a further report only changes the information.
  PropDefType* dynamic = defs[pZqtRIBehDelayList];
  // The definition object stays the same, so pointers to it remain good, while its default follows
  // the new information: "mid" before, "3" now.
  defs.SetDynamicData(&record, &kInfoNumbers);
  EXPECT_EQ(defs[pZqtRIBehDelayList], dynamic);
  EXPECT_STREQ(dynamic->GetDefaultSetting(), "3");

  // A replacement of the same kind returns the existing definition. Going back to unknown is
  // refused, while going from dynamic to static is allowed.
  EXPECT_EQ(defs.ReplaceEntry(dynamic, &record, PropDefType::pdt_PCIX), dynamic);
  EXPECT_EQ(ErrorOf([&] { defs.ReplaceEntry(dynamic, &record, PropDefType::pdt_UNKNOWN); }),
            "Fatal Error: Cannot replace an known with an unknown!");
  EXPECT_EQ(defs[pZqtRIBehDelayList], dynamic) << "a refused replacement changes nothing";
  EXPECT_EQ(defs.ReplaceEntry(dynamic, &record, PropDefType::pdt_STATIC)->GetPDTType(),
            PropDefType::pdt_STATIC);

  const PropDefEntry fresh = Record("zqt.new.list", fm_TESTCARD, nullptr, nullptr, "", pt_LIST);
  // With no earlier definition for the key there is nothing to replace, so one is appended and the
  // count goes from 28 to 29.
  defs.SetDynamicData(&fresh, &kInfoNumbers);
  EXPECT_EQ(defs[fresh.key]->GetPDTType(), PropDefType::pdt_PCIX);
  EXPECT_EQ(defs.Count(), 29u);
}

}  // namespace
