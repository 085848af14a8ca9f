#pragma once
#include <cstdint>
#include <vector>

namespace qm {

class NtpOffsetHolder;

// The two-player gear tables: the bucks price and build time of each of the nine
// items by its level, the gear price factor, the stat tables the duel reads
// (target size, sideways speed, reload factor, protection and power), the bot
// levels of the lobby and the gear's own copy of the server-time offset.
// Class operations only; the lists are constants. The ...At lookups take the
// nearest entry for an index outside a list (a stored or received level out of
// range) and log that once per table.
class WeaponUpgradeParameters {
public:
    // Prices and build times (seconds), indexed by the item's current level 0 to 31.
    static const std::vector<int32_t>& getItem1Price();
    static const std::vector<int32_t>& getItem2Price();
    static const std::vector<int32_t>& getItem3Price();
    static const std::vector<int32_t>& getItem4Price();
    static const std::vector<int32_t>& getItem5Price();
    static const std::vector<int32_t>& getItem6Price();
    static const std::vector<int32_t>& getItem7Price();
    static const std::vector<int32_t>& getItem8Price();
    static const std::vector<int32_t>& getItem9Price();
    static const std::vector<int32_t>& getItem1FinishTime();
    static const std::vector<int32_t>& getItem2FinishTime();
    static const std::vector<int32_t>& getItem3FinishTime();
    static const std::vector<int32_t>& getItem4FinishTime();
    static const std::vector<int32_t>& getItem5FinishTime();
    static const std::vector<int32_t>& getItem6FinishTime();
    static const std::vector<int32_t>& getItem7FinishTime();
    static const std::vector<int32_t>& getItem8FinishTime();
    static const std::vector<int32_t>& getItem9FinishTime();
    // Indexed by the price-factor index 0 to 31; users take the integer part.
    static const std::vector<double>& getPriceFactor();
    static int32_t priceForItemAtLevel(int32_t item, int32_t level);       // item 1 to 9
    static int32_t finishTimeForItemAtLevel(int32_t item, int32_t level);  // item 1 to 9
    static double priceFactorAt(int32_t index);
    // The player record's gear: the average level of items 1 to 4 and 6 to 9
    // (the boots do not count), and the integer part of its price factor, which
    // scales the bucks packs and the duel's bucks.
    static int32_t gearPriceFactorIndex();
    static int32_t gearPriceFactor();

    // Stat tables: target size by the target-size index (133 entries), sideways
    // speed by the speed index (68), reload factor by the reload level (15),
    // maximum protection and power by level (34 each).
    static const std::vector<double>& getTargetHeight();
    static const std::vector<double>& getTargetWidth();
    static const std::vector<double>& getMoveSpeed();
    static const std::vector<double>& getReloadTimeFactor();
    static const std::vector<int32_t>& getMaxProtection();
    static const std::vector<int32_t>& getPower();
    static double targetHeightAt(int32_t index);
    static double targetWidthAt(int32_t index);
    static double moveSpeedAt(int32_t index);
    static double reloadTimeFactorAt(int32_t level);
    static int32_t maxProtectionAt(int32_t level);
    static int32_t powerAt(int32_t level);

    // The opponent's hit rectangle: equal levels give index 66; each level of
    // the local target area above the opponent's vest moves one entry up.
    struct TargetSize {
        double width = 0;
        double height = 0;
    };
    static int32_t targetSizeIndex(int32_t localTargetArea, int32_t opponentVest);
    static TargetSize targetSize(int32_t localTargetArea, int32_t opponentVest);
    // The moving-speed level less the arena's penalty (arena chapters 99 to 103),
    // never below 0; 0 outside the arenas. The sideways speed is its entry x 0.0018.
    static int32_t speedIndex(int32_t movingSpeed, int32_t arenaChapter);
    static double maxSidewaysSpeed(int32_t movingSpeed, int32_t arenaChapter);

    // The lobby's bot: vest, zoom and speed levels and the play-with-bot switch,
    // kept for the run only.
    static int32_t getLevelRoupaBot();
    static void setLevelRoupaBot(int32_t level);
    static int32_t getLevelZoomBot();
    static void setLevelZoomBot(int32_t level);
    static int32_t getLevelSpeedBot();
    static void setLevelSpeedBot(int32_t level);
    static bool getPlayWithBot();
    static void setPlayWithBot(bool playWithBot);

    static void setNtpOffset(double seconds);  // also sets the retrieved flag
    static void setNtpOffset_retrieved(bool retrieved);
    static double getNtpOffset();  // 0 before any success; the last good value after a failure
    static bool getNtpOffset_retrieved();
    static NtpOffsetHolder& ntpOffsetHolder();

    // Tests: the bot and the offset as at launch.
    static void reset();
};

}  // namespace qm
