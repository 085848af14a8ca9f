#pragma once
#include <array>
#include <optional>
#include <string>

namespace qm {

// The reminders that bring the player back: gift cards, the crazy offer, the gun
// of the week, the holiday pack, new missions, the mission reminders on the
// return days, Christmas and the rocket-launcher offer. Rebuilt from scratch
// from the record, the A/B groups and the retention dates every time the game
// is left. A reminder whose moment has already passed is not scheduled.
class ReturnReminders {
public:
    // The mission reminders' return days; the gift, crazy and holiday reminders
    // may each claim one of the first three slots.
    static constexpr std::array<int, 7> kReturnDays = {1, 3, 7, 12, 28, 60, 90};

    // Clears every scheduled notification outside a group, then schedules the whole set.
    void rebuild();

    std::optional<int> giftSlot() const { return giftSlot_; }
    std::optional<int> crazySlot() const { return crazySlot_; }
    std::optional<int> holidaySlot() const { return holidaySlot_; }

private:
    void scheduleGiftCards();
    void scheduleCrazyOffer();
    void scheduleGunOfTheWeek();
    void scheduleHolidayPack();
    void scheduleNewMissions();
    void scheduleMissionReminders();
    void scheduleChristmas();
    void scheduleRocketOffer();
    // After a delay on the device clock; nothing when the delay is not ahead.
    static void remindAfter(const std::string& text, double delay, const std::string& button = "Play");
    bool claimed(int slot) const;

    double now_ = 0;      // network-corrected, seconds since 2001
    double install_ = 0;  // seconds since 2001
    std::optional<int> giftSlot_;
    std::optional<int> crazySlot_;
    std::optional<int> holidaySlot_;
};

}  // namespace qm
