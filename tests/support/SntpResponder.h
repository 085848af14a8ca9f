#pragma once
#include "publisher/SntpResponder.h"

namespace qm::test {

// The publisher's time server, told how to answer by the network-time tests.
using server::kSntpHourMs;
using SntpResponder = server::SntpResponder;

}  // namespace qm::test
