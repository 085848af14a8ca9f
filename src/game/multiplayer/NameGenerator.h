#pragma once
#include <string>
#include <vector>

namespace qm {

// Believable player names for the bots: a given name and surname for the find-match bot, a
// given name and an initial, or an online-style nickname for the lobby's bots. The lists are
// built once, on first use, and drawn from with the game's shared seeded generator.
class NameGenerator {
public:
    static std::string randomNameAndSurname();
    static std::string randomNameAndSurnameFirstLetter();
    static std::string randomNickname();

    // Build each list once; later calls keep it.
    static void initializeGenerator();
    static void initializeSurnameFirstLetterGenerator();
    static void initializeNicknamesGenerator();

    static const std::vector<std::string>& givenNames();
    static const std::vector<std::string>& initials();
    static const std::vector<std::string>& nicknames();
    // How many times any list has been built in this process (tests).
    static int buildCount();
};

}  // namespace qm
