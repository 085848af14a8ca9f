/*
 * Sorts a waiting time into a fixed text label; upper limits are exclusive, so exactly 3 seconds
 * gives "3 a 6 segundos".
 */
#include "game/multiplayer/MatchSearchAnalytics.h"

namespace qm {

std::string matchSearchTimeBucket(double t) {
    if (t < 3) return "0 a 3 segundos";
    if (t < 6) return "3 a 6 segundos";
    if (t < 9) return "6 a 9 segundos";
    if (t < 15) return "9 a 15 segundos";
    if (t < 20) return "15 a 20 segundos";
    if (t < 30) return "20 a 30 segundos";
    if (t < 60) return "30 a 60 segundos";
    return "60+ segundos";
}

}  // namespace qm
