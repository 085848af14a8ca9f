#pragma once
#include <string>

namespace qm {

// The analytics bucket of the time a player spent looking for a duel ("0 a 3 segundos" ... "60+ segundos").
std::string matchSearchTimeBucket(double seconds);

}  // namespace qm
