/*
 * Checks AccessCode::accepts, which reads the typed text as a number. Surrounding blanks, a plus
 * sign, a decimal point or an exponent pass as long as the value is exactly the code. Trailing
 * letters, inner blanks, fractions, negatives, neighbours, empty text and nan are refused.
 */
#include "live/AccessCode.h"

#include <gtest/gtest.h>

#include <string>

using kz::AccessCode;

namespace {

struct Answer {
    const char* name;
    const char* typed;
    bool accepted;
};

class AccessCodeTest : public testing::TestWithParam<Answer> {};

TEST_P(AccessCodeTest, TakesTheAnswerAsANumber)
{
    // The typed text is streamed so that a failure shows what was typed.
    EXPECT_EQ(AccessCode::accepts(QString::fromUtf8(GetParam().typed)), GetParam().accepted)
        << GetParam().typed;
}

const Answer answers[] = {
    {"Code", "38251", true},
    {"DecimalPoint", "38251.0", true},
    {"BlanksAround", " 38251 ", true},
    {"Sign", "+38251", true},
    {"Exponent", "3.8251e4", true},
    {"TrailingLetter", "38251a", false},
    {"Nothing", "", false},
    {"Neighbour", "38252", false},
    {"Fraction", "38251.5", false},
    {"Negative", "-38251", false},
    {"BlankInside", "38 251", false},
    {"NotANumber", "nan", false},
};

INSTANTIATE_TEST_SUITE_P(Answers, AccessCodeTest, testing::ValuesIn(answers),
                         [](const testing::TestParamInfo<Answer>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
