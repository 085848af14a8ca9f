/*
 * Paints one cartoon person into a cell from a Style (build, clothes, hat, item) and a Pose
 * (angles, shift, flash, glow). Figure::draw first has solve() turn the pose's angles into joint
 * points in figure units with y pointing up. It then paints limbs, torso, head and held item as
 * overlapping shapes, and the order of those calls alone decides what hides what. Each shape goes
 * through the one matrix from cellTransform, which flips y and fits the figure to the cell.
 * Everything lands on a temporary layer that is outlined as a whole and blended into the cell
 * last, so nothing is kept between calls.
 */
#include "Figure.h"

#include <algorithm>
#include <cmath>

namespace qm::assetgen {
namespace {

// Body measures in figure units (a standing person is one unit tall).
constexpr float kTorso = 0.30f, kNeck = 0.03f, kHead = 0.08f;
// Thigh and shin add up to 0.485. solve() works outwards from the pelvis and never pins a foot to
// the ground, so changing these lengths moves the feet of every pose unless its pelvis height
// changes too.
constexpr float kUpperArm = 0.165f, kForearm = 0.15f, kThigh = 0.25f, kShin = 0.235f, kFoot = 0.078f;
constexpr float kFigureScale = 0.76f;  // of the cell's height
constexpr float kGround = 0.95f;       // where the feet stand in the cell, from its top

// Turns v counterclockwise by a radians while y points up. Callers that want a positive angle to
// lean towards +x, as the torso does, pass it negated.
Vec2 rot(Vec2 v, float a) {
    float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Joint points in figure units, before cellTransform. In the arrays, index 0 is the far limb of
// the side view and the limb towards -x in front and back views; index 1 is the near one, or the
// one towards +x. The single shoulder is the top of the spine, from which both shoulderAt points
// are offset.
struct Joints {
    Vec2 hip, shoulder, neck, head;
    Vec2 shoulderAt[2], elbow[2], wrist[2];
    Vec2 hipAt[2], knee[2], ankle[2], toe[2];
    Vec2 up;  // the torso's direction
};

// Walks the skeleton outwards from the pelvis: spine and head, then each arm and leg, every joint
// being the previous one plus a direction times a bone length. Arm angles are added to the torso's
// lean, so arms swing along with it, while leg angles are absolute and stay put when the body
// leans.
Joints solve(const Pose& p, const Style& st) {
    Joints j;
    float torso = kTorso * (st.woman ? 0.97f : 1.0f);
    j.hip = p.pelvis;
    // Zero lean gives (0, 1), straight up, and a positive lean tips the figure towards +x, the way
    // it faces in the side view.
    j.up = {std::sin(p.torso), std::cos(p.torso)};
    j.shoulder = j.hip + j.up * torso;
    j.neck = j.shoulder + j.up * kNeck;
    // The tilt is negated because rot() turns the other way. The result points along (sin, cos) of
    // torso plus head, the same direction that drawHead() computes again for the face; change both
    // together.
    j.head = j.neck + rot(j.up, -p.head) * (kHead * 1.05f);
    Vec2 side = {j.up.y, -j.up.x};  // to the figure's front (side view) or its left (front view)
    for (int i = 0; i < 2; ++i) {
        float sign = i == 0 ? -1.0f : 1.0f;
        if (p.front || p.back) {
            // Half the shoulder width, from the middle of the body to one shoulder point.
            float sw = 0.092f * st.build * (st.woman ? 0.9f : 1.0f);
            j.shoulderAt[i] = j.shoulder + side * (sign * sw) - j.up * 0.02f;
            // The sign mirrors the angles, so equal values in both arms give a symmetric pose. The
            // legs below do the same.
            float out = p.arm[i].upper * sign;
            Vec2 d1 = fromDown(p.torso + out);
            j.elbow[i] = j.shoulderAt[i] + d1 * kUpperArm;
            Vec2 d2 = fromDown(p.torso + out + p.arm[i].lower * sign);
            j.wrist[i] = j.elbow[i] + d2 * kForearm;
            float hw = 0.05f * st.build;
            j.hipAt[i] = j.hip + Vec2{sign * hw, 0};
            // A leg lifted towards or away from the viewer can't be shown by an angle here, so it
            // is drawn shorter. At lift 1 the thigh shrinks to 0.25 * 0.55 = 0.1375 and the shin
            // to 0.235 * 0.75 = 0.176. Clamping keeps values outside 0 to 1 from stretching the
            // leg or shrinking it further.
            float lift = std::clamp(p.lift[i], 0.0f, 1.0f);
            Vec2 t = fromDown(p.leg[i].upper * sign);
            j.knee[i] = j.hipAt[i] + t * (kThigh * (1 - 0.45f * lift));
            Vec2 s = fromDown((p.leg[i].upper - p.leg[i].lower) * sign);
            j.ankle[i] = j.knee[i] + s * (kShin * (1 - 0.25f * lift));
            j.toe[i] = j.ankle[i] + Vec2{sign * 0.018f, -0.004f};
        } else {
            // In side view the two shoulders, like the two hips below, lie only 0.012 apart, just
            // enough that the far limb doesn't coincide exactly with the near one.
            j.shoulderAt[i] = j.shoulder + side * (sign * 0.006f) - j.up * 0.015f;
            Vec2 d1 = fromDown(p.torso + p.arm[i].upper);
            j.elbow[i] = j.shoulderAt[i] + d1 * kUpperArm;
            Vec2 d2 = fromDown(p.torso + p.arm[i].upper + p.arm[i].lower);
            j.wrist[i] = j.elbow[i] + d2 * kForearm;
            j.hipAt[i] = j.hip + Vec2{sign * 0.006f, 0};
            Vec2 t = fromDown(p.leg[i].upper);
            j.knee[i] = j.hipAt[i] + t * kThigh;
            // A positive lower angle is subtracted for the leg but added for the arm, so knees and
            // elbows bend in opposite directions.
            float shin = p.leg[i].upper - p.leg[i].lower;
            Vec2 s = fromDown(shin);
            j.ankle[i] = j.knee[i] + s * kShin;
            // The foot follows four fifths of the shin's turn and is level when the shin angle is
            // 0. With upper 0.5 and lower 1.0 the shin is at -0.5, the foot turns by -0.4 and the
            // toe drops about 0.03 below the ankle. The clamp stops the foot from folding over
            // when the shin swings far.
            j.toe[i] = j.ankle[i] + rot({kFoot, 0}, std::clamp(shin * 0.8f, -1.2f, 1.4f));
        }
    }
    return j;
}

// Fills shapes given in figure units: each call starts a fresh Path carrying the transform t and
// paints it at once. The canvas is held by reference, so it has to outlive the Painter. Later
// shapes cover earlier ones, as there is no depth other than call order.
struct Painter {
    Canvas& canvas;
    Affine t;
    float alpha;
    void fill(const Path& p, const Color& c) { canvas.fill(p, c, Blend::Over, alpha); }
    Path path() const { return Path(t); }
    void capsule(Vec2 a, Vec2 b, float r, const Color& c) {
        Path p = path();
        p.capsule(a, b, r);
        fill(p, c);
    }
    void capsule(Vec2 a, Vec2 b, float ra, float rb, const Color& c) {
        Path p = path();
        p.capsule(a, b, ra, rb);
        fill(p, c);
    }
    void circle(Vec2 c, float r, const Color& col) {
        Path p = path();
        p.circle(c, r);
        fill(p, col);
    }
    void ellipse(Vec2 c, float rx, float ry, float rotation, const Color& col) {
        Path p = path();
        p.ellipse(c, rx, ry, rotation);
        fill(p, col);
    }
    void polygon(const std::vector<Vec2>& pts, const Color& col) {
        Path p = path();
        p.polygon(pts);
        fill(p, col);
    }
};

// In Style, top_ is the kind of garment as a string and top is its colour; the two are easily
// mixed up here and in draw().
Color sleeveColour(const Style& st) {
    if (st.top_ == "tshirt" || st.top_ == "vest") return st.skin;
    return st.top;
}

// Decides whether the forearm is bare. A dress counts as short-sleeved although sleeveColour()
// gives it the garment's colour, so its upper arm is cloth and its forearm skin.
bool shortSleeves(const Style& st) { return st.top_ == "tshirt" || st.top_ == "dress" || st.top_ == "vest"; }

// A held thing at the hand, turned along the forearm (dir: unit vector, side view forward).
void drawItem(Painter& pa, const std::string& item, Vec2 hand, Vec2 dir, const Style& st, const Pose& pose,
              Vec2 farHand, bool front) {
    Color metal = Color::hex("#2b2b30"), wood = Color::hex("#6b4426");
    // Grips and magazines are placed on the minus n side and the pistol's barrel slightly on the
    // plus side, so n serves as the item's upward direction. An item name that matches no branch
    // below draws nothing.
    Vec2 n = dir.perpendicular();
    if (item == "pistol" || item == "revolver") {
        if (front) {
            pa.capsule(hand, hand + Vec2{0, 0.03f}, 0.022f, metal);
            pa.circle(hand + Vec2{0, 0.03f}, 0.012f, Color::hex("#0c0c0c"));
            return;
        }
        Vec2 muzzle = hand + dir * 0.085f + n * 0.012f;
        pa.capsule(hand + n * 0.012f, muzzle, 0.014f, metal);
        pa.capsule(hand, hand - n * 0.04f + dir * -0.01f, 0.013f, metal);
        if (pose.flash > 0) {
            Path p = pa.path();
            float r = 0.05f * pose.flash;
            std::vector<Vec2> star;
            // Builds a six-pointed star: even points lie at radius r, odd ones at 0.45 r, and
            // point 0, which looks along the barrel, is stretched 1.8 times. At flash 1 that gives
            // r = 0.05, a forward tip of 0.09 and notches of 0.0225.
            for (int i = 0; i < 12; ++i) {
                float a = std::atan2(dir.y, dir.x) + 2 * kPi * float(i) / 12;
                float rr = (i % 2 == 0 ? r : r * 0.45f) * (i == 0 ? 1.8f : 1.0f);
                star.push_back(muzzle + dir * r * 0.9f + Vec2{std::cos(a), std::sin(a)} * rr);
            }
            p.polygon(star);
            pa.canvas.fill(p, Color::hex("#ffd75a"), Blend::Over, pa.alpha);
            pa.circle(muzzle + dir * r * 0.8f, r * 0.4f, Color::hex("#fff7d0"));
        }
    } else if (item == "rifle") {
        if (front) {
            // Pointing at the viewer: the muzzle ring over the chest, the stock behind the shoulder.
            pa.capsule(hand, farHand, 0.022f, metal);
            pa.circle(lerp(hand, farHand, 0.5f), 0.03f, metal);
            pa.circle(lerp(hand, farHand, 0.5f), 0.016f, Color::hex("#050505"));
            if (pose.flash > 0) {
                pa.circle(lerp(hand, farHand, 0.5f), 0.07f * pose.flash, Color::hex("#ffd75a").withAlpha(0.9f));
                pa.circle(lerp(hand, farHand, 0.5f), 0.035f * pose.flash, Color::hex("#fff7d0"));
            }
            return;
        }
        // With both hands on the weapon, the line between them sets its direction, replacing the
        // forearm's direction and any itemAngle. Hands closer than 0.04 give too short a line to
        // aim by, so the passed direction stays. n must be recomputed with dir, or the magazine
        // would stick out at the old angle.
        if (pose.twoHanded && (farHand - hand).length() > 0.04f) {
            dir = (farHand - hand).normalized();
            n = dir.perpendicular();
        }
        // A two-handed hold puts the stock 0.2 behind the near hand, towards the shoulder, and a
        // one-handed hold only 0.1. The barrel reaches 0.42 ahead in both cases.
        Vec2 stock = hand - dir * (pose.twoHanded ? 0.2f : 0.1f);
        Vec2 muzzle = hand + dir * 0.42f;
        pa.capsule(stock - n * 0.02f, hand, 0.026f, 0.02f, wood);
        pa.capsule(hand, muzzle, 0.016f, 0.011f, metal);
        pa.capsule(hand + dir * 0.08f, hand + dir * 0.1f - n * 0.07f, 0.014f, metal);  // the curved magazine
        pa.capsule(hand + dir * 0.12f - n * 0.005f, hand + dir * 0.2f - n * 0.005f, 0.018f, wood);
        if (pose.flash > 0) {
            float r = 0.06f * pose.flash;
            pa.ellipse(muzzle + dir * r, r * 1.3f, r * 0.6f, std::atan2(dir.y, dir.x), Color::hex("#ffd75a"));
            pa.circle(muzzle + dir * (r * 0.6f), r * 0.35f, Color::hex("#fff7d0"));
        }
    } else if (item == "knife") {
        pa.capsule(hand, hand + dir * 0.03f, 0.012f, Color::hex("#3a2a1a"));
        pa.polygon({hand + dir * 0.03f + n * 0.013f, hand + dir * 0.13f, hand + dir * 0.03f - n * 0.013f},
                   Color::hex("#d8dde4"));
    } else if (item == "phone") {
        // From here on many items use fixed x and y offsets in place of dir, so they stay upright
        // or hang straight down however the forearm is turned.
        pa.capsule(hand + Vec2{0, -0.015f}, hand + Vec2{0, 0.03f}, 0.014f, Color::hex("#151518"));
    } else if (item == "radio") {
        pa.capsule(hand + Vec2{0, -0.02f}, hand + Vec2{0, 0.03f}, 0.016f, Color::hex("#202426"));
        pa.capsule(hand + Vec2{0.006f, 0.03f}, hand + Vec2{0.006f, 0.075f}, 0.004f, Color::hex("#202426"));
    } else if (item == "suitcase") {
        Vec2 top = hand + Vec2{0, -0.02f};
        Path p = pa.path();
        p.roundedRect(top.x - 0.07f, top.y - 0.12f, top.x + 0.07f, top.y, 0.012f);
        pa.fill(p, Color::hex("#4a3220"));
        pa.capsule(top + Vec2{-0.025f, 0.0f}, top + Vec2{0.025f, 0.0f}, 0.008f, Color::hex("#2a1a10"));
        pa.capsule(top + Vec2{-0.07f, -0.06f}, top + Vec2{0.07f, -0.06f}, 0.004f, Color::hex("#c8a040"));
    } else if (item == "sack") {
        pa.ellipse(hand + Vec2{-0.02f, -0.08f}, 0.075f, 0.085f, 0.2f, Color::hex("#8a7048"));
        pa.capsule(hand + Vec2{-0.01f, -0.01f}, hand + Vec2{0.01f, 0.0f}, 0.015f, Color::hex("#6b5434"));
        pa.capsule(hand + Vec2{-0.05f, -0.08f}, hand + Vec2{0.01f, -0.1f}, 0.01f, Color::hex("#f0e0a0"));
    } else if (item == "gift") {
        Path p = pa.path();
        p.rect(hand.x - 0.06f, hand.y - 0.1f, hand.x + 0.06f, hand.y + 0.01f);
        pa.fill(p, Color::hex("#d23a3a"));
        pa.capsule(hand + Vec2{0, -0.1f}, hand + Vec2{0, 0.01f}, 0.01f, Color::hex("#f2d04a"));
        pa.circle(hand + Vec2{0, 0.02f}, 0.018f, Color::hex("#f2d04a"));
    } else if (item == "cymbals") {
        // One disc for each hand, hence the need for farHand. The rotation puts the thin radius of
        // 0.018 along dir and the wide one of 0.07 across it, so the discs are seen nearly edge
        // on.
        pa.ellipse(hand + dir * 0.02f, 0.018f, 0.07f, std::atan2(dir.y, dir.x), Color::hex("#d8b040"));
        pa.ellipse(farHand, 0.018f, 0.07f, std::atan2(dir.y, dir.x), Color::hex("#c09a30"));
    } else if (item == "trumpet") {
        Vec2 mouth = hand + Vec2{-0.02f, 0.05f};
        Vec2 bell = hand + Vec2{0.13f, 0.06f};
        pa.capsule(mouth, bell, 0.012f, Color::hex("#e0b840"));
        pa.polygon({bell + Vec2{0, 0.012f}, bell + Vec2{0.05f, 0.035f}, bell + Vec2{0.05f, -0.035f}, bell + Vec2{0, -0.012f}},
                   Color::hex("#f0c850"));
    } else if (item == "drum") {
        // Hangs at the belly; the hands beat with sticks.
        pa.capsule(hand, hand + Vec2{0.06f, 0.03f}, 0.006f, Color::hex("#e8d8b0"));
        // Only the sticks are drawn here; the drum itself is part of drawTorso() inside
        // Figure::draw().
        pa.capsule(farHand, farHand + Vec2{0.06f, 0.03f}, 0.006f, Color::hex("#d8c8a0"));
    } else if (item == "bomb") {
        pa.capsule(hand, hand + Vec2{0, 0.03f}, 0.018f, Color::hex("#303030"));
        pa.circle(hand + Vec2{0, 0.045f}, 0.009f, Color::hex("#ff3020"));
    } else if (item == "cigar") {
        pa.capsule(hand, hand + dir * 0.04f, 0.007f, Color::hex("#6b4020"));
    } else if (item == "camera") {
        Path p = pa.path();
        p.roundedRect(hand.x - 0.04f, hand.y - 0.02f, hand.x + 0.04f, hand.y + 0.035f, 0.008f);
        pa.fill(p, Color::hex("#1c1c1c"));
        pa.circle(hand + Vec2{0.01f, 0.007f}, 0.017f, Color::hex("#5a6070"));
    }
    (void)st;
}

// Builds the hat around the head's centre h, with sizes as multiples of the head radius, so it
// follows the tilt through up. It must run after hair and face, which it partly covers. A hat name
// without a branch draws nothing.
void drawHat(Painter& pa, const Style& st, Vec2 h, Vec2 up, bool front, bool back) {
    Vec2 fwd = {up.y, -up.x};
    // The plain head radius, without the factors for alien or woman that drawHead() applies to its
    // own r.
    float r = kHead;
    Color c = st.hatColour;
    // Maps f forwards and u upwards from the head's centre to figure units. In front and back
    // views, forwards simply means towards +x.
    auto at = [&](float f, float u) { return h + fwd * f + up * u; };
    const std::string& hat = st.hat;
    if (hat == "cap" || hat == "backcap" || hat == "police") {
        float dome = hat == "police" ? 0.9f : 0.75f;
        Path p = pa.path();
        std::vector<Vec2> pts;
        // Seventeen points trace a half circle from the front edge over the top to the back edge,
        // and the polygon closes it with a straight line across the brow. The hardhat and beanie
        // branches use the same construction with other radii.
        for (int i = 0; i <= 16; ++i) {
            float a = kPi * float(i) / 16;
            pts.push_back(at(std::cos(a) * r * 1.04f, 0.012f + std::sin(a) * r * dome));
        }
        // A police hat replaces the dome with a four-cornered crown that widens upwards and stands
        // a little taller at the front than at the back.
        if (hat == "police") {
            pts.clear();
            pts = {at(-r * 1.02f, 0.015f), at(-r * 1.1f, r * 0.85f), at(r * 1.15f, r * 0.95f), at(r * 1.02f, 0.015f)};
        }
        p.polygon(pts);
        pa.fill(p, c);
        // Seen from the side the peak sticks out to 1.65 r, forwards or, for a backcap, backwards.
        // From the front or back it is reduced to a band across the brow.
        if (!front && !back) {
            float dirSign = hat == "backcap" ? -1.0f : 1.0f;
            pa.capsule(at(dirSign * r * 0.7f, 0.016f), at(dirSign * r * 1.65f, 0.005f), 0.012f, c.scaled(0.8f));
        } else {
            pa.capsule(at(-r * 0.9f, 0.012f), at(r * 0.9f, 0.012f), 0.013f, c.scaled(0.8f));
        }
        if (hat == "police") {
            pa.capsule(at(-r * 1.0f, 0.03f), at(r * 1.0f, 0.03f), 0.012f, Color::hex("#15151a"));
            pa.circle(at(front ? 0 : r * 0.55f, r * 0.55f), 0.014f, st.accent);
        }
    } else if (hat == "beret") {
        pa.ellipse(at(-r * 0.15f, r * 0.78f), r * 1.12f, r * 0.42f, front ? 0.0f : 0.22f, c);
        pa.circle(at(-r * 0.2f, r * 1.15f), 0.008f, c.scaled(0.8f));
    } else if (hat == "hardhat" || hat == "helmet") {
        Path p = pa.path();
        std::vector<Vec2> pts;
        for (int i = 0; i <= 16; ++i) {
            float a = kPi * float(i) / 16;
            pts.push_back(at(std::cos(a) * r * 1.12f, 0.005f + std::sin(a) * r * 1.0f));
        }
        p.polygon(pts);
        pa.fill(p, c);
        pa.capsule(at(-r * 1.3f, 0.005f), at(r * 1.35f, 0.005f), 0.011f, c.scaled(0.85f));
        if (hat == "hardhat") pa.capsule(at(0, 0.01f), at(0, r * 0.95f), 0.009f, c.scaled(1.2f));
    } else if (hat == "cowboy" || hat == "fedora") {
        // A brim, a crown dented on top and a band.
        bool cowboy = hat == "cowboy";
        // All of these are multiples of r: half the brim's width, the height where the crown
        // begins, and half the crown's width. For a cowboy hat with r = 0.08 the brim reaches
        // 0.152 to each side and the crown runs from 0.036 up to 0.108. Its middle dips to 0.096
        // because dent is smaller than peak.
        float brim = cowboy ? 1.9f : 1.55f, base = cowboy ? 0.45f : 0.5f, w = cowboy ? 0.8f : 0.85f;
        float peak = cowboy ? 1.35f : 1.25f, dent = cowboy ? 1.2f : 1.12f;
        pa.ellipse(at(0, r * base), r * brim, r * (cowboy ? 0.22f : 0.2f), 0, c.scaled(0.85f));
        Path p = pa.path();
        p.polygon({at(-r * w, r * base), at(-r * (w - 0.1f), r * peak), at(0, r * dent), at(r * (w - 0.1f), r * peak),
                   at(r * w, r * base)});
        pa.fill(p, c);
        pa.capsule(at(-r * (w - 0.02f), r * (base + 0.12f)), at(r * (w - 0.02f), r * (base + 0.12f)), cowboy ? 0.009f : 0.01f,
                   Color::hex(cowboy ? "#3a2210" : "#151515"));
    } else if (hat == "santa") {
        Path p = pa.path();
        p.polygon({at(-r * 1.0f, r * 0.4f), at(-r * 0.7f, r * 1.3f), at(-r * 1.6f, r * 0.9f), at(r * 0.2f, r * 1.5f),
                   at(r * 1.0f, r * 0.4f)});
        pa.fill(p, Color::hex("#c8202a"));
        pa.capsule(at(-r * 1.05f, r * 0.4f), at(r * 1.05f, r * 0.4f), 0.022f, Color::hex("#f4f4f4"));
        // The pompom sits on the polygon's third point, the tip hanging down behind, so the two
        // have to move together.
        pa.circle(at(-r * 1.6f, r * 0.9f), 0.022f, Color::hex("#f4f4f4"));
    } else if (hat == "tophat") {
        pa.ellipse(at(0, r * 0.55f), r * 1.5f, r * 0.2f, 0, c);
        Path p = pa.path();
        p.polygon({at(-r * 0.8f, r * 0.55f), at(-r * 0.85f, r * 2.4f), at(r * 0.85f, r * 2.4f), at(r * 0.8f, r * 0.55f)});
        pa.fill(p, c);
        pa.capsule(at(-r * 0.8f, r * 0.85f), at(r * 0.8f, r * 0.85f), 0.018f, Color::hex("#c8202a"));
        pa.circle(at(front ? 0 : r * 0.3f, r * 1.5f), 0.02f, Color::hex("#f4f4f4"));
    } else if (hat == "bandana" || hat == "beanie") {
        Path p = pa.path();
        std::vector<Vec2> pts;
        for (int i = 0; i <= 16; ++i) {
            float a = kPi * float(i) / 16;
            pts.push_back(at(std::cos(a) * r * 1.06f, (hat == "beanie" ? 0.0f : 0.02f) + std::sin(a) * r * 1.05f));
        }
        p.polygon(pts);
        pa.fill(p, c);
        if (hat == "bandana" && !front) pa.capsule(at(-r * 1.0f, r * 0.3f), at(-r * 1.6f, r * 0.0f), 0.012f, c);
        if (hat == "beanie") pa.capsule(at(-r * 1.05f, 0.005f), at(r * 1.05f, 0.005f), 0.016f, c.scaled(0.8f));
    } else if (hat == "ears") {
        pa.ellipse(at(-r * 0.45f, r * 2.0f), r * 0.28f, r * 1.0f, -0.15f, c);
        pa.ellipse(at(r * 0.35f, r * 2.05f), r * 0.28f, r * 1.0f, 0.12f, c);
        pa.ellipse(at(r * 0.35f, r * 2.05f), r * 0.12f, r * 0.7f, 0.12f, Color::hex("#f0a8b8"));
    } else if (hat == "antennae") {
        pa.capsule(at(-r * 0.4f, r * 0.8f), at(-r * 0.8f, r * 1.8f), 0.006f, st.skin.scaled(0.8f));
        pa.capsule(at(r * 0.4f, r * 0.8f), at(r * 0.8f, r * 1.8f), 0.006f, st.skin.scaled(0.8f));
        pa.circle(at(-r * 0.8f, r * 1.8f), 0.018f, st.accent);
        pa.circle(at(r * 0.8f, r * 1.8f), 0.018f, st.accent);
    } else if (hat == "hood") {
        pa.circle(at(-r * 0.1f, r * 0.05f), r * 1.22f, c);
    } else if (hat == "crown") {
        pa.polygon({at(-r * 0.8f, r * 0.6f), at(-r * 0.9f, r * 1.4f), at(-r * 0.4f, r * 1.0f), at(0, r * 1.5f),
                    at(r * 0.4f, r * 1.0f), at(r * 0.9f, r * 1.4f), at(r * 0.8f, r * 0.6f)},
                   Color::hex("#e8c040"));
    }
}

// Paints the head from back to front: neck, long hair, hair disc, face disc, features, beard,
// moustache and finally the hat. The features are skipped in back view, and offsets are multiples
// of r, so they scale with the head.
void drawHead(Painter& pa, const Style& st, const Pose& p, const Joints& j) {
    Vec2 up = {std::sin(p.torso + p.head), std::cos(p.torso + p.head)};
    Vec2 fwd = {up.y, -up.x};
    Vec2 h = j.head;
    float r = kHead * (st.body == "alien" ? 1.35f : 1.0f) * (st.woman ? 0.96f : 1.0f);
    const bool side = !p.front && !p.back;
    const Color dark = Color::hex("#141418");
    // Neck.
    pa.capsule(j.shoulder, j.neck + up * 0.01f, 0.026f, st.skin.scaled(0.92f));
    // Long hair falls behind the head and shoulders.
    if (st.hairStyle == "long" || st.hairStyle == "ponytail") {
        if (side) {
            if (st.hairStyle == "long")
                pa.capsule(h - fwd * (r * 0.45f) + up * (r * 0.3f), h - fwd * (r * 0.6f) - up * (r * 1.9f), r * 0.75f,
                           r * 0.55f, st.hair);
            else
                pa.capsule(h - fwd * (r * 0.9f), h - fwd * (r * 1.6f) - up * (r * 1.2f), r * 0.35f, r * 0.22f, st.hair);
        } else {
            pa.capsule(h + up * (r * 0.2f), h - up * (r * 1.8f), r * 1.12f, r * 0.95f, st.hair);
        }
    }
    if (st.hairStyle != "bald" && st.body == "human") {
        // Hair is a disc slightly larger than the face and pushed up behind it, so only a rim
        // shows. In front view with r = 0.08 the hair tops out at 0.014 + 0.083 = 0.097 and the
        // face at 0.068, leaving about 0.029 of hair above the brow. At the chin the face reaches
        // lower and hides it.
        Vec2 off = side ? (up * 0.012f - fwd * 0.014f) : (p.back ? up * 0.0f : up * 0.014f);
        pa.circle(h + off, r * (p.back ? 1.02f : 1.04f), st.hair);
    }
    // Face.
    if (!p.back || st.body != "human" || st.hairStyle == "bald") {
        // Seen from behind, a human with hair gets no face disc at all, while bald and non-human
        // heads do, centred because there is no face to shift. Without hair the disc takes the
        // full radius, as no rim has to stay visible.
        Vec2 faceOff = side ? (fwd * 0.006f - up * 0.006f) : (up * -0.006f);
        if (p.back) faceOff = {0, 0};
        float fr = (st.hairStyle == "bald" || st.body != "human") ? r : r * 0.93f;
        pa.circle(h + faceOff, fr, st.skin);
    }
    if (st.body == "rabbit") pa.ellipse(h + fwd * (side ? r * 0.5f : 0) - up * (r * 0.35f), r * 0.5f, r * 0.38f, 0,
                                        Color::hex("#fbf4f2"));
    if (st.body == "grinch") pa.circle(h - up * (r * 0.1f), r * 0.95f, st.skin);
    // The ears of the side view.
    if (side && st.body == "human" && st.hairStyle != "long") pa.circle(h - fwd * (r * 0.15f), r * 0.2f, st.skin.scaled(0.88f));
    if (!p.back) {
        float eyeR = st.body == "alien" ? r * 0.26f : r * 0.13f;
        Color eyeC = st.body == "alien" ? Color::hex("#0a0a0a") : dark;
        if (side) {
            Vec2 eye = h + fwd * (r * 0.55f) + up * (r * 0.18f);
            // Eyes have two states only: above 0.5 a round dot, otherwise a short closed line.
            // There is no half-open stage in between.
            if (p.eyes > 0.5f)
                pa.circle(eye, eyeR, eyeC);
            else
                pa.capsule(eye - fwd * eyeR, eye + fwd * eyeR, r * 0.05f, eyeC);
            // Nose and mouth.
            if (st.body == "human" || st.body == "grinch")
                pa.polygon({h + fwd * (r * 0.88f) + up * (r * 0.08f), h + fwd * (r * 1.18f) - up * (r * 0.12f),
                            h + fwd * (r * 0.86f) - up * (r * 0.22f)},
                           st.skin.scaled(0.9f));
            Vec2 m = h + fwd * (r * 0.7f) - up * (r * 0.48f);
            // Up to 0.1 the mouth is a thin line. Above that it is an ellipse whose height grows
            // with the value, from a radius of about 0.076 r just past the threshold to 0.22 r at
            // 1.
            if (p.mouth > 0.1f)
                pa.ellipse(m, r * 0.16f, r * (0.06f + 0.16f * p.mouth), 0, Color::hex("#5a1a1a"));
            else
                pa.capsule(m - fwd * (r * 0.14f), m + fwd * (r * 0.1f), r * 0.04f, Color::hex("#6a3030"));
            if (st.sunglasses)
                pa.polygon({eye - fwd * (r * 0.55f) + up * (r * 0.14f), eye + fwd * (r * 0.42f) + up * (r * 0.14f),
                            eye + fwd * (r * 0.38f) - up * (r * 0.16f), eye - fwd * (r * 0.2f) - up * (r * 0.18f)},
                           Color::hex("#08080a"));
            if (st.mask)
                pa.capsule(h - fwd * (r * 0.9f) + up * (r * 0.2f), h + fwd * (r * 0.98f) + up * (r * 0.2f), r * 0.2f,
                           Color::hex("#101010"));
        } else {
            // The front view places features with plain x and y offsets, so they move with the
            // head's centre but stay level when it tilts.
            for (int s = -1; s <= 1; s += 2) {
                Vec2 eye = h + Vec2{float(s) * r * 0.38f, r * 0.12f};
                if (p.eyes > 0.5f)
                    pa.circle(eye, eyeR, eyeC);
                else
                    pa.capsule(eye - Vec2{eyeR, 0}, eye + Vec2{eyeR, 0}, r * 0.05f, eyeC);
            }
            Vec2 m = h + Vec2{0, -r * 0.45f};
            if (p.mouth > 0.1f)
                pa.ellipse(m, r * 0.22f, r * (0.06f + 0.16f * p.mouth), 0, Color::hex("#5a1a1a"));
            else
                pa.capsule(m - Vec2{r * 0.2f, 0}, m + Vec2{r * 0.2f, 0}, r * 0.04f, Color::hex("#6a3030"));
            if (st.sunglasses) {
                pa.ellipse(h + Vec2{-r * 0.38f, r * 0.1f}, r * 0.3f, r * 0.2f, 0, Color::hex("#08080a"));
                pa.ellipse(h + Vec2{r * 0.38f, r * 0.1f}, r * 0.3f, r * 0.2f, 0, Color::hex("#08080a"));
                pa.capsule(h + Vec2{-r * 0.1f, r * 0.14f}, h + Vec2{r * 0.1f, r * 0.14f}, r * 0.05f, Color::hex("#08080a"));
            }
            if (st.mask) pa.capsule(h + Vec2{-r * 0.9f, r * 0.12f}, h + Vec2{r * 0.9f, r * 0.12f}, r * 0.22f, Color::hex("#101010"));
        }
        if (st.beard)
            pa.ellipse(h - up * (r * 0.75f) + fwd * (side ? r * 0.35f : 0), r * (side ? 0.75f : 0.95f), r * 0.7f, 0,
                       Color::hex("#f2f2f2"));
        // Has to follow the beard, whose ellipse covers from 0.05 r to 1.45 r below the centre and
        // would hide a moustache at 0.32 r.
        if (st.moustache)
            pa.capsule(h - up * (r * 0.32f) + fwd * (side ? r * 0.45f : -r * 0.3f),
                       h - up * (r * 0.32f) + fwd * (side ? r * 0.95f : r * 0.3f), r * 0.09f, st.hair.scaled(0.8f));
    }
    drawHat(pa, st, h, up, p.front, p.back);
}

}  // namespace

// Builds the matrix from figure units to the cell's pixels; the steps apply in the order they are
// chained. The body first turns about its pelvis, then is shifted, scaled and placed. In a 100
// pixel high cell, with scale, height and squash at 1 and no shift or rotation, y = 0 lands at
// pixel 95 and y = 1 at 95 - 76 = 19.
Affine Figure::cellTransform(const Canvas& cell, const Pose& p, const Style& st) {
    float s = kFigureScale * p.scale * st.height;
    float w = float(cell.width()), h = float(cell.height());
    Affine body = Affine::translate(-p.pelvis.x, -p.pelvis.y)
                      .then(Affine::rotate(p.rotation))
                      .then(Affine::translate(p.pelvis.x, p.pelvis.y));
    // The shift comes before scaling, so it is in figure units and grows with the figure. The
    // minus sign flips y, as pixels count downwards. Squash acts after the shift and only
    // vertically, so it flattens the figure towards the ground line. Width and height scale
    // separately, so a cell that isn't square stretches the figure.
    Affine toCell = Affine::translate(p.shift.x, p.shift.y)
                        .then(Affine::scale(s * w, -s * h * p.squash))
                        .then(Affine::translate(0.5f * w, kGround * h));
    return body.then(toCell);
}

// Solves the joints, prepares colours, defines the painting steps as lambdas and then runs them in
// an order chosen by the view. The lambdas capture local variables by reference and are only used
// within this call.
void Figure::draw(Canvas& cell, const Style& st, const Pose& p) {
    Joints j = solve(p, st);
    // A layer of its own lets the outline run around the finished figure alone, whatever the cell
    // already contains.
    Canvas layer(cell.width(), cell.height());
    Painter pa{layer, cellTransform(cell, p, st), 1.0f};
    const bool side = !p.front && !p.back;
    const float b = st.build;
    // The pose's item wins over the style's, and an empty one falls back to it. The value "none"
    // is different: it lets a pose empty the hand of a figure that normally carries something.
    std::string item = p.item.empty() ? st.item : p.item;
    Color sleeve = sleeveColour(st);
    Color trousers = st.top_ == "costume" ? st.top : st.bottom;
    // Only limb 0 is tinted, and only in side view, to set the far arm and leg apart from the near
    // ones. A red value of 0.5 becomes 0.36; the other views multiply by 1 and change nothing.
    Color farShade = side ? Color{0.72f, 0.72f, 0.75f, 1} : Color{1, 1, 1, 1};
    auto shade = [&](const Color& c, int i) { return i == 0 ? Color{c.r * farShade.r, c.g * farShade.g, c.b * farShade.b, c.a} : c; };

    auto drawArm = [&](int i) {
        Color s = shade(sleeve, i), sk = shade(st.skin, i);
        // Shoulder and elbow thickness grow with the build, but the wrist keeps a radius of 0.028,
        // so the hand's disc of 0.033 covers the end of the arm on any figure.
        pa.capsule(j.shoulderAt[i], j.elbow[i], 0.04f * b, 0.034f * b, s);
        pa.capsule(j.elbow[i], j.wrist[i], 0.034f * b, 0.028f, shortSleeves(st) ? sk : s);
        if (shortSleeves(st) && st.top_ != "vest") pa.capsule(j.shoulderAt[i], lerp(j.shoulderAt[i], j.elbow[i], 0.55f), 0.038f * b, s);
        Color hand = st.body == "rabbit" ? st.top : (st.top_ == "costume" && st.body != "human" ? st.top : sk);
        pa.circle(j.wrist[i] + (j.wrist[i] - j.elbow[i]).normalized() * 0.012f, 0.033f, shade(hand, i));
    };
    auto drawLeg = [&](int i) {
        Color t = shade(trousers, i);
        pa.capsule(j.hipAt[i], j.knee[i], 0.054f * b, 0.045f * b, t);
        // A woman's dress leaves the shin bare, while the thigh keeps the trousers' colour and is
        // largely covered by the skirt that drawTorso() paints later.
        pa.capsule(j.knee[i], j.ankle[i], 0.045f * b, 0.036f, st.woman && st.top_ == "dress" ? shade(st.skin, i) : t);
        Color sh = shade(st.shoes, i);
        if (side)
            pa.capsule(j.ankle[i] + Vec2{-0.012f, -0.005f}, j.toe[i], 0.03f, 0.024f, sh);
        else
            pa.ellipse(j.ankle[i] + Vec2{0, -0.012f}, 0.036f, 0.026f, 0, sh);
    };
    // Paints hips, then the chest, then whatever the garment adds, each layer over the one before.
    // It must run after the legs, so that the skirt of a dress or coat falls over them.
    auto drawTorso = [&]() {
        Vec2 up = j.up, fwd = {up.y, -up.x};
        Color top = st.top;
        if (side) {
            // Hips in the trousers' colour, then the chest.
            pa.capsule(j.hip, j.hip + up * 0.06f, 0.072f * b, 0.074f * b, trousers);
            // The polygon gives the profile with a fuller front at 0.16 above the hip, and the
            // capsule after it rounds off the corners at shoulders and waist.
            std::vector<Vec2> body = {j.hip + up * 0.04f - fwd * (0.07f * b), j.shoulder - fwd * (0.072f * b) - up * 0.01f,
                                      j.shoulder + up * 0.025f, j.shoulder + fwd * (0.07f * b) - up * 0.03f,
                                      j.hip + up * 0.16f + fwd * (0.08f * b * (st.woman ? 1.1f : 1.0f)),
                                      j.hip + up * 0.04f + fwd * (0.07f * b)};
            pa.polygon(body, top);
            pa.capsule(j.shoulder - up * 0.02f, j.hip + up * 0.07f, 0.073f * b, 0.072f * b, top);
            if (st.top_ == "dress" || st.top_ == "coat") {
                // Length below the hip, measured along the torso. A dress hem at 0.26 ends just
                // past the thigh's 0.25, so it falls near the knee of a straight leg. The skirt
                // follows the torso's lean and not the legs.
                float len = st.top_ == "dress" ? 0.26f : 0.3f;
                pa.polygon({j.hip + up * 0.06f - fwd * (0.066f * b), j.hip + up * 0.06f + fwd * (0.07f * b),
                            j.hip - up * len + fwd * (0.1f * b), j.hip - up * len - fwd * (0.11f * b)},
                           top.scaled(0.95f));
            }
            if (st.top_ == "suit" || st.top_ == "tuxedo") {
                pa.polygon({j.shoulder + fwd * (0.045f * b) - up * 0.01f, j.shoulder + fwd * (0.062f * b) - up * 0.05f,
                            j.shoulder + fwd * (0.04f * b) - up * 0.12f},
                           Color::hex("#f2f2f2"));
                if (st.tie)
                    pa.capsule(j.shoulder + fwd * (0.058f * b) - up * 0.04f, j.shoulder + fwd * (0.066f * b) - up * 0.13f,
                               0.009f, st.accent);
            }
            if (st.top_ == "uniform") {
                pa.capsule(j.hip + up * 0.06f - fwd * 0.06f, j.hip + up * 0.06f + fwd * 0.065f, 0.012f, Color::hex("#1a1a1a"));
                pa.circle(j.shoulder + fwd * (0.035f * b) - up * 0.07f, 0.014f, st.accent);
            }
            if (st.top_ == "vest") {
                for (int k = 0; k < 3; ++k)
                    pa.capsule(j.hip + up * (0.1f + 0.055f * float(k)) + fwd * 0.07f,
                               j.hip + up * (0.1f + 0.055f * float(k)) - fwd * 0.03f, 0.02f, Color::hex("#b2452c"));
                pa.capsule(j.hip + up * 0.12f + fwd * 0.075f, j.hip + up * 0.22f + fwd * 0.075f, 0.005f, Color::hex("#e8d030"));
            }
            if (st.top_ == "camo") {
                pa.circle(j.shoulder - up * 0.09f, 0.022f, top.scaled(0.7f));
                pa.circle(j.hip + up * 0.14f + fwd * 0.02f, 0.02f, top.scaled(1.25f));
            }
            // Tests the style's item and not the resolved one, so a drummer keeps the drum on the
            // belly even when a pose puts something else in the hand.
            if (st.item == "drum") {
                pa.ellipse(j.hip + up * 0.1f + fwd * 0.12f, 0.045f, 0.075f, p.torso, Color::hex("#c8302a"));
                pa.ellipse(j.hip + up * 0.1f + fwd * 0.16f, 0.02f, 0.075f, p.torso, Color::hex("#f0ead8"));
            }
            if (st.body == "rabbit") pa.circle(j.hip + up * 0.05f - fwd * 0.07f, 0.035f, Color::hex("#fbf4f2"));
        } else {
            // Half widths of shoulders, waist and hips. At build 1 these are 0.11, 0.085 and 0.09,
            // and for a woman the first two shrink to about 0.097 and 0.072 while the hips stay.
            float sw = 0.11f * b * (st.woman ? 0.88f : 1.0f), ww = 0.085f * b * (st.woman ? 0.85f : 1.0f), hw = 0.09f * b;
            pa.polygon({j.hip + Vec2{-hw, -0.02f}, j.hip + Vec2{hw, -0.02f}, j.hip + Vec2{hw, 0.06f}, j.hip + Vec2{-hw, 0.06f}},
                       trousers);
            Path body = pa.path();
            // Runs from the waist up one side, across the shoulders with a slight rise at the
            // neck, and down the other side. Waist points hang on the hip and upper points on the
            // shoulder, so a lean of the torso shears the outline to follow.
            body.moveTo(j.hip + Vec2{-ww, 0.04f})
                .lineTo(j.hip + Vec2{ww, 0.04f})
                .quadTo(j.shoulder + Vec2{sw + 0.01f, -0.08f}, j.shoulder + Vec2{sw, -0.01f})
                .quadTo(j.shoulder + Vec2{0, 0.03f}, j.shoulder + Vec2{-sw, -0.01f})
                .quadTo(j.shoulder + Vec2{-sw - 0.01f, -0.08f}, j.hip + Vec2{-ww, 0.04f})
                .close();
            pa.fill(body, top);
            if (st.top_ == "dress" || st.top_ == "coat") {
                float len = st.top_ == "dress" ? 0.26f : 0.3f;
                pa.polygon({j.hip + Vec2{-ww, 0.06f}, j.hip + Vec2{ww, 0.06f}, j.hip + Vec2{0.14f, -len},
                            j.hip + Vec2{-0.14f, -len}},
                           top.scaled(0.95f));
            }
            // Shirt front, tie, belt, badge and similar details are skipped from behind; the skirt
            // above shows from both sides.
            if (!p.back && (st.top_ == "suit" || st.top_ == "tuxedo")) {
                pa.polygon({j.shoulder + Vec2{-0.035f, 0.0f}, j.shoulder + Vec2{0.035f, 0.0f}, j.shoulder + Vec2{0, -0.13f}},
                           Color::hex("#f2f2f2"));
                if (st.tie) pa.capsule(j.shoulder + Vec2{0, -0.02f}, j.shoulder + Vec2{0, -0.12f}, 0.011f, st.accent);
            }
            if (!p.back && st.top_ == "uniform") {
                pa.capsule(j.hip + Vec2{-ww, 0.06f}, j.hip + Vec2{ww, 0.06f}, 0.012f, Color::hex("#1a1a1a"));
                pa.circle(j.shoulder + Vec2{-0.045f, -0.07f}, 0.015f, st.accent);
            }
            if (!p.back && st.top_ == "vest") {
                for (int k = -1; k <= 1; ++k)
                    pa.capsule(j.hip + Vec2{0.025f * float(k), 0.09f}, j.hip + Vec2{0.025f * float(k), 0.22f}, 0.016f,
                               Color::hex("#b2452c"));
                pa.capsule(j.hip + Vec2{-0.05f, 0.2f}, j.hip + Vec2{0.05f, 0.12f}, 0.005f, Color::hex("#e8d030"));
            }
            if (!p.back && st.body == "rabbit") pa.ellipse(j.hip + Vec2{0, 0.14f}, 0.05f, 0.08f, 0, Color::hex("#fbf4f2"));
            if (st.top_ == "costume" && st.body == "human" && !p.back)  // Santa's belt
                pa.capsule(j.hip + Vec2{-ww, 0.07f}, j.hip + Vec2{ww, 0.07f}, 0.016f, Color::hex("#1a1a1a"));
            if (st.item == "drum" && !p.back) {
                pa.ellipse(j.hip + Vec2{0, 0.08f}, 0.09f, 0.06f, 0, Color::hex("#c8302a"));
                pa.ellipse(j.hip + Vec2{0, 0.12f}, 0.09f, 0.03f, 0, Color::hex("#f0ead8"));
            }
        }
    };

    // Both hand centres use the same 0.012 step past the wrist as the hand disc in drawArm().
    // Change them together, or items will float beside the hand.
    Vec2 nearHand = j.wrist[1] + (j.wrist[1] - j.elbow[1]).normalized() * 0.012f;
    Vec2 farHand = j.wrist[0] + (j.wrist[0] - j.elbow[0]).normalized() * 0.012f;
    Vec2 itemDir = (j.wrist[1] - j.elbow[1]).normalized();
    // Turns the item against the forearm, counterclockwise with y up, so a positive angle raises
    // the front of an item held straight ahead.
    if (std::fabs(p.itemAngle) > 0) {
        float c = std::cos(p.itemAngle), s = std::sin(p.itemAngle);
        itemDir = {itemDir.x * c - itemDir.y * s, itemDir.x * s + itemDir.y * c};
    }
    const bool frontRifle = !side && item == "rifle";
    if (side) {
        if (item == "suitcase" || item == "sack") {
            // Carried on the far side would hide behind the body; these hang from the near hand, drawn last.
        }
        // From far to near: far arm, both legs, torso, head, and the near arm in front of
        // everything.
        drawArm(0);
        drawLeg(0);
        drawLeg(1);
        drawTorso();
        drawHead(pa, st, p, j);
        // A rifle held in both hands is painted before the near arm, so that arm and hand lie over
        // it. Other items come after the arm and cover the hand.
        if (item == "rifle" && p.twoHanded) {
            drawItem(pa, item, nearHand, itemDir, st, p, farHand, false);
            drawArm(1);
        } else {
            drawArm(1);
            if (item != "none") drawItem(pa, item, nearHand, itemDir, st, p, farHand, false);
        }
    } else {
        drawLeg(0);
        drawLeg(1);
        // Seen from behind, the arms go first so that the torso overlaps them, and no held item is
        // drawn.
        if (p.back) {
            drawArm(0);
            drawArm(1);
        }
        drawTorso();
        drawHead(pa, st, p, j);
        if (!p.back) {
            // The rifle points at the viewer across the chest, so it goes over the torso but under
            // both arms, which then appear to grip it. Other items are painted over the hands.
            if (frontRifle) drawItem(pa, item, nearHand, itemDir, st, p, farHand, true);
            drawArm(0);
            drawArm(1);
            if (item != "none" && !frontRifle) drawItem(pa, item, nearHand, itemDir, st, p, farHand, true);
        }
    }
    if (p.glow > 0) {
        Path g = pa.path();
        g.circle(j.hip + j.up * 0.15f, 0.4f);
        // The path takes figure units and is transformed by pa.t, but the gradient is given its
        // centre and radius already converted, so both are put through pa.t here. It fades to zero
        // alpha at the circle's edge, which leaves no visible rim.
        layer.fill(g, Paint::radial(pa.t.apply(j.hip + j.up * 0.15f), 0.4f * pa.t.scaleFactor(),
                                    Color::hex("#ff5020").withAlpha(0.7f * p.glow), Color::hex("#ff5020").withAlpha(0)));
    }
    // The line grows with the cell but never falls below one pixel: a 160 pixel wide cell gets 2,
    // and a 64 pixel one gets 1 instead of 0.8. It runs after all painting so that it encloses the
    // item and hat as well.
    layer.outline(std::max(1.0f, float(cell.width()) / 80.0f), Color::hex("#141218").withAlpha(0.85f));
    // The pose's alpha is applied once to the finished layer, while the Painter works at 1. Fading
    // each shape separately would let overlapping limbs show through one another.
    cell.draw(layer, 0, 0, 1, p.alpha);
}

}  // namespace qm::assetgen
