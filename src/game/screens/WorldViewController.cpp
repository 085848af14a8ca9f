#include "game/screens/WorldViewController.h"

#include "game/shell/NtpOffsetHolder.h"

namespace qm {

NtpOffsetHolder& WorldViewController::ntpOffsetHolder() {
    static NtpOffsetHolder holder;
    return holder;
}

void WorldViewController::setNtpOffset(double seconds) { ntpOffsetHolder().setNtpOffset(seconds); }
void WorldViewController::setNtpOffset_retrieved(bool retrieved) { ntpOffsetHolder().setNtpOffset_retrieved(retrieved); }
double WorldViewController::getNtpOffset() { return ntpOffsetHolder().getNtpOffset(); }
bool WorldViewController::getNtpOffset_retrieved() { return ntpOffsetHolder().getNtpOffset_retrieved(); }

namespace {
int chosenRewardDif = 0;
}

int WorldViewController::rewardDif() { return chosenRewardDif; }
void WorldViewController::setRewardDif(int difficulty) { chosenRewardDif = difficulty; }

}  // namespace qm
