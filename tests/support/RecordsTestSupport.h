#pragma once
#include <string>

#include "core/Value.h"
#include "game/records/RecordsManager.h"
#include "support/SaverTestSupport.h"

namespace qm::test {

// A fresh temporary Documents folder (through SaverTest), a fresh player record
// (and weekly challenge), no A/B groups, no network time, the free edition, the
// device's time zone set to `zone`.
class RecordsTest : public SaverTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void usePaidEdition();
    // Writes a stored record as the game would find it at launch.
    void storeRecord(const Value& dictionary);
    // What the record file holds now (null when nothing).
    Value storedRecord() const;
    // The shared record after a fresh launch: a new object, loaded.
    RecordsManager& relaunch();

    std::string zone = "UTC";
};

}  // namespace qm::test
