/*
 * Checks formatString on a short number, an empty string and a result of 502 characters, past any
 * small buffer.
 */
#include "core/Format.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(FormatTest, TextOfAnyLengthComesOutWhole) {
    EXPECT_EQ(formatString("%d diamonds", 12), "12 diamonds");
    EXPECT_EQ(formatString("%s", ""), "");
    const std::string longText(500, 'x');
    EXPECT_EQ(formatString("%s-%d", longText.c_str(), 7), longText + "-7");
}

}  // namespace
}  // namespace qm
