/*
 * Runs a FriendMatchMaker for a test and flattens what it says into strings that can be compared.
 * attach() comes first, because it builds the matchmaker with the recorder as its parent and adds
 * the observers. From then on direct calls land in calls, and notifications in posted.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/NotificationCenter.h"
#include "game/multiplayer/FriendMatchMaker.h"

namespace qm::test {

// A screen that keeps what its matchmaker tells it, and the challenge
// notifications that matchmaker posts, as short lines ("start b 12345",
// "receivedMatchInvitation A1B2...").
struct ChallengeRecorder : FriendMatchMakerParent {
    std::vector<std::string> calls, posted;
    std::vector<uint32_t> tokens;
    std::unique_ptr<FriendMatchMaker> maker;

    void startMatchWithFriendGamecenterIDWithToken(const std::string& id, uint32_t token) override {
        calls.push_back("start " + id);
        // Tokens have a list of their own, so tokens[i] belongs to the i-th start and not to the
        // i-th entry of calls.
        tokens.push_back(token);
    }
    void handleMatchCancel(const std::string& id) override { calls.push_back("cancel " + id); }
    void handleMatchReject() override { calls.push_back("reject"); }
    void cancelChallenge() override { calls.push_back("cancelChallenge"); }

    void attach(FriendMatchMakerParentKind kind, LarkChatManager& chat) {
        maker = std::make_unique<FriendMatchMaker>(this, kind, chat);
        for (const char* plain : {"receivedMatchInvitation", "receivedMatchAccept", "acceptAckMatchInvitation",
                                  "receivedMatchCancel", "receivedMatchReject", "rejectedMatchInvitation"}) {
            for (MatchForm form : {MatchForm::Plain, MatchForm::Reccomended}) {
                std::string name = FriendMatchMaker::notificationName(plain, form);
                // The lambda copies name, which ends with the loop body, and holds this, so the
                // observer must go before the recorder does.
                NotificationCenter::defaultCenter().addObserver(
                    this, name,
                    [this, name](const Notification& n) {
                        std::string line = name + " " + n.userInfo["invitation"]["uuid"].asString();
                        if (n.userInfo.contains("reason")) line.append(" ").append(n.userInfo["reason"].asString());
                        posted.push_back(line);
                    },
                    maker.get());
            }
        }
    }
    ~ChallengeRecorder() override {
        // Observers go first, so nothing posted while the matchmaker is destroyed reaches the
        // lists.
        NotificationCenter::defaultCenter().removeObserver(this);
        maker.reset();
    }
    void clear() { calls.clear(), posted.clear(), tokens.clear(); }
};

}  // namespace qm::test
