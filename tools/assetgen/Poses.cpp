/*
 * Computes the body pose for a named movement at a given frame. Poses::make finds the name in a
 * table of functions; most of these start from a base stance or stride and then override limbs,
 * head and held item. ground() derives the pelvis height from the legs, so it has to follow
 * changes to leg angles and lifts, and precede any deliberate change of that height. Nothing is
 * carried from one frame to the next, so frames can be made in any order, and stages of a movement
 * join smoothly only where their end and start values agree.
 */
#include "Poses.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace qm::assetgen {
namespace {

constexpr float kTau = 2 * kPi;
// Leg lengths in figure units. A straight leg adds up to 0.25 + 0.235 + 0.027 = 0.512, which is
// about the default pelvis height in Pose.
constexpr float kThigh = 0.25f, kShin = 0.235f, kAnkle = 0.027f;

// Keeps one half of a sine wave, so a motion happens in one half of the cycle and rests in the
// other.
float posPart(float v) { return v > 0 ? v : 0; }
// 0 before a, 1 after b, smooth between.
float ramp(float x, float a, float b) { return b <= a ? (x >= b ? 1.0f : 0.0f) : smooth((x - a) / (b - a)); }

// Puts the lower foot on the ground (side view) by setting the pelvis height.
void ground(Pose& p, float lift = 0) {
    float reach = 0;
    for (int i = 0; i < 2; ++i) {
        // A knee bends backwards, so the shin's angle from straight down is the thigh's angle less
        // the bend.
        float up = p.leg[i].upper, lo = p.leg[i].upper - p.leg[i].lower;
        // From the front or behind, a raised knee points along the line of sight. The leg is
        // therefore shortened, by up to 45% for the thigh and 25% for the shin, instead of swung.
        float r = p.front || p.back ? kThigh * (1 - 0.45f * p.lift[i]) * std::cos(up) +
                                          kShin * (1 - 0.25f * p.lift[i]) * std::cos(lo)
                                    : kThigh * std::cos(up) + kShin * std::cos(lo);
        // The leg that reaches lowest carries the body; the other foot hangs above the ground.
        reach = std::max(reach, r);
    }
    // Overwrites any earlier pelvis height. A positive lift takes both feet off the ground by that
    // amount, a negative one sinks the body.
    p.pelvis.y = reach + kAnkle + lift;
}

// The base for most side views. Far and near limbs get slightly different angles, so they don't
// coincide in profile.
Pose standing() {
    Pose p;
    p.arm[0] = {0.1f, 0.14f};
    p.arm[1] = {0.05f, 0.12f};
    p.leg[0] = {-0.05f, 0.03f};
    p.leg[1] = {0.06f, 0.02f};
    p.torso = 0.02f;
    p.shift = {-0.04f, 0};
    ground(p);
    return p;
}

Pose frontStanding() {
    Pose p = standing();
    p.front = true;
    p.arm[0] = {0.14f, 0.08f};
    p.arm[1] = {0.14f, 0.08f};
    p.leg[0] = {0.06f, 0};
    p.leg[1] = {0.06f, 0};
    p.torso = 0;
    p.shift = {0, 0};
    // The copied height belongs to the side stance's legs, so it has to be worked out again for
    // these.
    ground(p);
    return p;
}

// One stride cycle of walking; w: phase 0..1, stride: thigh swing.
Pose walkAt(float phase, float stride = 0.38f) {
    Pose p;
    float w = kTau * phase, s = std::sin(w), c = std::cos(w);
    // The legs run half a cycle apart. A knee bends while its thigh swings forward, which is when
    // the cosine is positive, so the moving foot clears the ground: at phase 0 the near knee bends
    // 0.85 and the far one only 0.1. Sine and cosine repeat, so a phase below 0 or above 1 is
    // fine.
    p.leg[1] = {stride * s, 0.1f + 0.75f * std::pow(posPart(c), 2.0f)};
    p.leg[0] = {-stride * s, 0.1f + 0.75f * std::pow(posPart(-c), 2.0f)};
    // Each arm swings against the leg on its own side, and its elbow bends more on the forward
    // half of the swing.
    p.arm[1] = {-0.32f * s + 0.05f, 0.22f + 0.15f * posPart(-s)};
    p.arm[0] = {0.32f * s + 0.05f, 0.22f + 0.15f * posPart(s)};
    p.torso = 0.06f;
    p.head = -0.03f;
    p.shift = {-0.03f, 0};
    ground(p);
    return p;
}

// amount scales the stride from 0, legs together with knees slightly bent, to 1, a full run;
// callers raise it over several frames to speed up. The elbows stay bent at 1.45 throughout.
Pose runAt(float phase, float amount = 1) {
    Pose p;
    float w = kTau * phase, s = std::sin(w), c = std::cos(w);
    p.leg[1] = {0.72f * s * amount, 0.25f + 1.35f * std::pow(posPart(c), 1.5f) * amount};
    p.leg[0] = {-0.72f * s * amount, 0.25f + 1.35f * std::pow(posPart(-c), 1.5f) * amount};
    p.arm[1] = {-0.75f * s * amount + 0.1f, 1.45f};
    p.arm[0] = {0.75f * s * amount + 0.1f, 1.45f};
    p.torso = 0.08f + 0.22f * amount;
    p.head = -0.1f * amount;
    p.shift = {-0.06f, 0};
    // The bounce has four peaks per stride cycle and shrinks with amount, so a slow start hardly
    // leaves the ground.
    ground(p, 0.03f * std::fabs(std::cos(2 * w)) * amount);
    return p;
}

// Running with the arms thrown up in fright.
Pose panicAt(float phase, float amount = 1) {
    Pose p = runAt(phase, amount);
    float w = kTau * phase, s = std::sin(w);
    // Angles near pi point straight up. Only arms, torso, head and mouth change here, so the
    // height that runAt set for the legs still holds.
    p.arm[1] = {kPi - 0.45f + 0.3f * s, 0.35f};
    p.arm[0] = {kPi - 0.75f - 0.3f * s, 0.45f};
    p.torso = 0.1f + 0.12f * amount;
    p.head = -0.2f;
    p.mouth = 1;
    return p;
}

Pose frontWalkAt(float phase) {
    Pose p = frontStanding();
    float w = kTau * phase, s = std::sin(w);
    // Swinging thighs don't show from the front, so steps are made by lifting the knees in turn:
    // leg 0 in the first half of the cycle, leg 1 in the second.
    p.lift[0] = posPart(s);
    p.lift[1] = posPart(-s);
    p.leg[0] = {0.05f, 0.25f * posPart(s)};
    p.leg[1] = {0.05f, 0.25f * posPart(-s)};
    p.arm[0] = {0.12f + 0.05f * s, 0.2f};
    p.arm[1] = {0.12f - 0.05f * s, 0.2f};
    p.torso = 0.03f * s;
    // The body is highest when both feet are down, at phases 0 and 0.5.
    ground(p, 0.012f * std::fabs(std::cos(w)));
    return p;
}

// Lying on the back after a fall (t: 0 standing .. 1 on the ground). The body
// turns about the feet, which slide forward as it goes down.
Pose fallBackAt(float t, const Pose& from) {
    Pose p = from;
    float f = smooth(t);
    float a = f * (kPi / 2);
    p.rotation = a;
    // The power delays the slide, so the feet move mostly late in the fall, ending at x = 0.62.
    float feet = lerp(from.pelvis.x, 0.62f, std::pow(f, 1.5f));
    // Places the pelvis 0.51 from the feet along the tilted body. Upright it keeps the starting
    // height; flat on the back it lies at x = 0.62 - 0.51 = 0.11 and 0.08 above the ground.
    p.pelvis = {feet - 0.51f * std::sin(a), 0.08f + (from.pelvis.y - 0.08f) * std::cos(a)};
    // Zero at both ends and greatest halfway, so the knees buckle during the fall without
    // disturbing the first or last pose.
    float bend = std::sin(kPi * f);
    p.leg[1] = {lerp(from.leg[1].upper, 0.35f, f) + 0.3f * bend, lerp(from.leg[1].lower, 0.25f, f) + 0.6f * bend};
    p.leg[0] = {lerp(from.leg[0].upper, 0.1f, f) + 0.2f * bend, lerp(from.leg[0].lower, 0.1f, f) + 0.4f * bend};
    // Arms and head start from the values that dieBack's impact stage approaches, not from the
    // pose passed in. Changing one side alone makes the figure jump between the stages.
    p.arm[1] = {lerp(1.6f, 2.7f, f), 0.3f};
    p.arm[0] = {lerp(1.2f, 2.3f, f), 0.5f};
    p.head = lerp(-0.35f, 0.05f, f);
    p.torso = lerp(-0.15f, 0, f);
    p.mouth = 1 - f;
    return p;
}

// Runs in three stages: a hit, the fall and a short settling. fallFrames divides, so it must be
// above zero.
Pose dieBack(const FrameInput& in, float impactFrames, float fallFrames) {
    float k = float(in.index);
    Pose start = standing();
    if (k < impactFrames) {
        // Shows some of the hit on the very first frame and stops short of 1, leaving the rest to
        // the fall: three impact frames give 0.25, 0.5 and 0.75.
        float t = (k + 1) / (impactFrames + 1);
        Pose p = start;
        p.head = -0.35f * t;
        p.torso = -0.12f * t;
        p.arm[1] = {lerp(0.05f, 1.6f, t), 0.3f};
        p.arm[0] = {lerp(0.1f, 1.2f, t), 0.5f};
        p.mouth = t;
        return p;
    }
    float t = (k - impactFrames) / fallFrames;
    Pose p = fallBackAt(std::min(1.0f, t), start);
    // After landing, the body bounces with a fading height. With 3 impact and 12 fall frames,
    // frame 16 is the first here, lifted by about 0.011, and the eyes close from frame 18.
    if (t > 1) {
        float settle = k - impactFrames - fallFrames;
        p.pelvis.y += 0.025f * std::exp(-settle * 0.8f) * std::fabs(std::sin(settle * 1.6f));
        p.eyes = settle > 2 ? 0 : 1;
    }
    return p;
}

// Four frames of hit, then sinking to the knees until frame 15, swaying there, and toppling
// forward between frames 26 and 38. The stages use fixed frame numbers, so a shorter sprite is cut
// off before the end.
Pose dieKnees(const FrameInput& in) {
    float k = float(in.index);
    Pose p = standing();
    if (k < 4) {
        float t = (k + 1) / 4;
        p.head = -0.3f * t;
        p.torso = -0.08f * t;
        p.arm[1] = {0.05f + 0.5f * t, 0.4f};
        p.arm[0] = {0.1f + 0.4f * t, 0.4f};
        p.mouth = t;
        return p;
    }
    float kneel = ramp(k, 4, 15);
    float topple = ramp(k, 26, 38);
    p.leg[1] = {lerp(0.06f, 0.05f, kneel), lerp(0.02f, 1.55f, kneel)};
    p.leg[0] = {lerp(-0.05f, -0.05f, kneel), lerp(0.03f, 1.5f, kneel)};
    // Lowers the body to kneeling purely from the leg angles: with the near knee bent 1.55 the
    // shin is almost level, and the pelvis comes to rest at about 0.29.
    ground(p);
    // The sway fades in with the kneeling and out with the toppling.
    p.torso = lerp(0, 0.25f, kneel) + 0.05f * std::sin(k * 0.5f) * (1 - topple) * kneel;
    p.head = lerp(-0.3f, 0.35f, kneel);
    p.arm[1] = {lerp(0.5f, 0.1f, kneel), 0.15f};
    p.arm[0] = {lerp(0.5f, 0.15f, kneel), 0.15f};
    p.mouth = 1 - kneel;
    if (topple > 0) {
        // Negative turns fall forward. Kneeling is complete by now, so the leg and head blends
        // below start from exactly the kneeling values; the height is blended from what ground()
        // gave, and must stay after that call.
        p.rotation = -topple * (kPi / 2 - 0.25f);
        p.leg[1].lower = lerp(1.55f, 0.25f, topple);
        p.leg[0].lower = lerp(1.5f, 0.35f, topple);
        p.leg[1].upper = lerp(0.05f, -0.15f, topple);
        p.torso = lerp(p.torso, 0.25f, topple);
        p.pelvis.y = lerp(p.pelvis.y, 0.085f, topple);
        p.pelvis.x = lerp(0, 0.02f, topple);
        p.arm[1] = {lerp(0.1f, 1.5f, topple), 0.6f};
        p.arm[0] = {lerp(0.15f, 1.2f, topple), 0.8f};
        p.head = lerp(0.35f, -0.3f, topple);
    }
    p.eyes = k > 30 ? 0 : 1;
    return p;
}

Pose fallForwardAt(float t) {
    // Begins in mid-stride, with the near thigh fully forward, and fades the stride out as the
    // body goes down. The pelvis is then blended from the running height to the ground, so
    // ground() must not be called again afterwards.
    Pose p = runAt(0.25f, 1 - smooth(t));
    float f = smooth(t);
    p.rotation = -f * (kPi / 2 - 0.2f);
    p.pelvis = lerp(p.pelvis, Vec2{-0.1f, 0.085f}, f);
    p.arm[1] = {lerp(0.5f, 1.9f, f), 0.5f};
    p.arm[0] = {lerp(-0.4f, 1.6f, f), 0.6f};
    p.head = lerp(-0.1f, -0.35f, f);
    p.mouth = 1 - f;
    p.eyes = t >= 1 ? 0 : 1;
    return p;
}

// A fixed script by frame number: a nod, a one-arm gesture, a two-arm gesture, a circling hand, a
// shake of the head, then rest from frame 28. Each stage returns early, and what it doesn't set
// stays as in the standing pose.
Pose talk(const FrameInput& in) {
    int k = in.index;
    Pose p = standing();
    auto gestureArm = [&](float lift, float bend) { p.arm[1] = {lift, bend}; };
    if (k == 0) return p;
    if (k == 1) {
        p.head = 0.3f;
        p.mouth = 0.3f;
        return p;
    }
    if (k <= 5) {
        float t = float(k - 1) / 4;
        gestureArm(lerp(0.2f, 0.55f, t), lerp(0.6f, 1.35f, t));
        p.mouth = k % 2 ? 0.8f : 0.2f;
        p.head = -0.05f;
        return p;
    }
    if (k == 6) {
        gestureArm(0.4f, 1.1f);
        p.head = 0.08f;
        return p;
    }
    if (k <= 10) {
        float t = float(k - 7) / 3;
        gestureArm(lerp(0.4f, 0.85f, t), lerp(1.1f, 0.6f, t));
        p.arm[0] = {lerp(0.1f, 0.6f, t), lerp(0.14f, 0.7f, t)};
        p.mouth = k % 2 ? 0.9f : 0.3f;
        return p;
    }
    if (k <= 12) {
        p.head = k == 11 ? 0.25f : -0.05f;
        p.arm[1] = {0.6f, 0.7f};
        p.arm[0] = {0.5f, 0.6f};
        return p;
    }
    if (k <= 24) {
        // Six frames make one circle, so frames 13 to 24 hold exactly two.
        float w = kTau * float(k - 13) / 6;
        gestureArm(0.55f + 0.3f * std::sin(w), 1.0f + 0.35f * std::cos(w));
        p.arm[0] = {0.25f + 0.12f * std::sin(w + 1), 0.5f};
        p.torso = 0.04f + 0.03f * std::sin(w);
        p.mouth = k % 2 ? 1.0f : 0.25f;
        p.head = 0.06f * std::sin(w * 0.5f);
        return p;
    }
    if (k <= 27) {
        p.head = (k % 2 ? 0.12f : -0.12f);
        p.arm[1] = {0.3f, 0.8f};
        p.mouth = 0.5f;
        return p;
    }
    return p;
}

// A talk that loops over its frames: hand gestures and a moving mouth.
Pose talkLoop(const FrameInput& in) {
    float w = kTau * in.loop();
    Pose p = standing();
    // Every sine here runs at a whole multiple of w, so all of them are back at their start after
    // one full turn.
    p.arm[1] = {0.35f + 0.3f * posPart(std::sin(w * 2)), 0.8f + 0.5f * posPart(std::sin(w * 2 + 0.8f))};
    p.arm[0] = {0.12f + 0.15f * posPart(std::sin(w + 2)), 0.3f + 0.6f * posPart(std::sin(w + 2))};
    p.head = 0.08f * std::sin(w * 3);
    p.torso = 0.03f + 0.02f * std::sin(w);
    // The mouth changes every second frame, a pattern of four; the loop closes cleanly only when
    // the frame count is a multiple of four.
    p.mouth = (in.index / 2) % 2 ? 0.9f : 0.15f;
    return p;
}

Pose talkAfraid(const FrameInput& in, bool partB) {
    float t = in.once();
    Pose p = standing();
    // Flips sign on each frame, which reads as shivering when played.
    float tremble = (in.index % 2 ? 1.0f : -1.0f) * 0.015f;
    // As t goes from 0 to 1, the first part builds fear from 0 to 0.3 and the second from 0.6 to
    // 1. Fear draws the arms up, leans the body away and bends the near leg's stance further.
    float fear = partB ? 0.6f + 0.4f * t : 0.3f * t;
    p.torso = -0.06f - 0.08f * fear + tremble;
    p.head = 0.15f + tremble * 2;
    p.arm[1] = {lerp(0.6f, 1.2f, fear) + tremble * 3, lerp(1.9f, 1.6f, fear)};
    p.arm[0] = {lerp(0.5f, 1.1f, fear), lerp(1.9f, 1.7f, fear)};
    p.leg[1] = {lerp(0.06f, 0.2f, fear), 0.1f};
    p.leg[0] = {-0.1f, 0.15f};
    p.mouth = (in.index / 2) % 2 ? 0.7f : 0.2f;
    p.pelvis.x = -0.04f * fear;
    ground(p);
    return p;
}

Pose aimPistol(float recoil) {
    Pose p = standing();
    p.arm[1] = {kPi / 2 - 0.05f + 0.35f * recoil, 0.0f};
    p.arm[0] = {kPi / 2 - 0.2f + 0.3f * recoil, 0.22f};
    p.leg[1] = {0.16f, 0.05f};
    p.leg[0] = {-0.16f, 0.05f};
    p.torso = 0.04f - 0.06f * recoil;
    p.head = 0.05f;
    p.item = "pistol";
    // The legs are now further apart, so the body stands a little lower than in standing().
    ground(p);
    return p;
}

Pose talkIrritated(const FrameInput& in, int part) {
    int k = in.index;
    Pose p = standing();
    // Writes into p directly, one gesture every eight frames, with the mouth changing on each
    // frame.
    auto argue = [&](int i) {
        float w = kTau * float(i) / 8;
        p.torso = 0.12f + 0.04f * std::sin(w);
        p.arm[1] = {1.2f + 0.25f * std::sin(w), 0.15f + 0.2f * posPart(std::cos(w))};
        p.arm[0] = {0.25f, 0.9f};
        p.head = -0.05f + 0.1f * std::sin(w * 2);
        p.mouth = i % 2 ? 1.0f : 0.3f;
    };
    if (part == 0) {
        argue(k);
        return p;
    }
    // Part 1 argues for 12 frames, draws until 19, raises the gun until 23 and then aims. Part 2
    // skips the arguing: it draws in frames 0 to 7, raises in 8 to 11 and aims from 12.
    int reach = part == 1 ? 12 : 0, draw = reach + 8, aim = draw + 4;
    if (k < reach) {
        argue(k);
        return p;
    }
    if (k < draw) {
        float t = float(k - reach) / float(draw - reach);
        p.arm[1] = {lerp(0.4f, -0.3f, t), lerp(1.0f, 2.3f, t)};
        p.arm[0] = {0.15f, 0.3f};
        p.torso = 0.1f;
        p.head = 0.1f;
        // The hand is empty until it has reached behind the body; with eight drawing frames the
        // pistol shows in the last two.
        p.item = t > 0.7f ? "pistol" : "none";
        return p;
    }
    if (k < aim) {
        // The added 1 makes the last raising frame reach exactly 1, the steady aim, so the next
        // stage starts without a jump.
        float t = float(k - draw + 1) / float(aim - draw);
        p = aimPistol(0);
        p.arm[1] = {lerp(0.4f, kPi / 2 - 0.05f, t), lerp(1.2f, 0.0f, t)};
        return p;
    }
    // Aiming; the shot (and its recoil) falls a few frames before the end.
    int shotFrame = part == 1 ? 27 : 14;
    // Full recoil on the shot's frame, then about 0.41 and 0.17 on the next two.
    float recoil = k >= shotFrame ? std::exp(-float(k - shotFrame) * 0.9f) : 0;
    p = aimPistol(recoil);
    p.mouth = 0.2f;
    return p;
}

Pose shootPistolLoop(const FrameInput& in) {
    // One shot every 14 frames. The recoil is cut to zero from frame 6, when it has already faded
    // to about 0.02, so each repeat starts from a steady aim.
    int k = in.index % 14;
    float recoil = k < 6 ? std::exp(-float(k) * 0.8f) : 0;
    return aimPistol(recoil);
}

Pose rifleAtShoulder(float recoil) {
    Pose p = standing();
    // The trigger hand close to the body, the other on the fore-end: the rifle runs between them.
    p.arm[1] = {0.5f + 0.06f * recoil, 1.6f};
    p.arm[0] = {1.3f + 0.1f * recoil, 0.3f};
    p.twoHanded = true;
    p.item = "rifle";
    p.leg[1] = {0.2f, 0.12f};
    p.leg[0] = {-0.15f, 0.05f};
    p.torso = 0.05f - 0.05f * recoil;
    p.head = 0.12f;
    ground(p);
    return p;
}

Pose shootRifleBurst(const FrameInput& in) {
    int k = in.index;
    // Ten shots, one every third frame from 6 to 33: full kick, 0.4 on the next frame, then level
    // again.
    float recoil = (k >= 6 && k <= 33 && k % 3 == 0) ? 1.0f : ((k >= 6 && k <= 33 && k % 3 == 1) ? 0.4f : 0.0f);
    Pose p = rifleAtShoulder(recoil);
    if (k < 6) {  // shouldering the rifle
        float t = float(k + 1) / 6;
        p.arm[1].upper = lerp(0.5f, 0.9f, t);
        p.arm[1].lower = lerp(1.6f, 0.67f, t);
        // The extra tilt shrinks from 0.5 at frame 0 to none at frame 5, so the rifle is level
        // before the first shot.
        p.itemAngle = (1 - t) * 0.6f;
    }
    return p;
}

// Takes a finished pose by value and changes only the arms and the item, so the same hold fits
// standing, walking and running without a new ground().
Pose rifleCarried(Pose p) {
    p.arm[1] = {0.45f, 1.75f};
    p.arm[0] = {0.9f, 1.1f};
    p.item = "rifle";
    p.itemAngle = 0.25f;
    return p;
}

// Works on any front pose, standing or walking, as the legs and height are left alone.
Pose frontRifle(Pose p, float recoil = 0) {
    p.arm[0] = {-0.35f - 0.1f * recoil, -1.15f};
    p.arm[1] = {-0.25f - 0.1f * recoil, -1.25f};
    p.item = "rifle";
    return p;
}

Pose stab(const FrameInput& in) {
    float w = kTau * in.loop() * 3;
    Pose p = standing();
    // Three strokes per loop. For half of each stroke this is zero and the knife stays raised; in
    // the other half the arm comes down and the torso follows.
    float down = posPart(std::sin(w));
    p.arm[1] = {lerp(kPi - 0.25f, 0.75f, down), lerp(0.5f, 0.2f, down)};
    p.arm[0] = {0.6f, 0.9f};
    p.torso = 0.05f + 0.18f * down;
    p.head = 0.1f * down;
    p.mouth = 1;
    p.item = "knife";
    p.leg[1] = {0.25f, 0.1f};
    ground(p);
    return p;
}

Pose frontDance(const FrameInput& in, bool partB) {
    float w = kTau * in.once() * 3;
    Pose p = frontStanding();
    float beat = std::sin(w);
    if (!partB) {
        // Maps the beat from -1..1 to a blend of 0..1, so the arm sweeps its whole range.
        p.arm[1] = {lerp(0.3f, 2.6f, 0.5f + 0.5f * beat), 0.1f};
        p.arm[0] = {0.7f, -1.8f};
        p.torso = 0.08f * beat;
        p.pelvis.x = 0.03f * beat;
        p.lift[0] = posPart(-beat) * 0.5f;
        p.leg[0].lower = 0.2f * posPart(-beat);
    } else {
        p.arm[1] = {2.5f + 0.35f * beat, 0.35f};
        p.arm[0] = {2.5f - 0.35f * beat, 0.35f};
        p.torso = 0.12f * beat;
        p.lift[0] = posPart(beat) * 0.6f;
        p.lift[1] = posPart(-beat) * 0.6f;
        p.leg[0].upper = 0.15f;
        p.leg[1].upper = 0.15f;
    }
    p.mouth = 0.5f;
    // Sinks the body in time with the dance. ground() sets only the height, so the sideways sway
    // given above is kept.
    ground(p, -0.025f * std::fabs(std::sin(w * 2)));
    return p;
}

Pose alertLook(const FrameInput& in) {
    float w = kTau * in.loop();
    Pose p = frontStanding();
    p.arm[1] = {0.25f, -2.45f};
    p.item = "radio";
    p.arm[0] = {0.3f + 0.35f * posPart(std::sin(w)), 0.4f};
    p.torso = 0.06f * std::sin(w);
    p.mouth = (in.index / 3) % 2 ? 0.8f : 0.1f;
    return p;
}

Pose wave(const FrameInput& in) {
    float w = kTau * in.loop() * 2;
    Pose p = frontStanding();
    // Only the elbow moves; the upper arm stays raised, giving two sweeps of the hand per loop.
    p.arm[1] = {2.55f, 0.35f + 0.4f * std::sin(w)};
    p.torso = 0.03f * std::sin(w);
    p.mouth = 0.6f;
    return p;
}

Pose phoneCall(const FrameInput& in) {
    int k = in.index;
    Pose p = standing();
    p.arm[1] = {0.25f, 2.55f};
    p.item = "phone";
    // Upright at frame 0, bending down fully by frame 5, held until 9 and straight again at frame
    // 16. Torso, head, free arm and near leg all follow this one value.
    float lean = k == 0 ? 0 : (k <= 5 ? float(k) / 5 : (k <= 9 ? 1.0f : std::max(0.0f, 1 - float(k - 9) / 7)));
    p.torso = 0.02f + 0.5f * smooth(lean);
    p.head = 0.1f * lean;
    p.arm[0] = {0.1f + 0.5f * lean, 0.3f + 0.8f * lean};
    p.mouth = k > 0 && k % 2 ? 0.8f : 0.1f;
    p.leg[1] = {0.06f + 0.15f * lean, 0.05f};
    ground(p);
    return p;
}

Pose sniperFront(const FrameInput& in, bool firing) {
    Pose p = frontStanding();
    // Waiting raises the rifle between frames 18 and 34; firing starts with it fully raised, so
    // the two animations join.
    float raise = firing ? 1.0f : ramp(float(in.index), 18, 34);
    p.arm[0] = {lerp(0.3f, -0.35f, raise), lerp(0.2f, -1.15f, raise)};
    p.arm[1] = {lerp(0.2f, -0.25f, raise), lerp(0.3f, -1.25f, raise)};
    p.item = "rifle";
    if (firing) {
        float recoil = std::exp(-float(in.index) * 0.6f);
        p.torso = 0;
        // Subtracted from the height set by frontStanding(), so the body dips with the kick; a
        // ground() after this would wipe the dip out.
        p.pelvis.y -= 0.01f * recoil;
        p.head = -0.05f * recoil;
        p.scale = 1 + 0.02f * recoil;
    } else {
        // The idle sway dies away as the rifle comes up.
        p.torso = 0.03f * std::sin(float(in.index) * 0.3f) * (1 - raise);
    }
    return p;
}

Pose fallFrontView(const FrameInput& in, float impact) {
    float k = float(in.index);
    Pose p = frontStanding();
    if (k < impact) {
        p.arm[0] = {0.8f, 0.3f};
        p.arm[1] = {0.9f, 0.3f};
        p.mouth = 1;
        return p;
    }
    // Ends three frames before the count, so the body lies still at the end: with 20 frames and an
    // impact of 2 it is down from frame 17. If the count leaves no room for the fall, ramp()
    // switches straight to 1.
    float t = ramp(k, impact, float(in.count - 3));
    p.rotation = t * 1.45f;
    p.pelvis = lerp(p.pelvis, Vec2{0.05f, 0.08f}, t);
    p.lift[0] = 0.5f * std::sin(kPi * t);
    p.arm[0] = {lerp(0.8f, 1.8f, t), 0.3f};
    p.arm[1] = {lerp(0.9f, 2.2f, t), 0.2f};
    p.eyes = t >= 1 ? 0 : 1;
    return p;
}

Pose jumpGround(const FrameInput& in) {
    float k = float(in.index);
    Pose p = standing();
    if (k <= 11) {
        float t = k / 11;
        float f = smooth(t);
        p.rotation = -f * (kPi / 2 - 0.08f);
        // The sine adds a leap to the falling height: midway the pelvis is at about 0.47 instead
        // of 0.31, and both ends are unaffected.
        p.pelvis = {lerp(-0.1f, -0.12f, f), lerp(0.51f, 0.1f, f) + 0.16f * std::sin(kPi * t)};
        p.arm[1] = {lerp(0.5f, kPi - 0.25f, f), 0.2f};
        p.arm[0] = {lerp(0.4f, kPi - 0.4f, f), 0.3f};
        p.leg[1] = {lerp(0.3f, -0.1f, f), lerp(0.4f, 0.15f, f)};
        p.leg[0] = {lerp(-0.2f, -0.15f, f), lerp(0.3f, 0.2f, f)};
        p.head = lerp(-0.2f, -0.45f, f);
        p.mouth = 1 - f;
        return p;
    }
    // Lying face down, hands over the head, trembling.
    float w = (k - 12) * 1.9f;
    // Trembles around the angle at which the dive ended, starting from zero offset on frame 12, so
    // the change of stage doesn't show.
    p.rotation = -(kPi / 2 - 0.08f) + 0.012f * std::sin(w);
    p.pelvis = {-0.12f, 0.1f};
    p.arm[1] = {kPi - 0.55f, 1.3f};
    p.arm[0] = {kPi - 0.7f, 1.4f};
    p.leg[1] = {-0.1f, 0.15f + 0.08f * std::sin(w * 0.5f)};
    p.leg[0] = {-0.15f, 0.2f};
    p.head = -0.45f;
    return p;
}

Pose hop(const FrameInput& in) {
    // Two hops per cycle, standing still between them (frames 5..17 and 24..36).
    float k = float(in.index);
    // Zero at both a and b, with the peak halfway. The two ranges don't overlap, so the larger
    // value is the hop in progress.
    auto hopAmount = [&](float a, float b) { return (k >= a && k <= b) ? std::sin(kPi * (k - a) / (b - a)) : 0.0f; };
    float h = std::max(hopAmount(5, 18), hopAmount(24, 37));
    Pose p = standing();
    p.leg[1] = {0.2f + 0.5f * h, 0.5f + 0.6f * h};
    p.leg[0] = {0.1f + 0.4f * h, 0.6f + 0.6f * h};
    p.arm[1] = {0.9f + 0.4f * h, 0.9f};
    p.arm[0] = {0.8f + 0.4f * h, 0.9f};
    p.torso = 0.25f;
    // Placing the feet first and then adding the lift raises the lower foot by exactly 0.22 at the
    // peak, however far the legs are tucked.
    ground(p, 0.22f * h);
    return p;
}

Pose bomberExplode(const FrameInput& in) {
    float t = in.once();
    Pose p = frontStanding();
    // The shake grows from nothing with t and changes side on each frame.
    float shake = (in.index % 2 ? 1.0f : -1.0f) * 0.02f * t;
    p.arm[0] = {lerp(0.2f, 1.3f, t), 0.3f};
    p.arm[1] = {lerp(0.2f, 1.3f, t), 0.3f};
    p.torso = shake;
    p.pelvis.x = shake;
    p.glow = t;
    p.mouth = 1;
    return p;
}

Pose alien(const FrameInput& in) {
    float k = float(in.index);
    Pose p = frontStanding();
    if (k < 5) {
        float w = kTau * k / 5;
        // The arms move in opposite directions through one full wave over the first five frames.
        p.arm[0] = {1.2f + 0.4f * std::sin(w), 0.4f};
        p.arm[1] = {1.2f - 0.4f * std::sin(w), 0.4f};
        p.lift[0] = 0.3f;
        p.lift[1] = 0.3f;
        ground(p, 0.03f * std::sin(w));
        return p;
    }
    // Renumbers the remaining frames so the fall starts from its own frame 0: out of 30 frames,
    // frame 5 becomes frame 0 of 25.
    FrameInput rest{int(k) - 5, in.count - 5};
    return fallFrontView(rest, 2);
}

Pose lookAround(const FrameInput& in) {
    float w = kTau * in.loop();
    Pose p = standing();
    p.head = 0.15f * std::sin(w * 2);
    p.torso = 0.03f * std::sin(w);
    p.arm[1] = {0.3f, 1.9f};  // hand at the chin
    // Shows the figure from behind for a short part of the loop, as if it had turned round.
    p.back = in.loop() > 0.5f && in.loop() < 0.62f;
    return p;
}

Pose osmarkShoot(const FrameInput& in) {
    int k = in.index;
    if (k < 8) {
        float t = float(k) / 8;
        Pose p = standing();
        p.arm[1] = {lerp(0.1f, -0.35f, t), lerp(0.2f, 2.3f, t)};
        p.item = t > 0.6f ? "pistol" : "none";
        return p;
    }
    if (k < 13) {
        Pose p = aimPistol(0);
        // Runs from 0.2 at frame 8 to 1 at frame 12, so the arm is level before the steady aim
        // begins.
        float t = float(k - 7) / 5;
        p.arm[1] = {lerp(0.4f, kPi / 2 - 0.05f, t), lerp(1.2f, 0.0f, t)};
        return p;
    }
    // The shot falls on frame 16; the flash lasts two frames while the recoil fades.
    float recoil = k >= 16 ? std::exp(-float(k - 16) * 0.9f) : 0;
    Pose p = aimPistol(recoil);
    p.flash = (k == 16 || k == 17) ? 1.0f : 0.0f;
    return p;
}

Pose assassinShoot(const FrameInput& in) {
    int k = in.index;
    if (k < 11) {
        Pose p = aimPistol(0);
        float t = float(k + 1) / 11;
        p.arm[1] = {lerp(0.2f, kPi / 2 - 0.05f, t), lerp(0.1f, 0.0f, t)};
        p.arm[0] = {0.1f, 0.2f};
        return p;
    }
    // Frames since the latest of two shots, at 20 and 31. 99 means none has been fired, which is
    // large enough to give neither recoil nor flash.
    int since = k >= 31 ? k - 31 : (k >= 20 ? k - 20 : 99);
    float recoil = since < 8 ? std::exp(-float(since) * 0.8f) : 0;
    Pose p = aimPistol(recoil);
    // aimPistol raises both arms; this one is lowered again for a one-handed shot.
    p.arm[0] = {0.1f, 0.2f};
    p.flash = since < 2 ? 1.0f : 0.0f;
    return p;
}

Pose trampolineJump(const FrameInput& in, int stunt) {
    // Stands 0.4 s (frames 0-8), rises until 0.88 s (frame 19), lands at 1.36 s (frame 29).
    float k = float(in.index);
    Pose p = frontStanding();
    // Two dips: one before take-off, to 80% depth, and a full one on landing.
    float crouch = std::max(std::sin(kPi * ramp(k, 4, 10)) * 0.8f, std::sin(kPi * ramp(k, 27, 30)));
    // Greatest at frame 19, the middle of the flight, and used only to shape arms, legs and mouth.
    // The height of the jump isn't in the pose: ground() below still puts the lower leg on y = 0.
    float air = (k > 9 && k < 29) ? std::sin(kPi * (k - 9) / 20) : 0;
    p.leg[0] = {0.05f, 0.9f * crouch};
    p.leg[1] = {0.05f, 0.9f * crouch};
    p.lift[0] = p.lift[1] = 0.5f * crouch;
    p.arm[0] = {lerp(0.2f, 2.6f, air) - 0.3f * crouch, 0.2f};
    p.arm[1] = p.arm[0];
    if (stunt == 1 && air > 0) {  // a tucked somersault, seen from behind at the top
        float spin = ramp(k, 11, 24);
        // One complete turn, forward in sign, between frames 11 and 24. It ends at -2 pi, which
        // looks the same as no rotation, so dropping it at landing isn't visible.
        p.rotation = -spin * kTau;
        p.lift[0] = p.lift[1] = 0.9f * std::sin(kPi * spin);
        p.arm[0] = p.arm[1] = {lerp(2.6f, 0.8f, std::sin(kPi * spin)), 0.9f * std::sin(kPi * spin)};
        p.back = k >= 14 && k <= 21;
    } else if (stunt == 2 && air > 0) {  // a star at the top
        p.leg[0].upper = p.leg[1].upper = 0.6f * air;
        p.arm[0] = p.arm[1] = {lerp(0.3f, 2.0f, air), 0.1f};
    }
    ground(p);
    p.mouth = air > 0.5f ? 0.7f : 0.2f;
    return p;
}

Pose trampolineDie(const FrameInput& in) {
    float t = in.once();
    Pose p = frontStanding();
    p.rotation = smooth(t) * 1.4f;
    // Lowers the pelvis by hand, so ground() must not follow: it would set the body back to
    // standing height.
    p.pelvis = lerp(p.pelvis, Vec2{0, 0.12f}, smooth(t));
    p.arm[0] = {lerp(0.8f, 2.0f, t), 0.4f};
    p.arm[1] = {lerp(0.9f, 2.3f, t), 0.3f};
    p.lift[0] = 0.3f;
    p.eyes = t > 0.6f ? 0 : 1;
    return p;
}

Pose parachuteHang(const FrameInput& in, int kind) {
    // The body hangs rather than stands, so the leg changes below aren't followed by ground() and
    // the pelvis keeps its standing height.
    Pose p = frontStanding();
    float w = kTau * in.loop();
    p.arm[0] = {2.7f, 0.1f};
    p.arm[1] = {2.7f, 0.1f};
    p.leg[0] = {0.1f, 0.15f};
    p.leg[1] = {0.1f, 0.1f};
    p.lift[0] = 0.15f;
    if (kind == 0) {
        p.rotation = 0.06f * std::sin(w);
        p.leg[0].lower = 0.15f + 0.1f * std::sin(w);
    } else if (kind == 1) {  // landing: legs bend as the feet touch
        float t = in.once();
        // The knees give and straighten again between 0.3 and 0.8 of the animation; the arms come
        // down from the lines during its second half.
        p.lift[0] = p.lift[1] = 0.4f * std::sin(kPi * ramp(t, 0.3f, 0.8f));
        p.arm[0] = p.arm[1] = {lerp(2.7f, 0.4f, ramp(t, 0.5f, 1)), 0.2f};
    } else {  // shot: the body hangs limp
        float t = in.once();
        // One arm stays almost up while the other drops to the side, so the body seems to hang
        // from one hand.
        p.arm[0] = {lerp(2.7f, 2.2f, t), 0.5f * t};
        p.arm[1] = {lerp(2.7f, 0.3f, t), 0.3f * t};
        p.head = 0.5f * t;
        p.torso = 0.1f * t;
        p.eyes = t > 0.3f ? 0 : 1;
    }
    return p;
}

using PoseFn = std::function<Pose(const FrameInput&)>;

const std::map<std::string, PoseFn>& table() {
    // Built once, on the first call, and shared from then on. The names are lookup keys: renaming
    // one makes Poses::make fall back to the standing pose for callers that use the old name.
    static const std::map<std::string, PoseFn> poses = {
        {"stand", [](const FrameInput& in) {
             Pose p = standing();
             float w = kTau * in.loop();
             p.torso = 0.02f + 0.015f * std::sin(w);
             p.head = 0.04f * std::sin(w * 2 + 0.5f);
             p.pelvis.x = 0.008f * std::sin(w);
             p.arm[1] = {0.05f + 0.04f * std::sin(w + 1), 0.12f + 0.05f * std::sin(w)};
             p.arm[0] = {0.1f - 0.03f * std::sin(w + 1), 0.14f};
             p.leg[1].lower = 0.02f + 0.05f * posPart(std::sin(w));
             // Needed because the near knee has just changed.
             ground(p);
             return p;
         }},
        {"stand_front", [](const FrameInput& in) {
             Pose p = frontStanding();
             float w = kTau * in.loop();
             p.torso = 0.025f * std::sin(w);
             p.pelvis.x = 0.01f * std::sin(w);
             p.arm[0].upper = 0.14f + 0.04f * std::sin(w + 1);
             p.arm[1].upper = 0.14f - 0.04f * std::sin(w + 1);
             return p;
         }},
        {"stand_rifle", [](const FrameInput& in) {
             float w = kTau * in.loop();
             Pose p = rifleCarried(standing());
             p.torso = 0.02f + 0.02f * std::sin(w);
             p.head = 0.05f * std::sin(w * 2);
             return p;
         }},
        {"stand_hands_up", [](const FrameInput& in) {
             Pose p = standing();
             float w = kTau * in.loop();
             p.arm[1] = {2.6f + 0.05f * std::sin(w * 3), 0.3f};
             p.arm[0] = {2.5f, 0.3f};
             p.mouth = 0.5f;
             return p;
         }},
        {"stand_psycho", [](const FrameInput& in) {
             Pose p = standing();
             float w = kTau * in.loop();
             p.arm[1] = {kPi - 0.5f + 0.08f * std::sin(w), 0.4f};
             p.item = "knife";
             p.head = 0.1f;
             p.torso = 0.08f + 0.03f * std::sin(w);
             return p;
         }},
        {"walk", [](const FrameInput& in) { return walkAt(float(in.index) / 8); }},
        {"walk_cycle", [](const FrameInput& in) { return walkAt(in.loop()); }},
        {"walk_slow", [](const FrameInput& in) {
             Pose p = walkAt(in.loop(), 0.3f);
             p.torso = 0.12f;
             p.head = 0.1f;
             return p;
         }},
        {"walk_gun", [](const FrameInput& in) {
             Pose p = walkAt(in.loop(), 0.3f);
             p.arm[1] = {0.25f, 0.3f};
             p.item = "pistol";
             p.torso = 0.1f;
             return p;
         }},
        {"walk_rifle", [](const FrameInput& in) { return rifleCarried(walkAt(float(in.index) / 8)); }},
        {"walk_rifle_aiming", [](const FrameInput& in) {
             Pose p = walkAt(in.loop(), 0.25f);
             Pose a = rifleAtShoulder(0);
             // Borrows only the arms of the aiming pose; legs and height stay those of the walk.
             p.arm[0] = a.arm[0];
             p.arm[1] = a.arm[1];
             p.item = "rifle";
             p.twoHanded = true;
             return p;
         }},
        {"walk_front", [](const FrameInput& in) { return frontWalkAt(float(in.index) / 8); }},
        {"walk_front_rifle", [](const FrameInput& in) { return frontRifle(frontWalkAt(float(in.index) / 8)); }},
        {"walk_front_wave", [](const FrameInput& in) {
             Pose p = frontWalkAt(float(in.index) / 8);
             // Replaces the last eight frames with a wave, timed as a loop of eight: with 32
             // frames, 24 to 31.
             if (in.index >= in.count - 8) p = wave(FrameInput{in.index, 8});
             return p;
         }},
        {"walk_carry", [](const FrameInput& in) {
             Pose p = walkAt(float(in.index) / 8);
             p.arm[1] = {0.05f, 0.05f};
             return p;
         }},
        {"hop", hop},
        {"run", [](const FrameInput& in) { return runAt(in.loop()); }},
        {"run_sack", [](const FrameInput& in) {
             Pose p = runAt(in.loop());
             p.arm[1] = {-0.3f, 2.2f};
             p.item = "sack";
             return p;
         }},
        {"jog", [](const FrameInput& in) {
             Pose p = runAt(in.loop(), 0.6f);
             p.arm[1].lower = p.arm[0].lower = 1.7f;
             p.torso = 0.12f;
             return p;
         }},
        {"run_panic", [](const FrameInput& in) {
             // Frames 0-14 startle and speed up; 15-26 loop.
             int k = in.index;
             if (k < 5) {
                 Pose p = standing();
                 float t = float(k + 1) / 5;
                 p.arm[1] = {lerp(0.1f, kPi - 0.5f, t), 0.4f};
                 p.arm[0] = {lerp(0.1f, kPi - 0.8f, t), 0.5f};
                 p.head = -0.2f * t;
                 p.mouth = t;
                 // A small start of fright: the lift rises to 0.04 and is back to about zero on
                 // the fifth frame.
                 ground(p, 0.04f * std::sin(kPi * t));
                 return p;
             }
             // Negative while speeding up, which the periodic stride accepts. It is 0 at frame 15,
             // so 15 to 26 make one full stride and frame 27 would repeat 15.
             float phase = float(k - 15) / 12;
             float amount = k < 15 ? ramp(float(k), 4, 14) * 0.9f + 0.1f : 1.0f;
             return panicAt(phase, amount);
         }},
        {"run_panic_loop", [](const FrameInput& in) { return panicAt(in.loop()); }},
        {"run_back", [](const FrameInput& in) {
             // Turns about (frames 0-9), runs off (10-14 speeding up, 15-20 loop); drawn facing west.
             int k = in.index;
             // Six frames of fright seen from the front; from frame 6 on the side view of the run
             // takes over.
             if (k < 6) {
                 Pose p = frontStanding();
                 float t = float(k + 1) / 6;
                 p.arm[0] = {lerp(0.14f, 2.4f, t), 0.4f};
                 p.arm[1] = {lerp(0.14f, 2.5f, t), 0.4f};
                 p.mouth = t;
                 ground(p, 0.03f * std::sin(kPi * t));
                 return p;
             }
             float phase = float(k - 15) / 6;
             float amount = k < 15 ? ramp(float(k), 5, 14) * 0.8f + 0.2f : 1.0f;
             Pose p = panicAt(phase, amount);
             p.torso += 0.15f * amount;
             // Moves the drawing within its cell as the run gathers speed, up to 0.32 at full
             // stride.
             p.shift.x = 0.1f + 0.22f * amount;
             return p;
         }},
        {"run_back_rifle", [](const FrameInput& in) {
             int k = in.index;
             float phase = float(k - 15) / 6;
             // Starts at a fifth of the full stride and reaches all of it at frame 14.
             float amount = k < 15 ? ramp(float(k), 0, 14) * 0.8f + 0.2f : 1.0f;
             Pose p = rifleCarried(runAt(phase, amount));
             p.shift.x = 0.1f + 0.18f * amount;
             return p;
         }},
        {"run_shoot_back", [](const FrameInput& in) {
             Pose p = runAt(in.loop());
             // The negative angle points the arm, and with it the rifle, behind the runner; the
             // flash shows on every fourth frame.
             p.arm[1] = {-1.2f, 0.1f};
             p.item = "rifle";
             p.itemAngle = 0;
             p.flash = in.index % 4 == 0 ? 0.8f : 0;
             return p;
         }},
        {"jump_ground", jumpGround},
        {"talk", talk},
        {"talk_loop", talkLoop},
        {"talk_afraid_a", [](const FrameInput& in) { return talkAfraid(in, false); }},
        {"talk_afraid_b", [](const FrameInput& in) { return talkAfraid(in, true); }},
        {"talk_irritated_a", [](const FrameInput& in) { return talkIrritated(in, 0); }},
        {"talk_irritated_b", [](const FrameInput& in) { return talkIrritated(in, 1); }},
        {"talk_irritated_gun", [](const FrameInput& in) { return talkIrritated(in, 2); }},
        {"phone", phoneCall},
        {"shoot_pistol", shootPistolLoop},
        {"shoot_pistol_once", osmarkShoot},
        {"assassin_shoot", assassinShoot},
        {"shoot_rifle", shootRifleBurst},
        {"shoot_rifle_front", [](const FrameInput& in) {
             float recoil = in.index % 2 == 0 ? 1.0f : 0.0f;
             Pose p = frontRifle(frontStanding(), recoil);
             p.flash = in.index % 2 == 0 ? 0.8f : 0.0f;
             return p;
         }},
        {"stab", stab},
        {"sniper_wait", [](const FrameInput& in) { return sniperFront(in, false); }},
        {"sniper_fire", [](const FrameInput& in) { return sniperFront(in, true); }},
        {"die_back", [](const FrameInput& in) { return dieBack(in, 3, 12); }},
        {"die_back_fast", [](const FrameInput& in) { return dieBack(in, 2, float(std::max(4, in.count - 5))); }},
        {"die_back_slow", [](const FrameInput& in) { return dieBack(in, 4, float(std::max(6, in.count * 3 / 5))); }},
        {"die_knees", dieKnees},
        {"die_forward", [](const FrameInput& in) { return fallForwardAt(ramp(float(in.index), 1, float(in.count - 4))); }},
        {"die_front", [](const FrameInput& in) { return fallFrontView(in, 2); }},
        {"dance_a", [](const FrameInput& in) { return frontDance(in, false); }},
        {"dance_b", [](const FrameInput& in) { return frontDance(in, true); }},
        {"alert", alertLook},
        {"wave", wave},
        {"look_around", lookAround},
        {"bomber_explode", bomberExplode},
        {"alien", alien},
        {"trampoline_jump", [](const FrameInput& in) { return trampolineJump(in, 0); }},
        {"trampoline_flip", [](const FrameInput& in) { return trampolineJump(in, 1); }},
        {"trampoline_star", [](const FrameInput& in) { return trampolineJump(in, 2); }},
        {"trampoline_die", trampolineDie},
        {"parachute_hold", [](const FrameInput& in) { return parachuteHang(in, 0); }},
        {"parachute_land", [](const FrameInput& in) { return parachuteHang(in, 1); }},
        {"parachute_die", [](const FrameInput& in) { return parachuteHang(in, 2); }},
    };
    return poses;
}

}  // namespace

bool Poses::has(const std::string& name) { return table().count(name) > 0; }

Pose Poses::make(const std::string& name, const FrameInput& frame) {
    auto it = table().find(name);
    // An unknown name gives a plain standing figure and no error; use has() first where the
    // difference matters.
    if (it == table().end()) return standing();
    return it->second(frame);
}

std::vector<std::string> Poses::names() {
    std::vector<std::string> out;
    // The map is ordered by key, so the names come out sorted.
    for (const auto& [name, fn] : table()) out.push_back(name);
    return out;
}

}  // namespace qm::assetgen
