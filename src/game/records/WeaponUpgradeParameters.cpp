/*
 * Answers the gear questions of the duel from fixed tables: what an upgrade costs, how long it
 * takes to build, and what a level means for target size, speed, reloading, protection and power.
 * Each table is built on the first call of its getter and then shared by reference. The lookups by
 * index or level go through clampedEntry, so an index outside a table yields its first or last
 * entry. Two pieces of state change at run time, the bot settings and the holder of the
 * network-time offset, and reset() clears both. Only the gear price factor reads the player's
 * record.
 */
#include "game/records/WeaponUpgradeParameters.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "game/records/RecordsManager.h"
#include "game/time/NtpOffsetHolder.h"

namespace qm {
namespace {

// The entry of a table at an index, or its nearest entry for an index outside
// it (a stored level out of range, a peer's level); each table says so once.
template <class T>
T clampedEntry(const std::vector<T>& list, int32_t index, const char* table) {
    // The list must hold at least one entry, because an empty one gives last = -1 and leaves no
    // range to clamp to. The size is made signed so that a negative index compares as negative.
    const int32_t last = int32_t(list.size()) - 1;
    if (index >= 0 && index <= last) return list[size_t(index)];
    Log::once(std::string("gear.") + table, LogLevel::Error,
              "gear: index %d is outside the %s table (0 to %d); its nearest entry is used", index, table, last);
    // With the 32 entries of a price column, index 40 answers entry 31 and index -2 answers entry
    // 0.
    return list[size_t(std::clamp(index, 0, last))];
}

// Held in memory only: nothing here writes these values to the player's record, so they start from
// the defaults in each run.
struct BotSettings {
    int32_t levelRoupa = 0;
    int32_t levelZoom = 0;
    int32_t levelSpeed = 0;
    bool playWithBot = false;
};

// One instance for the whole program, handed out by reference so that the setters below change it
// in place.
BotSettings& bot() {
    static BotSettings settings;
    return settings;
}

// The single price column behind all nine items, so a change here reprices every one of them. It
// has 32 entries, for levels 0 to 31. From index 10 on each price is 1.5 times the one before,
// rounded only for the table: 56000, 84000, 126000 and so on.
const std::vector<int32_t>& kItemPrice() {
    static const std::vector<int32_t> list = {
        50, 150, 300, 700, 1400, 3000, 7000, 14000, 28000, 56000, 84000, 126000, 189000, 283500, 425250, 637875,
        956813, 1435219, 2152828, 3229242, 4843863, 7265795, 10898692, 16348039, 24522058, 36783087, 55174630,
        82761945, 124142918, 186214377, 279321565, 418982348
    };
    return list;
}

// Build times by the item's level; items 3, 5 and 8 share a column, and so do 7 and 9.
const std::vector<int32_t>& kTimeItem1() {
    // Has 32 entries like the price column, so the same level indexes both. The values do not rise
    // throughout: 172800 at index 19 is followed by 86400 at index 20.
    static const std::vector<int32_t> list = {
        300, 1800, 1800, 7200, 7200, 7200, 7200, 21600, 21600, 28800, 28800, 43200, 43200, 43200, 43200, 86400,
        86400, 86400, 172800, 172800, 86400, 86400, 172800, 172800, 172800, 172800, 259200, 259200, 259200,
        432000, 432000, 432000
    };
    return list;
}
// The one build-time column that never falls from one level to the next; it levels off at 864000
// for the last three.
const std::vector<int32_t>& kTimeItem2() {
    static const std::vector<int32_t> list = {
        7200, 7200, 14400, 21600, 21600, 28800, 36000, 86400, 86400, 86400, 86400, 172800, 259200, 259200,
        259200, 259200, 345600, 345600, 345600, 345600, 345600, 345600, 345600, 345600, 518400, 518400, 518400,
        518400, 691200, 864000, 864000, 864000
    };
    return list;
}
// An edit here changes three items at once. The column falls several times, for example from 7200
// at index 10 to 1800 at index 11 and from 43200 at index 19 to 3600 at index 20, so a level
// cannot be found by searching for a time.
const std::vector<int32_t>& kTimeItems358() {
    static const std::vector<int32_t> list = {
        60, 300, 300, 300, 300, 900, 900, 900, 2700, 3600, 7200, 1800, 2700, 3600, 7200, 14400, 7200, 21600,
        28800, 43200, 3600, 7200, 14400, 28800, 7200, 10800, 14400, 18000, 21600, 43200, 86400, 86400
    };
    return list;
}
// Falls once, from 345600 at index 19 to 259200 at index 20.
const std::vector<int32_t>& kTimeItem4() {
    static const std::vector<int32_t> list = {
        900, 3600, 3600, 10800, 14400, 14400, 21600, 43200, 43200, 57600, 86400, 86400, 172800, 172800, 172800,
        172800, 259200, 259200, 259200, 345600, 259200, 345600, 345600, 345600, 432000, 432000, 518400, 518400,
        518400, 604800, 604800, 691200
    };
    return list;
}
// Falls once as well, from 259200 at index 19 to 172800 at index 20.
const std::vector<int32_t>& kTimeItem6() {
    static const std::vector<int32_t> list = {
        900, 2700, 3600, 7200, 7200, 10800, 10800, 28800, 36000, 43200, 43200, 86400, 86400, 86400, 86400,
        86400, 172800, 172800, 172800, 259200, 172800, 172800, 172800, 259200, 345600, 345600, 345600, 432000,
        432000, 518400, 604800, 604800
    };
    return list;
}
// Serves two items. It falls twice: from 86400 to 36000 at index 20, and from 86400 to 28800 at
// index 24.
const std::vector<int32_t>& kTimeItems79() {
    static const std::vector<int32_t> list = {
        300, 900, 900, 1800, 3600, 3600, 3600, 14400, 14400, 21600, 21600, 21600, 21600, 43200, 43200, 43200,
        43200, 86400, 86400, 86400, 36000, 43200, 43200, 86400, 28800, 43200, 43200, 86400, 86400, 172800,
        259200, 345600
    };
    return list;
}

// The arena chapters of the duel and how many speed levels each takes away.
int32_t arenaSpeedPenalty(int32_t arenaChapter, bool& known) {
    // Set before the switch so that only the default branch has to clear it.
    known = true;
    switch (arenaChapter) {
    case 99: return 0;
    case 100: return 2;
    case 101: return 8;
    case 102: return 15;
    case 103: return 24;
    // The flag is needed because 0 is also the real penalty of chapter 99; the return value alone
    // could not tell that arena from an unknown chapter.
    default: known = false; return 0;
    }
}

}  // namespace

// ---- prices and build times -----------------------------------------------------

const std::vector<int32_t>& WeaponUpgradeParameters::getItem1Price() { return kItemPrice(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem2Price() { return kItemPrice(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem3Price() { return kItemPrice(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem4Price() { return kItemPrice(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem5Price() { return kItemPrice(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem6Price() { return kItemPrice(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem7Price() { return kItemPrice(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem8Price() { return kItemPrice(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem9Price() { return kItemPrice(); }

const std::vector<int32_t>& WeaponUpgradeParameters::getItem1FinishTime() { return kTimeItem1(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem2FinishTime() { return kTimeItem2(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem3FinishTime() { return kTimeItems358(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem4FinishTime() { return kTimeItem4(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem5FinishTime() { return kTimeItems358(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem6FinishTime() { return kTimeItem6(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem7FinishTime() { return kTimeItems79(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem8FinishTime() { return kTimeItems358(); }
const std::vector<int32_t>& WeaponUpgradeParameters::getItem9FinishTime() { return kTimeItems79(); }

// Indexed by the average gear level, not by the level of one item. The factor climbs to about
// 24828.58 at index 28 and then drops to about 8379.65 at index 31, so a higher average does not
// always mean a higher factor.
const std::vector<double>& WeaponUpgradeParameters::getPriceFactor() {
    static const std::vector<double> list = {
        25, 37.5, 50, 87.5, 140, 250, 500, 736.8421052631579, 1120, 1750, 2100, 2100, 2100, 2362.5, 2657.8125,
        3037.5, 3189.375, 3588.046875, 4305.65625, 5382.0703125, 6919.8046875, 9082.24365234375,
        12109.658203125, 16348.03857421875, 16348.03857421875, 18391.543395996094, 18391.543395996094,
        20690.486320495605, 24828.583584594726, 18621.437688446043, 13966.078266334534, 8379.64695980072
    };
    return list;
}

int32_t WeaponUpgradeParameters::priceForItemAtLevel(int32_t item, int32_t level) {
    // Each element is the address of the table a getter returns, not of the getter itself. Those
    // tables are function-local statics, so the pointers stay valid after this list is built.
    static const std::vector<const std::vector<int32_t>*> columns = {
        &getItem1Price(), &getItem2Price(), &getItem3Price(), &getItem4Price(), &getItem5Price(),
        &getItem6Price(), &getItem7Price(), &getItem8Price(), &getItem9Price(),
    };
    // Items count from 1 and columns from 0. The inner lookup picks the column and the outer one
    // the level: item 4 at level 3 costs 700. Item 0 falls back to the first column and item 12 to
    // the ninth.
    return clampedEntry(*clampedEntry(columns, item - 1, "item"), level, "price");
}

// Works like priceForItemAtLevel, with the columns in the same item order: item 4 at level 3 takes
// 10800. The order of this list is what ties an item number to its times.
int32_t WeaponUpgradeParameters::finishTimeForItemAtLevel(int32_t item, int32_t level) {
    static const std::vector<const std::vector<int32_t>*> columns = {
        &getItem1FinishTime(), &getItem2FinishTime(), &getItem3FinishTime(), &getItem4FinishTime(),
        &getItem5FinishTime(), &getItem6FinishTime(), &getItem7FinishTime(), &getItem8FinishTime(),
        &getItem9FinishTime(),
    };
    return clampedEntry(*clampedEntry(columns, item - 1, "item"), level, "build time");
}

double WeaponUpgradeParameters::priceFactorAt(int32_t index) { return clampedEntry(getPriceFactor(), index, "price factor"); }

int32_t WeaponUpgradeParameters::gearPriceFactorIndex() {
    // The shared record is created on first use but holds the stored levels only after its load(),
    // so the factor reflects the player's gear only from then on.
    const RecordsManager& r = RecordsManager::sharedRecordsManager();
    // The boots (item 5) do not count.
    const int32_t sum = r.level_item1() + r.level_item2() + r.level_item3() + r.level_item4() + r.level_item6() +
                        r.level_item7() + r.level_item8() + r.level_item9();
    // The divisor is the number of levels added above and must change with them. Integer division
    // drops the remainder: a sum of 15 gives index 1.
    return sum / 8;
}

// The cast cuts off the fraction instead of rounding: index 1 holds 37.5 and answers 37, index 7
// answers 736.
int32_t WeaponUpgradeParameters::gearPriceFactor() { return int32_t(priceFactorAt(gearPriceFactorIndex())); }

// ---- stat tables -------------------------------------------------------------------

const std::vector<double>& WeaponUpgradeParameters::getTargetHeight() {
    // Has 133 entries, index 0 to 132, with the even match in the middle at index 66. It must stay
    // as long as the width table, since targetSize reads both with one index.
    static const std::vector<double> list = {
        0.024, 0.02424, 0.02448, 0.02473, 0.02498, 0.02523, 0.02549, 0.02574, 0.026, 0.02627, 0.02653, 0.0268,
        0.02707, 0.02734, 0.02762, 0.0279, 0.02818, 0.02847, 0.02875, 0.02904, 0.02934, 0.02963, 0.02993,
        0.03024, 0.03054, 0.03085, 0.03116, 0.03148, 0.03179, 0.03211, 0.03244, 0.03277, 0.0331, 0.03343,
        0.03377, 0.03411, 0.03446, 0.0348, 0.03515, 0.03551, 0.03587, 0.03623, 0.03623, 0.0366, 0.03697,
        0.03734, 0.0381, 0.03888, 0.03967, 0.0409, 0.04216, 0.04347, 0.04528, 0.04717, 0.04913, 0.05172,
        0.05444, 0.05731, 0.06367, 0.07075, 0.07861, 0.09248, 0.1088, 0.128, 0.16, 0.2, 0.25, 0.3, 0.36, 0.414,
        0.4761, 0.54751, 0.60227, 0.66249, 0.69562, 0.7304, 0.75961, 0.79, 0.8216, 0.84625, 0.87163, 0.89778,
        0.91574, 0.93405, 0.95274, 0.97179, 0.99123, 1.01105, 1.03127, 1.0519, 1.07293, 1.09439, 1.11628,
        1.13861, 1.16138, 1.18461, 1.2083, 1.23246, 1.25711, 1.28226, 1.3079, 1.33406, 1.36074, 1.38796,
        1.41571, 1.44403, 1.47291, 1.50237, 1.53241, 1.56306, 1.59432, 1.62621, 1.65873, 1.69191, 1.72575,
        1.76026, 1.79547, 1.83138, 1.86801, 1.90537, 1.94347, 1.98234, 2.02199, 2.06243, 2.10368, 2.14575,
        2.18867, 2.23244, 2.27709, 2.32263, 2.36908, 2.41646, 2.5
    };
    return list;
}

const std::vector<double>& WeaponUpgradeParameters::getTargetWidth() {
    // 0.047 at index 0, 0.0479 from 1 to 56, then rising.
    static constexpr double kFrom57[] = {
        0.0499, 0.05253, 0.05529, 0.0582, 0.06467, 0.07185, 0.07984, 0.09393, 0.1105, 0.13, 0.1625, 0.20313,
        0.24375, 0.2925, 0.351, 0.40365, 0.4642, 0.51062, 0.56168, 0.58976, 0.61925, 0.65021, 0.67622,
        0.70327, 0.7314, 0.75334, 0.77594, 0.79922, 0.80721, 0.81529, 0.82344, 0.83167, 0.83999, 0.84839,
        0.85687, 0.86544, 0.8741, 0.88284, 0.89167, 0.90058, 0.90959, 0.91869, 0.92787, 0.93715, 0.94652,
        0.95599, 0.96555, 0.9752, 0.98496, 0.99481, 1.00475, 1.0148, 1.02495, 1.0352, 1.04555, 1.05601,
        1.06657, 1.07723, 1.088, 1.09888, 1.10987, 1.12097, 1.13218, 1.1435, 1.15494, 1.16649, 1.17815,
        1.18993, 1.20183, 1.21385, 1.22599, 1.23825, 1.25063, 1.26314, 1.27577, 1.28
    };
    // The lambda runs once, on the first call, and lets the finished list be const although it is
    // filled step by step. The 57 leading entries and the 76 listed ones make 133, matching the
    // height table.
    static const std::vector<double> list = [] {
        std::vector<double> widths(57, 0.0479);
        widths[0] = 0.047;
        for (double width : kFrom57) widths.push_back(width);
        return widths;
    }();
    return list;
}

const std::vector<double>& WeaponUpgradeParameters::getMoveSpeed() {
    static const std::vector<double> list = [] {
        // Yields 68 entries. Index 4 to 13 hold their own number, and from 14 on the steps shrink
        // to a half: index 14 is 13.5 and index 67 is 40. Each loop has to start where the list
        // ends, or the later speeds shift to other indices.
        std::vector<double> speeds = {1, 1.6, 2.4, 3.2};
        for (int i = 4; i <= 13; ++i) speeds.push_back(i);
        for (int i = 14; i <= 67; ++i) speeds.push_back(13.5 + 0.5 * (i - 14));
        return speeds;
    }();
    return list;
}

const std::vector<double>& WeaponUpgradeParameters::getReloadTimeFactor() {
    // Level 10 is the neutral factor 1; lower levels lengthen the reload up to double, and level
    // 14 or more gives 0.6.
    static const std::vector<double> list = {2, 1.9, 1.8, 1.7, 1.6, 1.5, 1.4, 1.3, 1.2, 1.1, 1, 0.9, 0.8, 0.7, 0.6};
    return list;
}

// Has 34 entries, two more than the price and build-time columns: level 33 still has its own value
// here, while a price lookup for it uses entry 31.
const std::vector<int32_t>& WeaponUpgradeParameters::getMaxProtection() {
    static const std::vector<int32_t> list = {
        92, 107, 125, 145, 169, 196, 228, 266, 309, 359, 418, 485, 565, 656, 763, 888, 1032, 1200, 1395, 1623,
        1887, 2194, 2551, 2966, 3449, 4011, 4663, 5423, 6305, 7332, 8525, 9913, 11527, 13404
    };
    return list;
}

// As long as the protection table, so the two clamp at the same level, 33.
const std::vector<int32_t>& WeaponUpgradeParameters::getPower() {
    static const std::vector<int32_t> list = {
        30, 35, 41, 47, 55, 64, 74, 86, 100, 117, 136, 158, 183, 213, 248, 288, 335, 390, 453, 527, 613, 712,
        828, 963, 1120, 1302, 1514, 1761, 2047, 2380, 2768, 3219, 3743, 4352
    };
    return list;
}

double WeaponUpgradeParameters::targetHeightAt(int32_t index) { return clampedEntry(getTargetHeight(), index, "target height"); }
double WeaponUpgradeParameters::targetWidthAt(int32_t index) { return clampedEntry(getTargetWidth(), index, "target width"); }
double WeaponUpgradeParameters::moveSpeedAt(int32_t index) { return clampedEntry(getMoveSpeed(), index, "move speed"); }
double WeaponUpgradeParameters::reloadTimeFactorAt(int32_t level) {
    return clampedEntry(getReloadTimeFactor(), level, "reload factor");
}
int32_t WeaponUpgradeParameters::maxProtectionAt(int32_t level) {
    return clampedEntry(getMaxProtection(), level, "max protection");
}
int32_t WeaponUpgradeParameters::powerAt(int32_t level) { return clampedEntry(getPower(), level, "power"); }

// The offset 66 puts equal levels at the middle of the size tables. Each local level moves the
// index up and each vest level of the opponent moves it down, so differences from -66 to 66 stay
// inside the tables.
int32_t WeaponUpgradeParameters::targetSizeIndex(int32_t localTargetArea, int32_t opponentVest) {
    return localTargetArea - opponentVest + 66;
}

WeaponUpgradeParameters::TargetSize WeaponUpgradeParameters::targetSize(int32_t localTargetArea, int32_t opponentVest) {
    const int32_t i = targetSizeIndex(localTargetArea, opponentVest);
    // For a target area of 10 against a vest of 12 the index is 64, which gives a width of 0.09393
    // and a height of 0.16. Equal levels give 0.13 and 0.25.
    return {targetWidthAt(i), targetHeightAt(i)};
}

// Takes the arena's penalty off the player's speed level. The result has no upper limit here;
// moveSpeedAt clamps it to the table.
int32_t WeaponUpgradeParameters::speedIndex(int32_t movingSpeed, int32_t arenaChapter) {
    bool arena = false;
    const int32_t penalty = arenaSpeedPenalty(arenaChapter, arena);
    // Outside the known arenas the speed level is ignored, and the slowest entry applies.
    if (!arena) return 0;
    // A penalty larger than the level stops at 0, so a weak player in a high arena gets the
    // slowest speed without an out-of-range report.
    return std::max(movingSpeed - penalty, 0);
}

// Speed level 20 in chapter 101 loses 8, reads entry 12 of the speed table, which is 12, and gives
// 0.0216. An unknown chapter gives 1 * 0.0018.
double WeaponUpgradeParameters::maxSidewaysSpeed(int32_t movingSpeed, int32_t arenaChapter) {
    return moveSpeedAt(speedIndex(movingSpeed, arenaChapter)) * 0.0018;
}

// ---- bot levels and the server-time offset ---------------------------------------------

int32_t WeaponUpgradeParameters::getLevelRoupaBot() { return bot().levelRoupa; }
void WeaponUpgradeParameters::setLevelRoupaBot(int32_t level) { bot().levelRoupa = level; }
int32_t WeaponUpgradeParameters::getLevelZoomBot() { return bot().levelZoom; }
void WeaponUpgradeParameters::setLevelZoomBot(int32_t level) { bot().levelZoom = level; }
int32_t WeaponUpgradeParameters::getLevelSpeedBot() { return bot().levelSpeed; }
void WeaponUpgradeParameters::setLevelSpeedBot(int32_t level) { bot().levelSpeed = level; }
bool WeaponUpgradeParameters::getPlayWithBot() { return bot().playWithBot; }
void WeaponUpgradeParameters::setPlayWithBot(bool playWithBot) { bot().playWithBot = playWithBot; }

// Assigning a fresh BotSettings takes the defaults from the struct, so a field added there is
// reset too. The price and stat tables are constant and need no reset.
void WeaponUpgradeParameters::reset() {
    bot() = BotSettings{};
    ntpOffsetHolder().reset();
}

// The one access point to the holder: the functions below keep no copy of the offset, so they and
// any direct user of the holder work on the same object.
NtpOffsetHolder& WeaponUpgradeParameters::ntpOffsetHolder() { return gearTablesNtpOffset(); }

// The offset and its retrieved flag are passed on by separate calls, so a caller that has both to
// record makes both calls.
void WeaponUpgradeParameters::setNtpOffset(double seconds) { ntpOffsetHolder().setNtpOffset(seconds); }
void WeaponUpgradeParameters::setNtpOffset_retrieved(bool retrieved) { ntpOffsetHolder().setNtpOffset_retrieved(retrieved); }
double WeaponUpgradeParameters::getNtpOffset() { return ntpOffsetHolder().getNtpOffset(); }
bool WeaponUpgradeParameters::getNtpOffset_retrieved() { return ntpOffsetHolder().getNtpOffset_retrieved(); }

}  // namespace qm
