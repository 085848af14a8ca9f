#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "libs/chat/LarkChatManager.h"
#include "libs/chat/XmlElement.h"
#include "support/SilentServer.h"

namespace qm::test {

// Chat clients that stay "connecting" to a silent loopback port: a message one
// of them sends is queued and handed to the addressee's client, as a stanza
// from the sender, when the test calls deliver().
class ScriptedChatRelay {
public:
    // A message a client sent: its kind ("custom_" left off), the addressee's raw id and the stanza.
    struct Sent {
        std::string kind, receiver, xml;
    };
    using SentHook = std::function<void(const Sent&)>;

    // Points the chat settings at the silent port.
    void pointSettingsHere() const { silent_.pointChatSettingsHere(); }

    // A client logged in as `id` whose messages go through this relay; `sent` hears each one.
    // The caller keeps the client, and drops it before the relay.
    std::unique_ptr<LarkChatManager> connect(const std::string& id, SentHook sent = {}) {
        auto chat = std::make_unique<LarkChatManager>();
        LarkChatManager* self = chat.get();
        chat->setAppToken("larkrow_vessel");
        EXPECT_TRUE(chat->connectWithIDAndNickname(id, id));
        chat->setSendObserver([this, self, id, sent = std::move(sent)](const std::string& xml) {
            auto stanza = XmlElement::parse(xml);
            if (!stanza || stanza->name() != "message") return;
            const std::string to = stanza->attribute("to").value_or("");
            if (sent) {
                const std::string type = stanza->attribute("type").value_or("");
                const std::string kind = type.rfind("custom_", 0) == 0 ? type.substr(7) : type;
                sent(Sent{kind, self->rawIdFromLogin(to), xml});
            }
            stanza->setAttribute("from", self->formatLogin(id) + "/game");
            queue_.emplace_back(to, stanza->toString());
        });
        clients_.emplace_back(id, self);
        return chat;
    }

    // Hands every queued message, and those it leads to, to its addressee.
    void deliver() {
        while (!queue_.empty()) {
            auto [to, xml] = queue_.front();
            queue_.pop_front();
            for (const auto& [id, chat] : clients_)
                if (chat->formatLogin(id) == to) chat->receiveStanza(xml);
        }
    }
    // Loses what is queued, as if the network had.
    void drop() { queue_.clear(); }
    // Forgets the clients (before the caller drops them).
    void forget() {
        clients_.clear();
        queue_.clear();
    }

private:
    SilentServer silent_;
    std::vector<std::pair<std::string, LarkChatManager*>> clients_;
    std::deque<std::pair<std::string, std::string>> queue_;
};

}  // namespace qm::test
