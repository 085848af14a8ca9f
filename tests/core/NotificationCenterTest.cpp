/*
 * Tests how the default notification center delivers posts when observers come and go, even in the
 * middle of a delivery. Handlers append labels to one list in the fixture, and comparing that list
 * checks both who was called and in which order. Owners and senders are plain addresses, so the
 * fixture uses the addresses of integers whose values do not matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/NotificationCenter.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class NotificationCenterTest : public test::VirtualTimeTest {
protected:
    NotificationCenter& center() { return NotificationCenter::defaultCenter(); }
    // Registers a handler that records the label. It captures the fixture, so it must not be
    // called once the test is over.
    NotificationCenter::ObserverId listen(const void* owner, const std::string& name, std::string label,
                                          const void* object = nullptr) {
        return center().addObserver(owner, name, [this, label](const Notification&) { calls.push_back(label); },
                                    object);
    }
    std::vector<std::string> calls;
    int ownerA = 0, ownerB = 0;
};

TEST_F(NotificationCenterTest, ObserverRemovedDuringDeliveryIsNotCalledAfterwards) {
    struct Case {
        const char* name;
        std::function<void(NotificationCenter&, NotificationCenter::ObserverId, const void*)> remove;
    };
    std::vector<Case> cases{
        {"by id", [](auto& c, auto id, auto) { c.removeObserver(id); }},
        {"by owner", [](auto& c, auto, auto owner) { c.removeObserver(owner); }},
        {"by owner and name", [](auto& c, auto, auto owner) { c.removeObserver(owner, std::string("Shot")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the observers of the previous case, which would otherwise record their labels as
        // well.
        NotificationCenter::resetDefault();
        calls.clear();
        // Declared before the remover because that handler captures it by reference; the id is
        // filled in only when the victim registers, still ahead of the first post.
        NotificationCenter::ObserverId victim = 0;
        center().addObserver(&ownerA, "Shot", [&](const Notification&) {
            calls.push_back("remover");
            c.remove(center(), victim, &ownerB);
        });
        victim = listen(&ownerB, "Shot", "victim");
        // Comes after the victim and belongs to ownerA, which shows that the removal neither skips
        // the next observer nor touches another owner.
        listen(&ownerA, "Shot", "after");
        center().post("Shot");
        center().post("Shot");
        EXPECT_EQ(calls, (std::vector<std::string>{"remover", "after", "remover", "after"}));
    }
}

TEST_F(NotificationCenterTest, AddingAndPostingFromAHandlerAreSafe) {
    center().addObserver(&ownerA, "Shot", [&](const Notification& n) {
        // The comparison gives a bool, so the label ends in 1 when the post carried 3 and in 0
        // otherwise.
        calls.push_back("shot " + std::to_string(n.userInfo == Value(3)));
        listen(&ownerB, "Shot", "added");  // joins from the next post on
        center().post("Hit");
    });
    listen(&ownerA, "Hit", "hit");
    center().post("Shot", nullptr, Value(3));
    EXPECT_EQ(calls, (std::vector<std::string>{"shot 1", "hit"}));
    calls.clear();
    center().removeObserver(&ownerA, "Hit");
    // This delivery calls the one "added" from the first post and registers a second, which is not
    // called yet. "hit" is missing because its observer was just removed.
    center().post("Shot");
    EXPECT_EQ(calls, (std::vector<std::string>{"shot 0", "added"}));
}

TEST_F(NotificationCenterTest, ObjectFiltersBySenderAndNameMustMatch) {
    int sender = 0, other = 0;
    listen(&ownerA, "Shot", "any");
    listen(&ownerA, "Shot", "from sender", &sender);
    listen(&ownerA, "Reload", "reload");
    // The filter keeps "from sender" out here, so this post adds one label and the next adds two.
    center().post("Shot", &other);
    center().post("Shot", &sender);
    EXPECT_EQ(calls, (std::vector<std::string>{"any", "any", "from sender"}));
}

}  // namespace
}  // namespace qm
