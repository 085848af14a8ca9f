#include "main/Backends.h"

#include <memory>
#include <random>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "libs/ads/AdPlaceholderViewController.h"
#include "libs/ads/HouseVideoViewController.h"
#include "libs/gamecenter/XmppLobbyGameCenter.h"
#include "platform/Display.h"
#include "platform/KeyboardInput.h"
#include "platform/StoreCatalogue.h"
#include "platform/TouchInput.h"
#include "platform/desktop/CurlHttp.h"
#include "platform/desktop/DesktopControlHints.h"
#include "platform/desktop/DirectPeerGameCenter.h"
#include "platform/desktop/DesktopMotion.h"
#include "platform/desktop/FileSecureStore.h"
#include "platform/desktop/GlGraphics.h"
#include "platform/desktop/HouseAdNetwork.h"
#include "platform/desktop/JsonLinesAnalyticsService.h"
#include "platform/desktop/LocalSocialNetwork.h"
#include "platform/desktop/LocalPushNotifications.h"
#include "platform/desktop/LocalStore.h"
#include "platform/desktop/SignalCrashReporter.h"
#include "platform/desktop/OpenAlAudio.h"
#include "platform/desktop/SdlApp.h"
#include "platform/desktop/SdlDisplay.h"
#include "platform/desktop/SdlLinkOpener.h"
#include "platform/desktop/SdlMotionInput.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/desktop/StoredNotifications.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/MemorySecureStore.h"
#include "platform/headless/RecordedLinks.h"
#include "platform/headless/RecordingCrashReporter.h"
#include "platform/headless/RecordingGraphics.h"
#include "platform/headless/ScriptedPushNotifications.h"
#include "platform/headless/ScheduledNotifications.h"
#include "platform/headless/ScriptedMotion.h"
#include "platform/headless/ScriptedStore.h"
#include "platform/headless/SilentAudio.h"

namespace qm {
namespace {

std::shared_ptr<FixedDevice> deviceOf(const DeviceProfile& profile) {
    auto device = std::make_shared<FixedDevice>();
    device->setModel(profile.model);
    device->setLocalizedModel(profile.localizedModel);
    device->setIdiom(profile.idiom);
    device->setScreenSizeInPoints(profile.screenSizeInPoints);
    device->setScreenScale(profile.screenScale);
    // The system version the game's rules compare against ("7.0": every rule for
    // current systems holds on the desktop).
    device->setSystemVersion(Settings::shared().getString("device.systemVersion", "7.0"));
    return device;
}

SdlWindow::Options windowOptions(const BackendOptions& options, const DeviceProfile& profile, bool offscreen) {
    Size pixels = options.windowSize.value_or(profile.pixelSize());
    SdlWindow::Options w;
    w.width = int(pixels.width);
    w.height = int(pixels.height);
    w.offscreen = offscreen;
    return w;
}

// Payments settle by "store.paymentPolicy" with nobody to ask ("ask" approves). The
// queue lives in memory unless "store.headlessBackend" is "local": then it is the
// sandbox store's, kept in the data folder beyond the process.
std::shared_ptr<Store> headlessStore() {
    if (Settings::shared().getString("store.headlessBackend") == "local") return LocalStore::createDefault();
    auto store = std::make_shared<ScriptedStore>(StoreCatalogue::loadDefault());
    store->setDefaultOutcome(LocalStore::unattendedOutcome(LocalStore::policyFromSettings()));
    // A later run on the same data folder must not repeat an identifier: the purchase
    // module would take its new purchase for one it has already delivered.
    std::random_device entropy;
    store->setNextTransactionIdentifier(1000000000000000ull + ((uint64_t(entropy()) << 32) ^ entropy()) % 9000000000000000ull);
    return store;
}

// The house ads, shown on the game's own placeholder screen.
std::shared_ptr<HouseAdNetwork> houseAds() {
    auto ads = std::make_shared<HouseAdNetwork>();
    ads->setPresenter([](const HouseInterstitials::Presentation& ad) {
        ViewController* const* over = std::any_cast<ViewController*>(&ad.screen);
        return AdPlaceholderViewController::present(ad.placement, over ? *over : nullptr, ad.clicked, ad.closed);
    });
    // The rewarded videos play as a countdown on the key window.
    ads->setVideoPresenter([](const HouseRewardedVideos::Presentation& video) {
        return HouseVideoViewController::present(video.seconds, video.startedAt, video.learnMore, video.close);
    });
    return ads;
}

// The two-player mode: straight to a peer with --peer, else through the lobby on the
// chat's server (which signs in locally when no chat host is set).
std::shared_ptr<GameCenter> gameCenterFor(const BackendOptions& options, std::shared_ptr<SecureStore> store) {
    if (options.peer.empty()) return std::make_shared<XmppLobbyGameCenter>(std::move(store));
    const size_t colon = options.peer.rfind(':');
    const std::string host = options.peer.substr(0, colon);
    const auto port = uint16_t(std::stoi(options.peer.substr(colon + 1)));
    QM_LOG_INFO("backends: two-player mode straight to %s:%u", host.c_str(), unsigned(port));
    return std::make_shared<DirectPeerGameCenter>(host, port, std::move(store));
}

}  // namespace

DeviceProfile Backends::profileFor(const BackendOptions& options) {
    if (!options.device.empty()) {
        if (auto profile = DeviceProfile::named(options.device)) return *profile;
        QM_LOG_ERROR("backends: no device profile \"%s\" (%s); using the default phone", options.device.c_str(),
                     DeviceProfile::names().c_str());
    }
    return DeviceProfile::defaultProfile(options.idiom == "tablet" ? Idiom::Tablet : Idiom::Phone);
}

Backends::Choice Backends::create(const BackendOptions& options) {
    const DeviceProfile profile = profileFor(options);
    std::optional<Choice> chosen;
    if (!options.headless) chosen = desktop(options, profile);
    if (!chosen) {
        chosen = headless(options, profile);
        if (!options.headless) {
            // No window here (no display server, no GL): the player's run goes on
            // without one, paced to real time, with the stores that persist.
            chosen->platform.secureStore = std::make_shared<FileSecureStore>();
            chosen->platform.notifications = std::make_shared<StoredNotifications>();
            chosen->platform.store = LocalStore::createDefault();
            chosen->platform.socialNetwork = LocalSocialNetwork::createDefault(chosen->platform.secureStore);
            chosen->platform.audio = OpenAlAudio::openOrSilent();
            chosen->name = "desktop stores, headless display (no window)";
        }
    }
    chosen->platform.gameCenter = gameCenterFor(options, chosen->platform.secureStore);
    const Display& display = *chosen->platform.display;
    QM_LOG_INFO("backends: %s, device %s (display %gx%g points, scale %g)", chosen->name.c_str(),
                profile.name.c_str(), double(display.sizeInPoints().width), double(display.sizeInPoints().height),
                double(display.scale()));
    return std::move(*chosen);
}

Backends::Choice Backends::headless(const BackendOptions& options, const DeviceProfile& profile) {
    auto clock = std::make_shared<VirtualClock>(RealClock().now());
    Clock::setShared(clock);
    RunLoop::resetMain(clock);

    Choice choice;
    choice.name = "headless";
    choice.virtualTime = true;
    auto device = deviceOf(profile);
    Platform& p = choice.platform;
    p.app = std::make_shared<HeadlessApp>();
    p.display = std::make_shared<HeadlessDisplay>(device->screenSizeInPoints(), device->screenScale());
    p.device = device;
    p.touch = std::make_shared<TouchInput>();
    p.keyboard = std::make_shared<KeyboardInput>();
    // With a data folder of its own a run keeps its secrets there as the desktop does, so the
    // same folder signs in as the same player on every run.
    if (options.dataDirGiven) p.secureStore = std::make_shared<FileSecureStore>();
    else p.secureStore = std::make_shared<MemorySecureStore>();
    // With a data folder of its own a run keeps its notifications there (on the
    // virtual clock), so the next run on that folder sees what this one scheduled.
    if (options.dataDirGiven) p.notifications = std::make_shared<StoredNotifications>();
    else p.notifications = std::make_shared<ScheduledNotifications>();
    p.store = headlessStore();
    // The profile-file network here too: a headless run logs in as a player would.
    p.socialNetwork = LocalSocialNetwork::createDefault(p.secureStore);
    p.audio = std::make_shared<SilentAudio>();
    p.motion = std::make_shared<ScriptedMotion>();
    p.http = std::make_shared<CurlHttp>();  // real URL loading in every run; tests point it at loopback
    // The analytics service's events land in the data folder, where a headless run can be read afterwards.
    p.analyticsService = std::make_shared<JsonLinesAnalyticsService>();
    p.links = std::make_shared<RecordedLinks>();  // no browser: the links are logged and kept
    p.ads = houseAds();
    p.crashReporter = std::make_shared<RecordingCrashReporter>();
    p.pushNotifications = std::make_shared<ScriptedPushNotifications>();

    if (options.screenshot) {
        // Pixels are wanted: the same GL ES context as the window, on SDL's offscreen driver.
        std::string error;
        std::shared_ptr<SdlWindow> window = SdlWindow::open(windowOptions(options, profile, true), &error);
        std::shared_ptr<GlGraphics> graphics = window ? GlGraphics::create(window, &error) : nullptr;
        if (graphics) {
            p.graphics = graphics;
            choice.offscreenGraphics = graphics;
            choice.name = "headless, offscreen GL";
            return choice;
        }
        QM_LOG_ERROR("backends: no offscreen OpenGL ES context (%s); drawing is only recorded", error.c_str());
    }
    auto recording = std::make_shared<RecordingGraphics>(int(profile.pixelSize().width), int(profile.pixelSize().height));
    recording->setRetainedFrames(2);
    p.graphics = recording;
    return choice;
}

std::optional<Backends::Choice> Backends::desktop(const BackendOptions& options, const DeviceProfile& profile) {
    std::string error;
    auto audio = OpenAlAudio::openOrSilentAside();  // while the window opens
    std::shared_ptr<SdlWindow> window = SdlWindow::open(windowOptions(options, profile, false), &error);
    std::shared_ptr<GlGraphics> graphics = window ? GlGraphics::create(window, &error) : nullptr;
    if (!graphics) {
        QM_LOG_ERROR("backends: no game window (%s)", error.c_str());
        return std::nullopt;
    }
    Clock::setShared(nullptr);
    RunLoop::resetMain(nullptr);

    Choice choice;
    choice.name = window->isOffscreen() ? "desktop (offscreen window)" : "desktop";
    choice.virtualTime = false;
    Platform& p = choice.platform;
    p.device = deviceOf(profile);
    p.touch = std::make_shared<TouchInput>();
    auto app = std::make_shared<SdlApp>(window, p.touch, profile.screenSizeInPoints);
    p.keyboard = std::make_shared<KeyboardInput>();
    app->setKeyboard(p.keyboard);
    auto motion = std::make_shared<DesktopMotion>();
    SdlMotionInput::install(*app, motion);
    p.app = app;
    p.motion = motion;
    p.audio = audio.get();
    p.display = std::make_shared<SdlDisplay>(window, graphics, profile.screenSizeInPoints);
    p.graphics = graphics;
    p.secureStore = std::make_shared<FileSecureStore>();
    p.notifications = std::make_shared<StoredNotifications>();
    p.store = LocalStore::createDefault();
    p.socialNetwork = LocalSocialNetwork::createDefault(p.secureStore);
    p.http = std::make_shared<CurlHttp>();
    p.analyticsService = std::make_shared<JsonLinesAnalyticsService>();
    p.links = std::make_shared<SdlLinkOpener>();
    p.controlHints = std::make_shared<DesktopControlHints>();  // the hints name the mouse and keys
    p.ads = houseAds();
    p.crashReporter = std::make_shared<SignalCrashReporter>(p.device->appVersion());
    p.pushNotifications = std::make_shared<LocalPushNotifications>();
    return choice;
}

}  // namespace qm
