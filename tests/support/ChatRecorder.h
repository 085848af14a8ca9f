/*
 * Sorts incoming chat callbacks into one list per kind and counts those that arrive on a foreign
 * thread. Each override calls here() before it appends, so a test can compare the lists and then
 * check that offThread is still 0.
 */
#pragma once
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "libs/chat/ContactListDelegate.h"
#include "libs/chat/MessageDelegate.h"

namespace qm::test {

// A chat listener that keeps every call, and notes any made off the thread
// that built it.
struct ChatRecorder : MessageDelegate, ContactListDelegate {
    // Set during construction, so build the recorder on the thread where the callbacks are
    // expected.
    std::thread::id home = std::this_thread::get_id();
    int offThread = 0;
    std::vector<Value> received, custom, sent, customSent;
    std::vector<std::string> kinds, statuses, names;
    std::vector<std::pair<Value, std::string>> profiles;

    // The comparison adds 0 or 1: two calls at home and one elsewhere leave 1.
    void here() { offThread += std::this_thread::get_id() != home; }
    void newMessageReceived(const Value& m) override { here(), received.push_back(m); }
    void newMessageSent(const Value& m) override { here(), sent.push_back(m); }
    void newCustomMessageSent(const Value& m) override { here(), customSent.push_back(m); }
    void newCustomMessageReceivedWithType(const Value& m, const std::string& kind) override {
        // Both lists grow together, so kinds[i] is the type of custom[i].
        here(), custom.push_back(m), kinds.push_back(kind);
    }
    void buddyChangedStatusStatus(const std::string& id, const std::string& type) override {
        here(), statuses.push_back(id + " " + type);
    }
    void contactReceivedName(const std::string& id, const std::optional<std::string>& name) override {
        // A missing name is kept as "-", while an empty one leaves nothing after the space.
        here(), names.push_back(id + " " + name.value_or("-"));
    }
    void profileReceivedForBuddy(const Value& profile, const std::string& id) override {
        here(), profiles.emplace_back(profile, id);
    }
    bool hasStatus(const std::string& entry) const {
        for (const auto& s : statuses)
            if (s == entry) return true;
        return false;
    }
};

}  // namespace qm::test
