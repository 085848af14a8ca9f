/*
 * Replays a recorded input script through the real executable and compares the result line it
 * prints with the expected case. The data folder is filled before the game starts, since the game
 * runs as a separate process and gets its starting record and levels from there.
 */
#include "support/EventMissionRun.h"

#include "core/Paths.h"
#include "core/Value.h"
#include "game/records/RecordsManager.h"
#include "libs/filesaver/LarkFileSaver.h"
#include "support/GameRun.h"

namespace qm::test {

void equipTheSilencedScope(const std::filesystem::path& data) {
    constexpr int32_t kSilencedScope = 3;
    // The data folder is process-wide state: it points at the test's folder just for this save,
    // and the reset below undoes that.
    Paths::shared().setDataDir(data);
    auto saver = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, false);
    EXPECT_TRUE(saver->saveObjectWithKey(Value(Value::Dictionary{{"aim", Value(kSilencedScope)}}),
                                         RecordsManager::kRecordKey));
    Paths::reset();
}

std::string eventScriptName(const EventScript& x) {
    const std::string script = x.script;
    // The name is cut at the first dot: "a.json" with mission 3 in the easier group gives
    // "a_mission3_easier". Without a dot the whole name is kept.
    return script.substr(0, script.find('.')) + "_mission" + std::to_string(x.mission) + (x.easier ? "_easier" : "");
}

void playEventScript(int chapter, const EventScript& x, const std::filesystem::path& data,
                     const std::function<void(const std::filesystem::path& data)>& prepare) {
    std::filesystem::create_directories(data);
    if (x.easier)
        std::filesystem::copy(std::string(QM_FIXTURE_DIR) + "/story/easier_levels", data,
                              std::filesystem::copy_options::recursive);
    // Comes after the easier levels are copied, so prepare finds them in place. An empty function
    // is skipped.
    if (prepare) prepare(data);
    const std::string fixture = std::string(QM_FIXTURE_DIR) + "/events/" + x.script;
    // The command passes through a shell, hence the quotes around paths. The seed is the same for
    // every script.
    GameRun game = runGame("--headless --seed 3 --data-dir '" + data.string() + "' --chapter " +
                           std::to_string(chapter) + " --mission " + std::to_string(x.mission) + " --frames " +
                           std::to_string(x.frames) + " --input '" + fixture + "'");
    ASSERT_EQ(game.exitCode, 0) << game.output;
    auto result = resultLine(game.output);
    ASSERT_FALSE(result.empty()) << game.output;
    // Looking up a missing field yields an empty string, so it shows as a mismatch.
    EXPECT_EQ(result["level"], x.level) << game.output;
    EXPECT_EQ(result["code"], std::to_string(x.code)) << game.output;
    EXPECT_EQ(result["state"], "5") << game.output.substr(game.output.find("result "));
    EXPECT_EQ(result["practice"], "0");
    EXPECT_EQ(result["kills"], std::to_string(x.kills));
    EXPECT_EQ(result["shots"], std::to_string(x.shots));
    // Code 1 is the win: mission 4 must then report "4", and with another code "0".
    EXPECT_EQ(result["beaten"], std::to_string(x.code == 1 ? x.mission : 0));
}

}  // namespace qm::test
