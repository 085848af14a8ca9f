// The two-player duel's arenas (chapters 99 to 103), by the class names of the mission table.
#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"
#include "game/engine/MirroredSprites.h"
#include "game/engine/Obstacle.h"
#include "game/engine/SpriteQuads.h"
#include "game/engine/LevelFactory.h"
#include "game/multiplayer/Level_MultiplayerArenas.h"

namespace qm {
namespace {

using Sheet = std::string (ImageManager::*)();

// Every arena's list: its sheet, then the duel's own textures.
std::vector<std::string> arenaTextures(Sheet sheet) {
    ImageManager& im = ImageManager::sharedImageManager();
    // The sheet arrives as a pointer to a member function, so its name is asked of the image
    // manager at each call, not stored.
    return {(im.*sheet)(),           im.aim_chapter9(),          im.blood_ground(),
            im.rocket_explosion(),   im.hurt(),                  im.Multiplayer_shield(),
            im.standing_sniper_beret(), im.shooting_sniper_beret(), im.dying_fallback_sniper_beret(),
            im.walking_ak47_aiming(), im.redTexture()};
}

// The layers of arenas 100 to 103: frames of the arena's sheet and where they stand.
struct ArenaLayers {
    // The key layersOf searches by.
    int32_t arena;
    Sheet sheet;
    const char* sky;
    const char* backdrop;
    // For arena 100 and a scene size of 10, the backdrop is 5 * 10 = 50 wide and 50 * 0.307 =
    // 15.35 high. backdropY is added to the origin as it stands, not scaled by the scene's size.
    float backdropWidth, backdropHeight, backdropY;  // of the scene's size; height of the width
    const char* side;
    float sideY;
    const char* middle;
    // Only the size is multiplied by the scene's size; middleX and middleY are plain offsets.
    float middleSize, middleX, middleY;
    const char* front;
    // frontY and shieldY are measured from the same point, so the gap between them fixes how the
    // shield sits against the front layer.
    float frontSize, frontY, shieldY;
};

// Rows 100 and 103 differ only in their sky frame. Rows 101 and 102 share all their numbers but
// use different sheets.
const ArenaLayers kArenaLayers[] = {
    {100, &ImageManager::Multiplayer100_Texture, "tc_Multiplayer100_Sky_02", "tc_Multiplayer100_background", 5,
     0.307f, -1.3f, "tc_Multiplayer100_laterais", -1.6f, "tc_Multiplayer100_segundo_plano", 1.1f, -0.15f, -4.1f,
     "tc_Multiplayer100_primeiro_plano", 0.4f, -2.7f, 0.2f},
    {101, &ImageManager::Multiplayer101_Texture, "tc_Multiplayer101_Sky_01", "tc_Multiplayer101_background", 4,
     0.327f, -1.1f, "tc_Multiplayer101_terceiro_plano", -1.8f, "tc_Multiplayer101_segundo_plano", 1.28f, 0, -4.32f,
     "tc_Multiplayer101_primeiro_plano", 0.29f, -4.8f, 0.15f},
    {102, &ImageManager::Multiplayer102_Texture, "tc_Multiplayer102_Sky_01", "tc_Multiplayer102_background", 4,
     0.327f, -1.1f, "tc_Multiplayer102_terceiro_plano", -1.8f, "tc_Multiplayer102_segundo_plano", 1.28f, 0, -4.32f,
     "tc_Multiplayer102_primeiro_plano", 0.29f, -4.8f, 0.15f},
    {103, &ImageManager::Multiplayer100_Texture, "tc_Multiplayer100_Sky_01", "tc_Multiplayer100_background", 5,
     0.307f, -1.3f, "tc_Multiplayer100_laterais", -1.6f, "tc_Multiplayer100_segundo_plano", 1.1f, -0.15f, -4.1f,
     "tc_Multiplayer100_primeiro_plano", 0.4f, -2.7f, 0.2f},
};

const ArenaLayers& layersOf(int32_t arena) {
    for (const ArenaLayers& row : kArenaLayers)
        if (row.arena == arena) return row;
    // An arena without a row, such as 99, gets the row of arena 100, so the returned reference is
    // always valid.
    return kArenaLayers[0];
}

const FrameRecord& frameNamed(const char* name) { return FrameRegistry::shared().frame(name); }

void bindSheet(const ArenaLayers& row) {
    GameLogic::bindTexture((ImageManager::sharedImageManager().*row.sheet)());
}

}  // namespace

// Paints from the farthest layer to the nearest, so the order of the calls decides what covers
// what. All the frames come from one sheet, which is why a single bind at the top is enough.
void Level_MultiplayerLayered::drawBackGround() {
    const ArenaLayers& row = layersOf(arena());
    bindSheet(row);
    const float b = bg_size();
    const Point o = bg_origin();
    const Point f = getOffsetAtFriendPlane();
    // The sky takes no part of the offset f and stays fixed to the origin.
    drawWithXSize(frameNamed(row.sky), o.x, o.y, 3.8f * b);
    // Farther layers follow less of the offset, which gives depth. For f.x = 9 the backdrop moves
    // about 1.24, the sides 4 and the middle layer the full 9.
    const Point c{o.x + 4.0f / 29 * f.x, o.y + row.backdropY + 4.0f / 29 * f.y};
    const float w = row.backdropWidth * b, h = row.backdropWidth * b * row.backdropHeight;
    // Corners go left then right, +h/2 before -h/2 on each side: the zigzag a strip needs to fill
    // the rectangle.
    const float vertices[8] = {c.x - w / 2, c.y + h / 2, c.x - w / 2, c.y - h / 2,
                               c.x + w / 2, c.y + h / 2, c.x + w / 2, c.y - h / 2};
    drawQuadStrip(vertices, frameNamed(row.backdrop).data());
    const FrameRecord& side = frameNamed(row.side);
    const float sideY = o.y + row.sideY + 4.0f / 9 * f.y;
    // One side frame serves both edges, placed 0.8 of the scene's size either side of the origin
    // with opposite flip flags.
    drawWithXSize(side, o.x - 0.8f * b + 4.0f / 9 * f.x, sideY, true, 0.5f * b);
    drawWithXSize(side, o.x + 0.8f * b + 4.0f / 9 * f.x, sideY, false, 0.5f * b);
    drawWithXSize(frameNamed(row.middle), o.x + f.x + row.middleX, o.y + f.y + row.middleY, row.middleSize * b);
}

Point Level_MultiplayerLayered::foregroundPosition() {
    const Point o = bg_origin();
    const Point f = getOffsetAtFriendPlane();
    // The layer shifts against the player's relative position: the x term is 1.12 at 0, -0.03 at
    // 0.5 and -1.18 at 1.
    return {o.x + f.x + 1.12f - 2.3f * playerRelativePositionX(), o.y + f.y + layersOf(arena()).frontY};
}

void Level_MultiplayerLayered::drawMasks() {
    const ArenaLayers& row = layersOf(arena());
    // Bound again because other drawing may have changed the texture since the background.
    bindSheet(row);
    const Point p = foregroundPosition();
    drawWithXSize(frameNamed(row.front), p.x, p.y, row.frontSize * bg_size());
}

void Level_MultiplayerLayered::updateObstacleShieldPosition() {
    if (!obstacleShield()) return;
    const Point o = bg_origin();
    const Point f = getOffsetAtFriendPlane();
    // The x formula repeats the one in foregroundPosition; change both together or the shield
    // slides away from the front layer. In arena 100 the shield stands 0.2 + 2.7 = 2.9 above that
    // layer's position.
    obstacleShield()->setPos(
        {o.x + f.x + 1.12f - 2.3f * playerRelativePositionX(), o.y + f.y + layersOf(arena()).shieldY});
}

std::vector<std::string> Level_Multiplayer99::texturesArray() const {
    return arenaTextures(&ImageManager::Multiplayer_Texture);
}
std::vector<std::string> Level_Multiplayer100::texturesArray() const {
    return arenaTextures(&ImageManager::Multiplayer100_Texture);
}
std::vector<std::string> Level_Multiplayer101::texturesArray() const {
    return arenaTextures(&ImageManager::Multiplayer101_Texture);
}
std::vector<std::string> Level_Multiplayer102::texturesArray() const {
    return arenaTextures(&ImageManager::Multiplayer102_Texture);
}
std::vector<std::string> Level_Multiplayer103::texturesArray() const {
    // Arena 103 lists the sheet of arena 100, matching its row in kArenaLayers; the two must
    // agree, since the row's sheet is the one bound for drawing.
    return arenaTextures(&ImageManager::Multiplayer100_Texture);
}

void registerDuelLevels(LevelFactory& factory) {
    // The string is the key the level is registered under and is not tied to the class by the
    // compiler, so a renamed class needs its string checked by hand.
    factory.registerLevel<Level_Multiplayer99>("Level_Multiplayer99");
    factory.registerLevel<Level_Multiplayer100>("Level_Multiplayer100");
    factory.registerLevel<Level_Multiplayer101>("Level_Multiplayer101");
    factory.registerLevel<Level_Multiplayer102>("Level_Multiplayer102");
    factory.registerLevel<Level_Multiplayer103>("Level_Multiplayer103");
}

}  // namespace qm
