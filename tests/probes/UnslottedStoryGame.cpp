// The game itself, built from its own sources, with one difference: the
// finished mission script named by QM_TEST_LEVEL plays in the first story
// mission's cell (chapter 1, mission 1), so the e2e tests can play, script and
// photograph missions no chapter slot names. Everything else (options, input
// scripts, the result line, screenshots) is the game's own.
//
// The game's main() is reached through the linker (--wrap=main): this file adds
// its step in front of it and the game's sources stay as they are.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/engine/LevelFactory.h"
#include "game/missions/story/UnslottedStoryLevels.h"

extern "C" int __real_main(int argc, char** argv);

extern "C" int __wrap_main(int argc, char** argv) {
    constexpr int kUsageError = 2;  // as the game's own for a wrong option
    const char* chosen = std::getenv("QM_TEST_LEVEL");
    const std::string name = chosen ? chosen : "";
    auto& factory = qm::LevelFactory::shared();
    // A name the game's own tables already know is no unslotted script either.
    const bool known = !name.empty() && factory.hasLevel(name);
    qm::registerUnslottedStoryLevels(factory);
    if (name.empty() || known || !factory.hasLevel(name)) {
        std::fprintf(stderr,
                     "%s: QM_TEST_LEVEL=\"%.64s\" names no mission script without a chapter slot "
                     "(e.g. QM_TEST_LEVEL=Level_Cafe)\n",
                     argc > 0 ? argv[0] : "qm_unslotted_story", name.c_str());
        return kUsageError;
    }
    factory.standIn("Level_Ponzi", name);
    return __real_main(argc, argv);
}
