/*
 * Saves the scheduled notifications as JSON and brings them back at the next launch. The
 * constructor loads the file into the base class and hands out what fell due in between; from then
 * on changed posts a write to the run loop, and the destructor writes what is still waiting.
 * loading_ silences changed during the restore, and writePending_ folds several changes into one
 * write.
 */
#include "platform/desktop/StoredNotifications.h"

#include "core/JsonFile.h"
#include "core/Log.h"
#include "core/Paths.h"

namespace qm {
namespace {

constexpr int kFileVersion = 1;

Value toValue(const NotificationRequest& n) {
    Value v = Value::dictionary();
    v.set("identifier", n.identifier);
    v.set("fireDate", n.fireDate);
    v.set("body", n.body);
    v.set("action", n.action);
    v.set("soundName", n.soundName);
    v.set("badge", n.badge);
    v.set("userInfo", n.userInfo);
    v.set("repeatInterval", repeatIntervalName(n.repeatInterval));
    return v;
}

// An entry needs a text identifier that is not empty and a numeric fire date; without them it is
// refused.
std::optional<NotificationRequest> fromValue(const Value& v) {
    if (!v.isDictionary() || !v["identifier"].isString() || !v["fireDate"].isNumber()) return std::nullopt;
    NotificationRequest n;
    n.identifier = v["identifier"].asString();
    n.fireDate = v["fireDate"].asDouble();
    n.body = v["body"].asString();
    n.action = v["action"].asString();
    n.soundName = v["soundName"].asString();
    n.badge = int(v["badge"].asInt());
    n.userInfo = v["userInfo"];
    n.repeatInterval = repeatIntervalFromName(v["repeatInterval"].asString());
    if (n.identifier.empty()) return std::nullopt;
    return n;
}

}  // namespace

StoredNotifications::StoredNotifications(std::filesystem::path file, RunLoop& loop)
    : ScheduledNotifications(loop), file_(std::move(file)), loop_(loop) {
    load();
}

std::filesystem::path StoredNotifications::defaultFile() {
    return Paths::shared().applicationSupport() / "notifications.json";
}

void StoredNotifications::load() {
    // An unreadable file is set aside and the game starts with no notifications scheduled.
    std::optional<Value> root = readJsonFile(file_, "notifications", [](const Value& document) {
        // An empty text accepts the document; anything else is the complaint.
        return document["scheduled"].isArray() ? std::string() : std::string("no list of scheduled notifications");
    });
    if (!root) return;

    std::vector<NotificationRequest> scheduled;
    for (const Value& entry : (*root)["scheduled"].asArray()) {
        if (auto n = fromValue(entry)) {
            scheduled.push_back(std::move(*n));
        } else {
            // A bad entry costs only itself; the others are still restored.
            QM_LOG_ERROR("notifications: skipping a malformed entry in %s", file_.c_str());
        }
    }
    // Until this is cleared changed() does nothing, so putting back what the file already holds
    // asks for no new write.
    loading_ = true;
    restore(std::move(scheduled), int((*root)["badge"].asInt()), uint64_t((*root)["nextIdentifier"].asInt(1)));
    std::vector<NotificationRequest> missed = takeDue();
    loading_ = false;

    // takeDue ran while changed() was silenced, so changed() is called here by hand; otherwise the
    // file would keep the missed ones and hand them out again at the next launch.
    if (!missed.empty()) {
        QM_LOG_INFO("notifications: %zu fell due while the game was closed", missed.size());
        // The badge the last of them asked for is what the player would see.
        for (const auto& n : missed)
            if (n.badge > 0) setApplicationBadgeNumber(n.badge);
        addLaunchNotifications(std::move(missed));
        changed();
    }
    rearm();
}

StoredNotifications::~StoredNotifications() {
    // The base class is still whole here, so write can read its list; the posted task finds alive_
    // gone and does nothing.
    if (writePending_) write();
}

void StoredNotifications::changed() {
    // Three changes in one turn: the first posts the write, the other two return here, and the
    // write saves the state after all three.
    if (loading_ || writePending_) return;
    writePending_ = true;
    // The task may outlive this object, so it tests alive before it touches any member.
    loop_.post([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock() && writePending_) write();
    });
}

void StoredNotifications::write() {
    writePending_ = false;
    Value list = Value::array();
    for (const auto& n : scheduled()) list.push(toValue(n));
    Value root = Value::dictionary();
    root.set("version", kFileVersion);
    root.set("nextIdentifier", nextIdentifier());
    root.set("badge", applicationBadgeNumber());
    root.set("scheduled", std::move(list));
    writeJsonFile(file_, root, "notifications");
}

}  // namespace qm
