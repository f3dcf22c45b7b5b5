/*
 * Checks the status-code predicates and LanguageIndex over their whole input ranges. Each
 * predicate is called with all 256 byte values and must be true for exactly its listed codes.
 * LanguageIndex must map only 1 to German and every other value, inside or outside a byte's range,
 * to English.
 */
#include "core/suGlobal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(StatusSets, MembershipOverAllCodes) {
  const struct {
    const char* name;
    bool (*test)(uint8_t);
    std::vector<int> members;
  } sets[] = {
      {"start-up failure", IsStartupFailure, {1, 2, 3, 4, 5, 6}},
      {"busy", IsBusy, {16, 17}},
      {"has a text", HasStatusText, {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45}},
      {"step codes", IsStepCode, {40, 41, 42}},
      {"Finish reachable", IsFinishReachable, {39, 43, 44}},
      {"finished", IsFinished, {43, 44}},
      {"success", IsSuccess, {43}},
  };
  for (const auto& set : sets) {
    for (int code = 0; code <= 255; ++code) {
      // Codes missing from the list must make the predicate false, so adding a code to a predicate
      // without listing it here fails the test.
      const bool member = std::find(set.members.begin(), set.members.end(), code) != set.members.end();
      EXPECT_EQ(set.test(static_cast<uint8_t>(code)), member) << set.name << ", code " << code;
    }
  }
}

TEST(LanguageIndex, AnythingButGermanIsEnglish) {
  EXPECT_EQ(LanguageIndex(0), LangEnglish);
  EXPECT_EQ(LanguageIndex(1), LangGerman);
  // The argument is an int, so 257 must stay English rather than wrap to 1 and become German.
  for (const int outside : {-1, 2, 7, 255, 256, 257}) {
    EXPECT_EQ(LanguageIndex(outside), LangEnglish) << outside;
  }
}

}  // namespace
