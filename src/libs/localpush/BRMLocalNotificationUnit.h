#pragma once
#include <string>

namespace qm {

// One message the remote configuration announces: its text, the alert's button
// text and when to show it (seconds since 1970).
class BRMLocalNotificationUnit {
public:
    static constexpr double kSameDateSeconds = 10;

    BRMLocalNotificationUnit() = default;
    static BRMLocalNotificationUnit initWithMessageButtonMessageDate(std::string message, std::string buttonMessage,
                                                                     double dateToSend);

    const std::string& message() const { return message_; }
    const std::string& buttonMessage() const { return buttonMessage_; }
    double dateToSend() const { return dateToSend_; }

    // Same message and dates less than 10 seconds apart.
    bool isEqual(const BRMLocalNotificationUnit& other) const;
    bool operator==(const BRMLocalNotificationUnit& other) const { return isEqual(other); }

private:
    std::string message_;
    std::string buttonMessage_;
    double dateToSend_ = 0;
};

}  // namespace qm
