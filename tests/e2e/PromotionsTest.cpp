// The promotions engine across two runs of the real executable on one data
// folder, against a loopback publisher whose "promotions" holds a prompt with
// a reminder a few seconds after the game is left. Run 1 leaves the game (the
// reminder is scheduled and kept in the folder); run 2, after the reminder fell
// due, opens with the prompt, and accepting opens the allowlisted store page.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/Clock.h"
#include "core/FileUtil.h"
#include "core/Json.h"
#include "support/GameRun.h"
#include "support/LoopbackHttpServer.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class PromotionsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.server().Get("/config/remote_config.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"defaults": {"promotions": {"Tidewalker": {
                "actors": {"PopupOpenStore": {"title": "Tidewalker is here", "message": "<promotionname>: the harbour needs you.",
                           "cancelMessage": "Later", "acceptMessage": "Get it",
                           "url": "https://store.quietmeridian.invalid/app/id4242"}},
                "schedulers": {"soon": {"type": "UnusedTime", "timeInMinutes": 0.05, "alertBody": "<promotionname> is waiting"}}}}}})",
                            "application/json");
        });
        ASSERT_TRUE(server.start());
        settings = dir.path() / "settings.json";
        ASSERT_TRUE(atomicWriteFile(settings, "{\"publisher.freeBaseUrl\": \"" + server.url("/") + "\"}"));
    }
    std::filesystem::path data(const std::string& name) const { return dir.path() / name; }
    std::string arguments(const std::string& name, const std::string& device, long frames, const std::string& script = "") {
        std::string args = "--headless --seed 3 --device " + device + " --frames " + std::to_string(frames) + " --data-dir '" +
                           data(name).string() + "' --settings '" + settings.string() + "'";
        if (!script.empty()) {
            const auto file = dir.path() / (name + "-input.json");
            EXPECT_TRUE(atomicWriteFile(file, script));
            args += " --input '" + file.string() + "'";
        }
        return args;
    }
    // The reminder kept in the folder: its fire date, 0 without one.
    double storedReminder(const std::string& name) const {
        const auto stored = readFile(data(name) / "Library" / "Application Support" / "notifications.json");
        double fireDate = 0;
        if (auto document = stored ? parseJson(*stored) : std::nullopt)
            for (const Value& n : (*document)["scheduled"].asArray())
                if (n["identifier"].asString().rfind("promotionslib.", 0) == 0) fireDate = n["fireDate"].asDouble();
        return fireDate;
    }
    // Run 1: the game is left and the reminder scheduled. The configuration comes over
    // loopback while the frames run; a run that ends before it arrived stores it for
    // the next, which then schedules from the stored copy.
    double leave(const std::string& name) {
        for (int attempt = 0; attempt < 3 && storedReminder(name) == 0; ++attempt) {
            test::GameRun run = test::runGame(arguments(name, "iphone5", 120));
            EXPECT_EQ(run.exitCode, 0) << run.output;
        }
        const auto events = readFile(data(name) / "Library" / "Application Support" / "analytics-service.jsonl");
        EXPECT_TRUE(events && events->find("\"XPromoNotif.Schdld\"") != std::string::npos);
        EXPECT_GT(storedReminder(name), 0);
        return storedReminder(name);
    }
    // Until the reminder fell due on the wall clock (the next run's clock starts there).
    static void waitUntil(double fireDate) {
        const double wait = fireDate + 0.5 - RealClock().now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(wait, 30.0)));
    }

    test::TempDir dir;
    test::LoopbackHttpServer server;
    std::filesystem::path settings;
};

TEST_F(PromotionsRunTest, TheReminderOfRunOneOpensRunTwoWithThePromptAndAcceptingOpensTheStore) {
    double due = 0;
    for (const char* name : {"iphone5", "ipad3", "accept"}) due = std::max(due, leave(name));
    waitUntil(due);

    // Looked at: the prompt in the middle of the title screen on both screens.
    for (const char* device : {"iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        auto shot = test::runGameForScreenshot(arguments(device, device, 90), dir.path() / (std::string("prompt-") + device + ".png"));
        if (!shot) return test::missingGl();
        // The alert's white box over the middle of the screen (the title screen has no white there).
        int white = 0, all = 0;
        for (int y = shot->height * 2 / 5; y < shot->height * 3 / 5; y += 6)
            for (int x = shot->width * 2 / 5; x < shot->width * 3 / 5; x += 6, ++all) {
                const uint8_t* p = test::pixelOf(*shot, x, y);
                if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++white;
            }
        EXPECT_GT(white, all / 3) << white << " of " << all;
    }

    // "Get it", the right-hand button of the prompt.
    test::GameRun run = test::runGame(arguments("accept", "iphone5", 120,
                                                R"([{"frame": 80, "touch": "down", "at": [351, 204]},
                                                    {"frame": 81, "touch": "up", "at": [351, 204]}])"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Opened the link https://store.quietmeridian.invalid/app/id4242"), std::string::npos) << run.output;
    const auto events = readFile(data("accept") / "Library" / "Application Support" / "analytics-service.jsonl");
    ASSERT_TRUE(events);
    for (const char* event : {"XPromoNotif.NotifRcvd", "XPromoNotif.NotifRcvd.PUp.Show", "XPromoNotif.NotifRcvd.PUp.YES"})
        EXPECT_NE(events->find(std::string("\"") + event + "\""), std::string::npos) << event << "\n" << *events;
}

}  // namespace
}  // namespace qm
