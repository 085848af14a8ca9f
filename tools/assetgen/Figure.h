#pragma once
#include <string>

#include "Canvas.h"

namespace qm::assetgen {

// What a person looks like: colours and accessories, read from the manifest's styles.
struct Style {
    Color skin = Color::hex("#e2b48c");
    Color hair = Color::hex("#3b2a1e");
    Color top = Color::hex("#5b7190");
    Color bottom = Color::hex("#30343f");
    Color shoes = Color::hex("#1e1e22");
    Color hatColour = Color::hex("#2d2d33");
    Color accent = Color::hex("#c8a040");
    std::string hat = "none";         // cap backcap police beret hardhat helmet cowboy santa tophat fedora bandana beanie ears antennae hood crown
    std::string hairStyle = "short";  // short long bald ponytail bun curly
    std::string top_ = "shirt";       // shirt tshirt suit uniform dress coat vest camo costume tuxedo
    std::string body = "human";       // human alien rabbit grinch
    std::string item = "none";        // pistol rifle knife phone suitcase cymbals trumpet drum sack gift radio bomb cigar
    bool sunglasses = false;
    bool beard = false;
    bool moustache = false;
    bool tie = false;
    bool woman = false;
    bool mask = false;                // a robber's eye mask
    float build = 1;                  // broader (>1) or slimmer (<1)
    float height = 1;
};

struct Limb {
    float upper = 0;  // from straight down, positive turns forward (the way the person faces)
    float lower = 0;  // elbow: forearm turns further forward; knee: shin turns backwards
};

// One instant of a person's movement, in figure units: the standing person is
// one unit tall, stands on y = 0 and faces +x (east) in the side view.
struct Pose {
    Vec2 pelvis{0, 0.51f};
    float rotation = 0;  // the whole body about the pelvis, radians counter-clockwise (east-facing: falling backwards)
    float torso = 0;     // lean, positive forward
    float head = 0;      // nod, positive forward
    Limb arm[2];         // 0: far (front view: the person's right, on the left of the picture), 1: near
    Limb leg[2];
    float lift[2] = {0, 0};  // front view: knee raised towards the viewer (0..1)
    float mouth = 0;         // 0 closed .. 1 open
    float eyes = 1;          // 0 closed
    bool front = false;      // facing the viewer
    bool back = false;       // seen from behind (front outline, no face)
    std::string item = "";   // overrides the style's held item; "none" for nothing
    float itemAngle = 0;     // extra turn of the held item (radians)
    bool twoHanded = false;  // rifles: the far hand holds the fore-end
    float alpha = 1;
    float squash = 1;        // vertical squash (landing, bouncing)
    float scale = 1;
    Vec2 shift;              // moves the whole drawing inside its cell (figure units)
    float flash = 0;         // muzzle flash at the weapon's mouth (0: none)
    float glow = 0;          // a bomber's red glow
};

// Draws people: a skeleton of capsules and rounded shapes in the style's
// colours, outlined so they read against any scene.
class Figure {
public:
    // Draws the pose into a square cell canvas (its whole area is the sprite frame).
    static void draw(Canvas& cell, const Style& style, const Pose& pose);
    // The cell's transform: figure units to the cell's pixels.
    static Affine cellTransform(const Canvas& cell, const Pose& pose, const Style& style);
};

}  // namespace qm::assetgen
