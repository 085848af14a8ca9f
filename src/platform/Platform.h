#pragma once
#include <memory>

namespace qm {

class App;
class Display;
class Graphics;
class Audio;
class Motion;
class TouchInput;
class KeyboardInput;
class Device;
class SecureStore;
class Http;
class Store;
class GameCenter;
class Notifications;
class AdNetwork;
class AnalyticsService;
class CrashReporter;
class SocialNetwork;
class PushNotifications;
class LinkOpener;
class ControlHints;

// The device as the game sees it: one backend of each service, picked at
// start-up (desktop or headless) or by a test. Unset services are null.
struct Platform {
    std::shared_ptr<App> app;
    std::shared_ptr<Display> display;
    std::shared_ptr<Graphics> graphics;
    std::shared_ptr<Audio> audio;
    std::shared_ptr<Motion> motion;
    std::shared_ptr<TouchInput> touch;
    std::shared_ptr<KeyboardInput> keyboard;
    std::shared_ptr<Device> device;
    std::shared_ptr<SecureStore> secureStore;
    std::shared_ptr<Http> http;
    std::shared_ptr<Store> store;
    std::shared_ptr<GameCenter> gameCenter;
    std::shared_ptr<Notifications> notifications;
    std::shared_ptr<AdNetwork> ads;
    std::shared_ptr<AnalyticsService> analyticsService;
    std::shared_ptr<CrashReporter> crashReporter;
    std::shared_ptr<SocialNetwork> socialNetwork;
    std::shared_ptr<PushNotifications> pushNotifications;
    std::shared_ptr<LinkOpener> links;
    std::shared_ptr<ControlHints> controlHints;  // null: the game's own words

    static Platform& shared();
    static void install(Platform platform);
    static void reset();  // every service back to null
};

}  // namespace qm
