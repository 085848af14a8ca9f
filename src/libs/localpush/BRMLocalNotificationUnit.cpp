/*
 * Builds announced messages as plain values and decides when two of them count as the same one.
 */
#include "libs/localpush/BRMLocalNotificationUnit.h"

#include <cmath>

namespace qm {

BRMLocalNotificationUnit BRMLocalNotificationUnit::initWithMessageButtonMessageDate(std::string message,
                                                                                   std::string buttonMessage,
                                                                                   double dateToSend) {
    BRMLocalNotificationUnit unit;
    unit.message_ = std::move(message);
    unit.buttonMessage_ = std::move(buttonMessage);
    unit.dateToSend_ = dateToSend;
    return unit;
}

// The button text takes no part. The date test is strict: 100 and 109 match, while 100 and 110 do
// not.
bool BRMLocalNotificationUnit::isEqual(const BRMLocalNotificationUnit& other) const {
    return message_ == other.message_ && std::fabs(dateToSend_ - other.dateToSend_) < kSameDateSeconds;
}

}  // namespace qm
