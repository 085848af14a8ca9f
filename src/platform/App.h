#pragma once
#include <functional>
#include <string>

namespace qm {

enum class AppEvent {
    Launched,
    BecameActive,
    WillResignActive,
    DidEnterBackground,
    WillEnterForeground,
    WillTerminate,
    MemoryWarning,
    OpenUrl,
};

const char* appEventName(AppEvent e);

// Where the application stands: in front and taking input, in front but not
// taking it (starting, or an interruption), or out of sight.
enum class AppState { Active, Inactive, Background };

// Application lifecycle: the window's focus, minimise and close on the desktop,
// called directly by tests headless. Also pumps the platform's input events.
class App {
public:
    using Listener = std::function<void(AppEvent event, const std::string& url)>;
    virtual ~App() = default;

    virtual int addListener(Listener listener) = 0;
    virtual void removeListener(int id) = 0;
    // Delivers an event to every listener (backends and tests).
    virtual void send(AppEvent event, const std::string& url = {}) = 0;
    // Reads pending window and input events; false once the user asked to quit.
    virtual bool pumpEvents() = 0;
    virtual void requestQuit() = 0;
    // Follows the events sent: Inactive until the first BecameActive.
    virtual AppState applicationState() const = 0;
};

}  // namespace qm
