#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Graphics.h"

namespace qm {

// The one mission loaded at a time: its state, its touches and its texture
// slots. Class operations over process-wide state. So far the entry points the
// game view and the texture registry call; loading, the frame step, camera, aim
// and shot come with the mission engine.
class GameLogic {
public:
    static constexpr int kTextureSlots = 25;

    // 0 out of a mission, 1 loading and briefing, 2 running, 3 paused, 5 result shown.
    static int getCurrentState();
    static bool gameStateIsRunning();
    static bool isPaused();
    static bool isInGame();
    static void startGame();
    static void pause();
    static void unpause();
    static void termina(bool releaseMusic);

    // One frame, between the game view's framebuffer bind and present.
    static void drawFrame();

    static void touchesBeganAt(int x, int y);
    static void touchesMovedAt(int x, int y);
    static void touchesEnded();
    static bool isTouchingScreen();
    static Point getTouchPoint();

    // The fixed drawing state, then the current mission's textures into the slots.
    static void reloadTextures();
    static void loadTexturesFromArray(const std::vector<std::string>& list);
    static void loadTextureAtIndex(const std::string& name, int slot);
    static std::optional<Image> getImageFromTexture(const std::string& name);
    // Binds the slot holding this file; slot 0 when the mission did not list it.
    static void bindTexture(const std::string& name);
    static void bindTextureAtIndex(int slot);
    static const std::vector<std::string>& getTexturesArray();
    static TextureId getTextureNameAtIndex(int slot);

    static void reset();  // tests: out of a mission, no textures
};

}  // namespace qm
