// The currency shop clicked through as a player would: title, PLAY, SHOP, the
// small coin pack, Esc; on a small phone, the four-inch phone and a tablet.
#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class ShopRunTest : public ::testing::Test {
protected:
    // The first `steps` entries of the shop script, as a file of their own.
    std::string prefix(size_t steps) {
        auto text = readFile(std::string(QM_FIXTURE_DIR) + "/menus/title-map-shop.json");
        EXPECT_TRUE(text);
        Value all = text ? parseJson(*text).value_or(Value()) : Value();
        Value some = Value::array();
        for (size_t i = 0; i < steps && i < all.asArray().size(); ++i) some.push(all.at(i));
        const auto file = dir.path() / ("shop" + std::to_string(steps) + ".json");
        EXPECT_TRUE(atomicWriteFile(file, toJson(some)));
        return file.string();
    }
    std::string settings(const char* policy) {
        const auto file = dir.path() / (std::string(policy) + ".json");
        EXPECT_TRUE(atomicWriteFile(file, std::string(R"({"store.paymentPolicy": ")") + policy +
                                              R"(", "store.headlessBackend": "local"})"));
        return file.string();
    }
    std::string run(const std::string& device, const std::string& data, const char* policy, size_t steps) {
        return "--headless --seed 5 --device " + device + " --data-dir '" + data + "' --settings '" + settings(policy) +
               "' --frames " + std::to_string(20 + 30 * steps) + " --input '" + prefix(steps) + "'";
    }
    test::TempDir dir;
};

TEST_F(ShopRunTest, TheSmallCoinPackIsCreditedOnceAndEscapeClosesTheShopOnEveryScreenSize) {
    for (const char* device : {"iphone4", "iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        const std::string data = (dir.path() / device).string();
        // The shop is looked at: drawn from edge to edge.
        if (auto image = test::runGameForScreenshot(run(device, (dir.path() / (std::string(device) + "-shot")).string(),
                                                        "approve", 2),
                                                    dir.path() / (std::string(device) + ".png"))) {
            for (auto [x, y] : {std::pair{4, 4}, {image->width - 5, image->height - 5}}) {
                const uint8_t* p = test::pixelOf(*image, x, y);
                EXPECT_GT(int(p[0]) + int(p[1]) + int(p[2]), 30) << x << "," << y;
            }
        }
        test::GameRun bought = test::runGame(run(device, data, "approve", 3));
        ASSERT_EQ(bought.exitCode, 0) << bought.output;
        auto line = test::resultLine(bought.output);
        EXPECT_EQ(line["money"], "920") << bought.output;
        EXPECT_EQ(line["screen"], "ShopPopUpViewController");
        // Again on the same data folder: the pack was credited once, before the store finished it.
        test::GameRun again = test::runGame(run(device, data, "approve", 1));
        EXPECT_EQ(test::resultLine(again.output)["money"], "920") << again.output;
        EXPECT_EQ(test::resultLine(again.output)["screen"], "WorldViewController");

        test::GameRun closed = test::runGame(run(device, (dir.path() / (std::string(device) + "-esc")).string(),
                                                 "decline", 4));
        ASSERT_EQ(closed.exitCode, 0) << closed.output;
        EXPECT_EQ(test::resultLine(closed.output)["money"], "200");
        EXPECT_EQ(test::resultLine(closed.output)["screen"], "WorldViewController");
    }
}

}  // namespace
}  // namespace qm
