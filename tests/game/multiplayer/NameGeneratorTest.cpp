// The bots' names: the three lists in their sizes and forms, the drawn forms, one build each.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "game/multiplayer/NameGenerator.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class NameGeneratorTest : public test::VirtualTimeTest {};

// The 200, 40 and 265 entries are counted first; the set drops duplicates, so a second count tells
// how many entries are distinct.
TEST_F(NameGeneratorTest, TheListsHaveTheirSizesAndForms) {
    const auto& names = NameGenerator::givenNames();
    EXPECT_EQ(names.size(), 200u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 200u);
    for (const auto& n : names) {
        EXPECT_TRUE(n.size() >= 2 && n.size() <= 10) << n;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(n[0]))) << n;
        // The cast matters, because the character tests of the C library are undefined for a
        // negative char.
        for (char c : n) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << n;
    }
    const auto& initials = NameGenerator::initials();
    EXPECT_EQ(initials.size(), 40u);
    // Repeats are part of this list: 40 entries hold 31 different ones, so a clean-up that removes
    // the doubles fails here.
    EXPECT_EQ(std::set<std::string>(initials.begin(), initials.end()).size(), 31u);
    const auto& nicks = NameGenerator::nicknames();
    EXPECT_EQ(nicks.size(), 265u);
    EXPECT_EQ(std::set<std::string>(nicks.begin(), nicks.end()).size(), 263u);
    for (const auto& n : nicks) EXPECT_TRUE(n.size() >= 4 && n.size() <= 16) << n;
}

TEST_F(NameGeneratorTest, TheDrawnFormsAndNoRebuild) {
    // The comma operator runs left to right, so all three lists exist before the count is read.
    // Otherwise a first draw in the loop could build one and raise the count.
    const int builds = (NameGenerator::givenNames(), NameGenerator::initials(), NameGenerator::nicknames(),
                        NameGenerator::buildCount());
    for (int i = 0; i < 200; ++i) {
        const std::string full = NameGenerator::randomNameAndSurname();
        const size_t space = full.find(' ');
        ASSERT_NE(space, std::string::npos) << full;
        EXPECT_EQ(full.find(' ', space + 1), std::string::npos) << full;
        EXPECT_GT(space, 0u);
        EXPECT_LT(space + 1, full.size());
        const std::string initial = NameGenerator::randomNameAndSurnameFirstLetter();
        EXPECT_EQ(initial.back(), '.') << initial;
        // In a form like "Ann B." the size is 6, so the space must sit at index 3, just before one
        // letter and the dot.
        EXPECT_EQ(initial[initial.size() - 3], ' ') << initial;
        EXPECT_FALSE(NameGenerator::randomNickname().empty());
    }
    EXPECT_EQ(NameGenerator::buildCount(), builds) << "the lists are built once";
}

}  // namespace
}  // namespace qm
