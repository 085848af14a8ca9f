#include "game/engine/GameLogic.h"

#include <algorithm>

#include "core/Log.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/shell/Utils.h"
#include "platform/ImageCodec.h"
#include "platform/Platform.h"

namespace qm {
namespace {

struct GameState {
    int gameState = 0;
    bool isTouchingScreen = false;
    Point touchPoint;
    std::vector<std::string> texturesArray;
    std::array<TextureId, GameLogic::kTextureSlots> textureNames{};
    std::string curTexture;
};

GameState& state() {
    static GameState s;
    return s;
}

Graphics* graphics() { return Platform::shared().graphics.get(); }

void deleteTextures() {
    auto& s = state();
    Graphics* g = graphics();
    for (auto& texture : s.textureNames) {
        if (texture && g) g->deleteTexture(texture);
        texture = 0;
    }
}

}  // namespace

int GameLogic::getCurrentState() { return state().gameState; }
bool GameLogic::gameStateIsRunning() { return state().gameState == 2; }
bool GameLogic::isPaused() { return state().gameState == 3; }
bool GameLogic::isInGame() { return state().gameState != 0 && state().gameState != 4; }

void GameLogic::startGame() {
    auto& s = state();
    s.gameState = 2;
    s.isTouchingScreen = false;
}

void GameLogic::pause() {
    if (state().gameState == 2) state().gameState = 3;
}

void GameLogic::unpause() {
    if (state().gameState == 3) state().gameState = 2;
}

void GameLogic::termina(bool /*releaseMusic*/) {
    auto& s = state();
    s.curTexture.clear();
    s.gameState = 0;
    deleteTextures();
}

void GameLogic::drawFrame() {
    if (Graphics* g = graphics()) g->clear({0, 0, 0, 1});
}

void GameLogic::touchesBeganAt(int x, int y) {
    auto& s = state();
    s.isTouchingScreen = true;
    s.touchPoint = {float(x), float(y)};
}

void GameLogic::touchesMovedAt(int x, int y) { state().touchPoint = {float(x), float(y)}; }

void GameLogic::touchesEnded() {
    // Lifting the finger is the trigger in tilt control; the shot arrives with the scope.
    state().isTouchingScreen = false;
}

bool GameLogic::isTouchingScreen() { return state().isTouchingScreen; }
Point GameLogic::getTouchPoint() { return state().touchPoint; }

void GameLogic::reloadTextures() {
    if (Graphics* g = graphics()) {
        g->clear({0, 0, 0, 1});
        g->setBlend(BlendMode::Alpha);
        g->matrixMode(MatrixMode::Projection);
        g->loadIdentity();
        g->matrixMode(MatrixMode::ModelView);
        g->loadIdentity();
    }
    auto level = LevelManager::sharedLevelManager().curLevel();
    std::vector<std::string> list = level ? level->texturesArray() : std::vector<std::string>();
    if (list.size() > size_t(kTextureSlots)) {
        QM_LOG_ERROR("game: the mission lists %zu textures; only the first %d are loaded", list.size(), kTextureSlots);
        list.resize(size_t(kTextureSlots));
    }
    state().texturesArray = list;
    loadTexturesFromArray(list);
}

void GameLogic::loadTexturesFromArray(const std::vector<std::string>& list) {
    for (size_t i = 0; i < list.size() && i < size_t(kTextureSlots); ++i) loadTextureAtIndex(list[i], int(i));
}

std::optional<Image> GameLogic::getImageFromTexture(const std::string& name) { return Utils::getImageFromName(name); }

void GameLogic::loadTextureAtIndex(const std::string& name, int slot) {
    if (slot < 0 || slot >= kTextureSlots) {
        QM_LOG_ERROR("game: texture slot %d for \"%s\" is out of range", slot, name.c_str());
        return;
    }
    Graphics* g = graphics();
    if (!g) return;
    std::optional<Image> image = getImageFromTexture(name);
    TextureId texture = image ? g->createTexture(*image, name) : 0;
    if (!texture) {
        // Still draw something visible where the art is missing or unreadable.
        Log::once("texture:" + name, LogLevel::Error, "game: texture \"%s\" is missing or unreadable; drawing a placeholder",
                  name.c_str());
        texture = g->createTexture(ImageCodec::placeholder(), name);
    }
    auto& s = state();
    if (s.textureNames[size_t(slot)]) g->deleteTexture(s.textureNames[size_t(slot)]);
    s.textureNames[size_t(slot)] = texture;
    g->setBlend(BlendMode::Premultiplied);
}

void GameLogic::bindTexture(const std::string& name) {
    auto& s = state();
    Graphics* g = graphics();
    if (!g) return;
    size_t slots = std::min(s.texturesArray.size(), size_t(kTextureSlots));
    for (size_t i = 0; i < slots; ++i) {
        if (s.texturesArray[i] != name) continue;
        // Skipped only while that bind is still in place: the screens draw
        // through the same graphics and may have bound another texture since.
        if (name == s.curTexture && g->boundTexture() == s.textureNames[i]) return;
        s.curTexture = name;
        g->bindTexture(s.textureNames[i]);
        return;
    }
    // Not one of the mission's textures: slot 0. Remember that slot 0's file is
    // bound now, so binding the previous texture again really rebinds it.
    s.curTexture = s.texturesArray.empty() ? std::string() : s.texturesArray.front();
    g->bindTexture(s.textureNames[0]);
}

void GameLogic::bindTextureAtIndex(int slot) {
    if (slot < 0 || slot >= kTextureSlots) return;
    if (Graphics* g = graphics()) g->bindTexture(state().textureNames[size_t(slot)]);
}

const std::vector<std::string>& GameLogic::getTexturesArray() { return state().texturesArray; }

TextureId GameLogic::getTextureNameAtIndex(int slot) {
    if (slot < 0 || slot >= kTextureSlots) return 0;
    return state().textureNames[size_t(slot)];
}

void GameLogic::reset() {
    deleteTextures();
    state() = GameState{};
}

}  // namespace qm
