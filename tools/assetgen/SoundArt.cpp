/*
 * Synthesises sounds from JSON entries: make hands the name and entry to synthesise, which picks a
 * recipe by the entry's kind and returns float samples at 22050 a second. The recipes layer small
 * generators (filtered noise, tones, thumps, clicks) with mix, which adds into a buffer whose
 * length was fixed beforehand. Recipes share one Dice by reference, seeded from the name's hash,
 * so a layer that draws more or fewer numbers changes the random layers after it. Music follows
 * its own path, from a mood through a Song to a wrapped loop. An empty buffer means failure;
 * otherwise make levels and fades one-shot sounds, leaves loops as they are and passes the samples
 * to Output.
 */
#include "SoundArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Canvas.h"

namespace qm::assetgen {
namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.2831853f;

using Buffer = std::vector<float>;

// Negative lengths clamp to zero, because a negative float must not be converted to size_t.
// Fractions of a sample are dropped: 0.03 s is 661.5 samples and gives 661.
Buffer silence(float seconds) { return Buffer(size_t(std::max(0.0f, seconds) * kRate), 0.0f); }
int at(float seconds) { return int(seconds * kRate); }

// A second-order band-pass (or low-pass) filter, as in the usual audio cookbook.
struct Biquad {
    // The defaults pass the input through unchanged. The coefficients are stored already divided
    // by a0, while x1, x2, y1 and y2 hold the last two inputs and outputs, so a filter belongs to
    // one signal and a copy carries its history along.
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad bandPass(float freq, float q) {
        Biquad f;
        // w is the angle the centre frequency turns through per sample, so freq has to stay below
        // half the rate, 11025 Hz. A larger q makes alpha smaller and the band narrower; the gain
        // at the centre stays 1.
        float w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        f.b0 = alpha / a0;
        f.b1 = 0;
        f.b2 = -alpha / a0;
        f.a1 = -2 * std::cos(w) / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }
    static Biquad lowPass(float freq, float q = 0.707f) {
        Biquad f;
        // A steady input passes at gain 1, since the b terms and the feedback terms both sum to 2
        // * (1 - cw) / a0. The default q of 0.707 gives a flat response with no bump at the
        // cutoff.
        float w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q), cw = std::cos(w), a0 = 1 + alpha;
        f.b0 = (1 - cw) / 2 / a0;
        f.b1 = (1 - cw) / a0;
        f.b2 = (1 - cw) / 2 / a0;
        f.a1 = -2 * cw / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }
    static Biquad highPass(float freq, float q = 0.707f) {
        Biquad f;
        float w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q), cw = std::cos(w), a0 = 1 + alpha;
        f.b0 = (1 + cw) / 2 / a0;
        // The negative middle term equals the other two together, so a constant input cancels to
        // zero.
        f.b1 = -(1 + cw) / a0;
        f.b2 = (1 + cw) / 2 / a0;
        f.a1 = -2 * cw / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }
    // Must be called once per sample, in order. The older values shift before the newer ones are
    // overwritten; swapping those lines would lose the second step of history.
    float operator()(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Note 69 is 440 Hz and 12 semitones double it, so 81 gives 880 and 57 gives 220. Fractional notes
// work too.
float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12); }

// Adds what into into and never lengthens it. Without wrap, samples past the end are dropped; with
// wrap they carry on from the start, which is how a loop keeps the ringing of its last notes.
// Wrapping takes the remainder by the size of into, so into must not be empty then.
void mix(Buffer& into, const Buffer& what, int offset, float gain = 1, bool wrap = false) {
    for (size_t i = 0; i < what.size(); ++i) {
        long j = long(offset) + long(i);
        if (wrap) j %= long(into.size());
        // The remainder of a negative index is still negative, so samples before the start are
        // skipped even when wrapping.
        if (j < 0 || j >= long(into.size())) continue;
        into[size_t(j)] += what[i] * gain;
    }
}

void normalise(Buffer& b, float peak = 0.9f) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    // A silent buffer has no peak to scale by; the test avoids dividing by zero.
    if (m > 0)
        for (float& v : b) v *= peak / m;
}

// Fades the very ends so nothing clicks.
void edges(Buffer& b, float seconds = 0.004f) {
    // Half the length is the limit, so the two fades cannot overlap in a very short sound. The
    // default is 88 samples at each end, and the first and last samples become exactly zero.
    size_t n = std::min(b.size() / 2, size_t(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        float k = float(i) / float(n);
        b[i] *= k;
        b[b.size() - 1 - i] *= k;
    }
}

// The filter is taken by value, so each burst runs on its own copy. One number is drawn per
// sample, so changing the length also shifts every later draw from the same dice.
Buffer noiseBurst(Dice& d, float seconds, float decay, Biquad filter) {
    Buffer b = silence(seconds);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / kRate;
        // Decay is a rate per second: 60 over 0.08 s falls to about 0.8 percent, while 0 holds the
        // level steady.
        b[i] = filter(d.uniform(-1, 1)) * std::exp(-t * decay);
    }
    return b;
}

// Shape 0 is a sine, 1 a square wave and any other value a sawtooth; the last two are scaled down
// to 0.5 and 0.6. Attack is the length of the linear rise in seconds, and vibrato a fraction of
// the frequency: 0.04 on 880 Hz swings about 35 Hz either way.
Buffer tone(float freq, float seconds, float decay, float attack = 0.005f, int shape = 0, float vibrato = 0) {
    Buffer b = silence(seconds);
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / kRate;
        float f = freq * (1 + vibrato * std::sin(kTwoPi * 5.5f * t));
        // Phase counts cycles and is summed step by step, because the frequency changes under
        // vibrato; computing it as frequency times time would distort the pitch.
        phase += f / kRate;
        float p = phase - std::floor(phase);
        float s = shape == 0 ? std::sin(kTwoPi * p) : shape == 1 ? (p < 0.5f ? 1.0f : -1.0f) * 0.5f : (2 * p - 1) * 0.6f;
        float env = std::min(1.0f, t / attack) * std::exp(-t * decay);
        b[i] = s * env;
    }
    return b;
}

// A thump: a falling sine, for kicks and the body of shots.
Buffer thump(float from, float to, float seconds, float decay) {
    Buffer b = silence(seconds);
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / kRate;
        // Nearly all of the fall happens early: from 160 to 55 Hz the pitch is already near 60 Hz
        // after 0.1 s.
        float f = to + (from - to) * std::exp(-t * 30);
        phase += f / kRate;
        b[i] = std::sin(kTwoPi * phase) * std::exp(-t * decay);
    }
    return b;
}

// Four layers: a bright crack, a duller blast, a low thump and a quiet tail that enters 0.03 s
// late. Brightness scales the cutoffs of the first two only. The tail ends 0.17 s before the
// buffer does, so it is not cut off.
Buffer gunshot(Dice& d, float crack, float body, float tail, float brightness) {
    Buffer out = silence(0.2f + tail);
    mix(out, noiseBurst(d, 0.08f, 60, Biquad::highPass(1200 * brightness)), 0, crack);
    mix(out, noiseBurst(d, 0.3f, 14, Biquad::lowPass(900 * brightness)), 0, 0.8f);
    mix(out, thump(160, 55, 0.35f, 12), 0, body);
    mix(out, noiseBurst(d, tail, 4.5f, Biquad::lowPass(500)), at(0.03f), 0.35f);
    return out;
}

// Pitch scales both the noise band and the short tone, so callers get different clicks from one
// recipe, as reload does with 0.7 to 1.3.
Buffer click(Dice& d, float pitch) {
    Buffer out = silence(0.06f);
    mix(out, noiseBurst(d, 0.02f, 300, Biquad::bandPass(3200 * pitch, 3)), 0, 1.0f);
    mix(out, tone(1800 * pitch, 0.05f, 90), 0, 0.4f);
    return out;
}

Buffer reload(Dice& d) {
    Buffer out = silence(0.9f);
    mix(out, click(d, 0.8f), at(0.02f), 1.0f);
    mix(out, noiseBurst(d, 0.18f, 12, Biquad::bandPass(2500, 1.5f)), at(0.08f), 0.35f);
    mix(out, click(d, 1.1f), at(0.3f), 1.0f);
    mix(out, click(d, 0.7f), at(0.55f), 1.2f);
    mix(out, noiseBurst(d, 0.12f, 20, Biquad::bandPass(1800, 1.5f)), at(0.58f), 0.3f);
    mix(out, click(d, 1.3f), at(0.72f), 0.9f);
    return out;
}

// Notes start step seconds apart and may overlap, each with a softer, faster-fading octave above.
// Five notes at step 0.11 and length 0.7 fill 1.25 s, the last running from 0.44 to 1.14. An empty
// list still gives length seconds of silence, not an empty buffer.
Buffer notes(const std::vector<float>& midi, float step, float length, int shape, float decay) {
    Buffer out = silence(step * float(midi.size()) + length);
    for (size_t i = 0; i < midi.size(); ++i) {
        Buffer n = tone(midiToHz(midi[i]), length, decay, 0.005f, shape);
        Buffer h = tone(midiToHz(midi[i]) * 2, length, decay * 1.5f);
        mix(out, n, at(step * float(i)), 0.7f);
        mix(out, h, at(step * float(i)), 0.2f);
    }
    return out;
}

Buffer bell(float freq, float seconds) {
    Buffer out = silence(seconds);
    // The ratios are mostly not whole multiples, which gives the metallic colour. Both arrays must
    // keep seven entries to match the loop, and higher partials fade faster, with decay rising
    // from 1.2 to 6.
    const float partials[] = {0.5f, 1.0f, 1.19f, 1.56f, 2.0f, 2.74f, 3.0f};
    const float gains[] = {0.5f, 1.0f, 0.6f, 0.4f, 0.35f, 0.2f, 0.15f};
    for (int i = 0; i < 7; ++i) mix(out, tone(freq * partials[i], seconds, 1.2f + float(i) * 0.8f, 0.002f), 0, gains[i]);
    return out;
}

// Many voices talking at once, as a crowd does.
Buffer crowd(Dice& d, float seconds, const std::string& mood) {
    Buffer out = silence(seconds);
    int voices = mood == "murmur" ? 14 : 22;
    for (int v = 0; v < voices; ++v) {
        float base = d.uniform(140, 320);
        // One filter per voice, kept for the whole length, so its history stays continuous between
        // syllables.
        Biquad formant = Biquad::bandPass(d.uniform(500, 1400), 4);
        float phase = 0;
        float syll = d.uniform(3, 6);
        for (size_t i = 0; i < out.size(); ++i) {
            float t = float(i) / kRate;
            // The voice number serves as a phase offset in radians, here and in the envelope, so
            // the voices do not rise and fall together.
            float pitch = base * (1 + 0.15f * std::sin(kTwoPi * 0.7f * t + float(v)));
            if (mood == "panic") pitch *= 1.6f + 0.3f * std::sin(kTwoPi * 1.3f * t + float(v));
            phase += pitch / kRate;
            float buzz = (phase - std::floor(phase)) * 2 - 1;
            // The negative half of the sine is cut to zero and becomes the gap between syllables.
            // With syll at 4 the sine runs at 2 Hz: a quarter second of sound, then a quarter
            // second of silence.
            float env = std::pow(std::max(0.0f, std::sin(kTwoPi * syll * t * 0.5f + float(v))), 2.0f);
            out[i] += formant(buzz + 0.3f * d.uniform(-1, 1)) * env * 0.3f;
        }
    }
    if (mood == "cheer") {
        mix(out, noiseBurst(d, seconds, 0.4f, Biquad::bandPass(2500, 0.8f)), 0, 0.6f);
        // The start stops 0.6 s before the end so the 0.5 s whistle fits; a cheer therefore needs
        // more than 0.8 s for this range to be in order.
        for (int k = 0; k < 3; ++k) mix(out, tone(d.uniform(1800, 2600), 0.5f, 3, 0.05f, 0, 0.03f), at(d.uniform(0.2f, seconds - 0.6f)), 0.25f);
        for (int k = 0; k < 40; ++k) mix(out, noiseBurst(d, 0.03f, 150, Biquad::bandPass(1500, 2)), at(d.uniform(0, seconds - 0.05f)), 0.5f);
    }
    return out;
}

// A voice saying a few syllables (Santa's "ho ho ho", a grumble).
Buffer voice(Dice& d, int words, float pitch) {
    Buffer out = silence(0.35f * float(words) + 0.3f);
    for (int w = 0; w < words; ++w) {
        Buffer s = silence(0.3f);
        // Fresh filters for each word, so nothing rings over from the one before. The two bands
        // imitate the resonances of a vowel.
        Biquad f1 = Biquad::bandPass(650 * pitch, 3), f2 = Biquad::bandPass(1100 * pitch, 4);
        float phase = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            float t = float(i) / kRate;
            phase += (110 * pitch) * (1 - 0.2f * t) / kRate;
            float buzz = (phase - std::floor(phase)) * 2 - 1;
            // Half a sine wave raises and lowers each word. Holding the argument at its end after
            // 0.28 s keeps the envelope near zero instead of letting it turn negative.
            float env = std::sin(std::min(1.0f, t / 0.28f) * 3.14159f);
            s[i] = (f1(buzz) + 0.5f * f2(buzz) + 0.05f * d.uniform(-1, 1)) * env;
        }
        mix(out, s, at(0.35f * float(w)));
    }
    return out;
}

Buffer explosion(Dice& d, float seconds) {
    Buffer out = silence(seconds);
    mix(out, thump(120, 35, seconds, 2.5f), 0, 1.0f);
    mix(out, noiseBurst(d, seconds, 2.2f, Biquad::lowPass(600)), 0, 1.2f);
    mix(out, noiseBurst(d, 0.4f, 12, Biquad::highPass(1500)), 0, 0.4f);
    // Crackles scattered between 0.1 s and 70 percent of the length, so up to 1.05 s in an
    // explosion of 1.5 s.
    for (int k = 0; k < 12; ++k) mix(out, noiseBurst(d, 0.05f, 80, Biquad::bandPass(d.uniform(800, 3000), 2)), at(d.uniform(0.1f, seconds * 0.7f)), 0.15f);
    return out;
}

// ---- Music -------------------------------------------------------------------

struct Song {
    float bpm = 100;
    int bars = 8;
    std::vector<int> scale;           // semitones from the root
    std::vector<std::vector<int>> chords;  // per bar, semitones from the root
    // A MIDI note; the scale and chords count from it, and chord offsets may be negative.
    int root = 57;
    bool fourOnFloor = false, swing = false, march = false, tremolo = false, arpeggio = false;
    int leadShape = 0;
    float leadGain = 0.35f;
};

Song songFor(const std::string& mood, float bpm, int bars) {
    Song s;
    s.bpm = bpm;
    s.bars = bars;
    // Natural minor is the starting point. A mood replaces only what it names, so suspense keeps
    // this scale, and an unlisted mood such as menu keeps everything.
    s.scale = {0, 2, 3, 5, 7, 8, 10};
    s.chords = {{0, 3, 7}, {-4, 0, 3}, {-7, -3, 0}, {-5, -2, 2}};
    if (mood == "disco") {
        s.scale = {0, 2, 4, 5, 7, 9, 11};
        s.chords = {{0, 4, 7, 11}, {-3, 0, 4, 7}, {5, 9, 12}, {7, 11, 14}};
        s.fourOnFloor = true;
        s.root = 52;
        s.leadShape = 2;
    } else if (mood == "suspense") {
        s.chords = {{0, 3, 6}, {-1, 2, 5}, {0, 3, 6}, {1, 4, 7}};
        s.tremolo = true;
        s.root = 50;
        s.leadGain = 0.25f;
    } else if (mood == "space") {
        s.scale = {0, 2, 4, 6, 7, 9, 11};
        s.chords = {{0, 4, 7, 11}, {2, 6, 9}, {-1, 2, 6}, {4, 7, 11}};
        s.root = 55;
        s.leadGain = 0.45f;
    } else if (mood == "lounge") {
        s.scale = {0, 2, 3, 5, 7, 9, 10};
        s.chords = {{2, 5, 9, 12}, {7, 11, 14, 17}, {0, 4, 7, 11}, {9, 12, 16, 19}};
        s.swing = true;
        s.root = 53;
    } else if (mood == "race") {
        s.scale = {0, 2, 3, 5, 7, 8, 10};
        s.chords = {{0, 7, 12}, {-2, 5, 10}, {-4, 3, 8}, {-5, 2, 7}};
        s.fourOnFloor = true;
        s.leadShape = 1;
        s.root = 52;
    } else if (mood == "jackpot") {
        s.scale = {0, 2, 4, 7, 9};
        s.chords = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}};
        s.arpeggio = true;
        s.root = 60;
        s.leadShape = 1;
    } else if (mood == "march") {
        s.scale = {0, 2, 4, 5, 7, 9, 11};
        s.chords = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}};
        s.march = true;
        s.leadShape = 1;
        s.root = 55;
    }
    return s;
}

// Builds a loop of four-beat bars: drums, bass, chords and melody per bar, then one echo over the
// whole. Every part goes in through put, which wraps, so notes that outlast the final bar sound at
// its beginning.
Buffer music(const std::string& name, const std::string& mood, float bpm, int bars) {
    Dice d(hashName(name));
    Song s = songFor(mood, bpm, bars);
    float beat = 60.0f / s.bpm;
    float length = beat * 4 * float(s.bars);
    Buffer out = silence(length);
    auto put = [&](const Buffer& b, float when, float gain) { mix(out, b, at(when), gain, true); };
    // The drums are rendered once and reused on every beat. Snare and hat draw from the dice
    // before the phrase does, so altering their lengths also changes the melody.
    Buffer kick = thump(140, 45, 0.3f, 14);
    Buffer snare = noiseBurst(d, 0.2f, 22, Biquad::bandPass(1800, 0.9f));
    Buffer hat = noiseBurst(d, 0.05f, 90, Biquad::highPass(6000));
    // The melody: a phrase of the scale repeated with a variation every other bar.
    std::vector<int> phrase;
    for (int i = 0; i < 8; ++i) phrase.push_back(d.range(0, int(s.scale.size()) - 1));
    for (int bar = 0; bar < s.bars; ++bar) {
        float t0 = beat * 4 * float(bar);
        const auto& chord = s.chords[size_t(bar) % s.chords.size()];
        for (int b = 0; b < 4; ++b) {
            float t = t0 + beat * float(b);
            if (s.fourOnFloor || b % 2 == 0) put(kick, t, 0.9f);
            if (b % 2 == 1) put(snare, t, s.march ? 0.35f : 0.5f);
            // Swing delays the second hat of each beat by 0.16 of a beat, about 0.1 s at 100 bpm;
            // the melody's off-beat notes get the same delay to stay together.
            for (int h = 0; h < 2; ++h) put(hat, t + beat * 0.5f * float(h) + (s.swing && h ? beat * 0.16f : 0), 0.18f);
            if (s.march && b == 3)
                for (int r = 0; r < 4; ++r) put(snare, t + beat * 0.125f * float(r), 0.2f);
            // Bass on the root of the chord, the fifth on the off-beat.
            float bassNote = float(s.root - 12 + chord[0]);
            put(tone(midiToHz(bassNote), beat * 0.9f, 5, 0.01f, 2), t, 0.45f);
            // Twelve semitones up is the octave of the bass note; only the four-on-the-floor moods
            // play it.
            if (s.fourOnFloor) put(tone(midiToHz(bassNote + 12), beat * 0.4f, 9, 0.01f, 2), t + beat * 0.5f, 0.3f);
        }
        // The chord, held (or trembling, or broken into an arpeggio).
        for (size_t k = 0; k < chord.size(); ++k) {
            float f = midiToHz(float(s.root + chord[k]));
            if (s.arpeggio) {
                for (int a = 0; a < 8; ++a)
                    put(tone(midiToHz(float(s.root + 12 + chord[size_t(a) % chord.size()])), beat * 0.5f, 8, 0.005f, 1),
                        t0 + beat * 0.5f * float(a), 0.12f);
                // One pass has already played all eight steps through the chord, so going on would
                // stack the same arpeggio once per chord note.
                break;
            }
            Buffer pad = tone(f, beat * 4, 0.6f, 0.08f, 0, 0.004f);
            if (s.tremolo)
                for (size_t i = 0; i < pad.size(); ++i) pad[i] *= 0.6f + 0.4f * std::sin(kTwoPi * 7 * float(i) / kRate);
            put(pad, t0, 0.12f);
        }
        for (int n = 0; n < 8; ++n) {
            // Bar 0 rests on steps 2 and 5, bar 1 on 1, 4 and 7, so the gaps move from bar to bar.
            if ((n + bar) % 3 == 2) continue;  // rests keep the tune breathing
            // Odd bars lift steps 0, 3 and 6 by two scale degrees. This can run past the scale: in
            // a seven-note scale degree 8 becomes octave 1, index 1, which is 14 semitones in the
            // default one.
            int degree = phrase[size_t(n)] + (bar % 2 ? (n % 3 == 0 ? 2 : 0) : 0);
            int octave = degree / int(s.scale.size());
            int semis = s.scale[size_t(degree) % s.scale.size()] + 12 * octave;
            float when = t0 + beat * 0.5f * float(n) + (s.swing && n % 2 ? beat * 0.16f : 0);
            put(tone(midiToHz(float(s.root + 12 + semis)), beat * 0.6f, 4, 0.01f, s.leadShape, mood == "space" ? 0.01f : 0.002f), when,
                s.leadGain);
        }
    }
    // A little room: a wrapped echo keeps the loop seamless.
    Buffer echo = out;
    // Mixing from a copy matters: reading out while adding to it would echo samples that already
    // hold an echo.
    mix(out, echo, at(beat * 0.75f), 0.25f, true);
    normalise(out, 0.8f);
    return out;
}

// Any mood other than the three tested gets the last, falling line.
Buffer sting(Dice& d, const std::string& mood) {
    if (mood == "success") return notes({67, 72, 76, 79, 84}, 0.11f, 0.7f, 1, 3);
    if (mood == "failure") return notes({67, 63, 60, 55}, 0.22f, 0.8f, 2, 2.5f);
    if (mood == "jackpot") {
        Buffer b = notes({72, 76, 79, 84, 79, 84, 88}, 0.08f, 0.5f, 1, 5);
        for (int k = 0; k < 10; ++k) mix(b, bell(d.uniform(1500, 2500), 0.4f), at(d.uniform(0, 0.6f)), 0.15f);
        return b;
    }
    return notes({64, 63, 62, 61}, 0.18f, 0.5f, 2, 4);
}

// Maps kind to a recipe, with defaults for settings the entry leaves out. An unknown kind, or a
// shot with an unknown gun, matches nothing further down and ends at the empty buffer.
Buffer synthesise(const std::string& name, const nlohmann::json& e) {
    Dice d(hashName(name));
    std::string kind = e.value("kind", std::string());
    if (kind == "shot") {
        std::string gun = e.value("gun", std::string("rifle"));
        if (gun == "rifle") return gunshot(d, 1.0f, 1.0f, 0.9f, 1.0f);
        if (gun == "revolver") {
            Buffer b = gunshot(d, 0.9f, 0.8f, 0.7f, 1.3f);
            mix(b, tone(2300, 0.3f, 14), 0, 0.08f);
            return b;
        }
        if (gun == "silenced") {
            Buffer b = silence(0.35f);
            mix(b, noiseBurst(d, 0.15f, 30, Biquad::bandPass(900, 1.2f)), 0, 1.0f);
            mix(b, thump(220, 90, 0.12f, 30), 0, 0.4f);
            mix(b, click(d, 0.9f), at(0.08f), 0.5f);
            return b;
        }
        if (gun == "burst") {
            Buffer b = silence(1.4f);
            // Seven shots 0.085 s apart, each 0.6 s long: the last starts at 0.51 s and ends at
            // 1.11, inside the 1.4 s buffer.
            for (int i = 0; i < 7; ++i) mix(b, gunshot(d, 0.8f, 0.7f, 0.4f, 1.1f), at(0.085f * float(i)), 0.8f);
            return b;
        }
        if (gun == "rocket") {
            Buffer b = silence(2.0f);
            Buffer whoosh = silence(0.7f);
            // A separate dice with a fixed seed, so the whoosh takes no draws from d and leaves
            // the shot and explosion unaffected.
            Dice n(7);
            for (size_t i = 0; i < whoosh.size(); ++i) {
                float t = float(i) / kRate;
                whoosh[i] = n.uniform(-1, 1) * std::sin(std::min(1.0f, t / 0.7f) * 3.14159f);
            }
            Biquad lp = Biquad::lowPass(1800);
            for (float& v : whoosh) v = lp(v);
            mix(b, gunshot(d, 0.7f, 1.3f, 0.6f, 0.8f), 0, 0.8f);
            mix(b, whoosh, at(0.05f), 0.8f);
            mix(b, explosion(d, 1.2f), at(0.7f), 0.9f);
            return b;
        }
    }
    if (kind == "reload") return reload(d);
    if (kind == "click") return click(d, e.value("pitch", 1.0f));
    if (kind == "alarm") {
        int beeps = e.value("beeps", 2);
        Buffer b = silence(0.22f * float(beeps) + 0.2f);
        // Even beeps are high and odd ones low, each 0.2 s long in a slot of 0.22 s.
        for (int i = 0; i < beeps; ++i) mix(b, tone(i % 2 ? 988.0f : 1319.0f, 0.2f, 10, 0.005f, 1), at(0.22f * float(i)), 0.6f);
        return b;
    }
    if (kind == "bell") return bell(880, 2.5f);
    if (kind == "glass") {
        Buffer b = silence(1.0f);
        mix(b, noiseBurst(d, 0.25f, 18, Biquad::highPass(3000)), 0, 0.9f);
        for (int i = 0; i < 14; ++i) mix(b, tone(d.uniform(2500, 6000), 0.2f, 25), at(d.uniform(0.02f, 0.6f)), 0.2f);
        mix(b, click(d, 0.6f), 0, 0.6f);
        return b;
    }
    if (kind == "money") {
        Buffer b = silence(1.0f);
        mix(b, click(d, 0.5f), 0, 0.8f);
        mix(b, bell(1568, 0.9f), at(0.08f), 0.6f);
        mix(b, bell(2093, 0.8f), at(0.16f), 0.5f);
        for (int i = 0; i < 8; ++i) mix(b, tone(d.uniform(3000, 5000), 0.12f, 30), at(0.05f + 0.04f * float(i)), 0.12f);
        return b;
    }
    if (kind == "chime") {
        std::vector<float> ns;
        for (const auto& n : e.value("notes", nlohmann::json::array({76, 83}))) ns.push_back(n.get<float>());
        return notes(ns, 0.09f, 0.6f, 0, 5);
    }
    if (kind == "sting") return sting(d, e.value("mood", std::string("success")));
    if (kind == "whine") {
        Buffer b = silence(0.9f);
        float phase = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            float t = float(i) / kRate;
            // The pitch climbs with the square of time, from 300 Hz to 4350 Hz at 0.9 s, where the
            // volume reaches zero.
            phase += (300 + 5000 * t * t) / kRate;
            b[i] = std::sin(kTwoPi * phase) * 0.4f * (1 - t / 0.9f);
        }
        mix(b, click(d, 0.6f), 0, 0.8f);
        return b;
    }
    if (kind == "switch") {
        Buffer b = silence(0.5f);
        mix(b, click(d, 0.5f), 0, 1.0f);
        mix(b, tone(120, 0.4f, 8, 0.001f, 2), 0, 0.25f);
        return b;
    }
    if (kind == "buzz") {
        Buffer b = silence(1.5f);
        Buffer hum = tone(120, 1.5f, 0.0f, 0.01f, 2);
        // A draw of 0.999 or more silences a single sample, which is heard as a crackle. The sine
        // moves the volume between 0.2 and 1 about seven times a second.
        for (size_t i = 0; i < hum.size(); ++i) hum[i] *= (d.uniform() < 0.999f ? 1.0f : 0.0f) * (0.6f + 0.4f * std::sin(float(i) * 0.002f));
        mix(b, hum, 0, 0.5f);
        return b;
    }
    if (kind == "explosion") return explosion(d, e.value("seconds", 1.5f));
    if (kind == "scream") {
        Buffer b = tone(880, 1.1f, 1.5f, 0.05f, 2, 0.04f);
        Biquad f = Biquad::bandPass(1500, 1.2f);
        // The noise is scaled by the unfiltered sample's size, so it fades along with the scream.
        for (float& v : b) v = f(v) * 2 + 0.05f * d.uniform(-1, 1) * std::fabs(v);
        return b;
    }
    if (kind == "voice") return voice(d, e.value("words", 3), e.value("pitch", 1.0f));
    if (kind == "radio") {
        // A voice through a walkie-talkie: narrow band, a click before and a hiss after.
        Buffer v = voice(d, e.value("words", 2), e.value("pitch", 1.0f));
        Biquad band = Biquad::bandPass(1400, 1.1f);
        for (float& s : v) s = band(s) * 2.5f;
        // The extra 0.35 s covers the 0.06 s lead-in and the 0.25 s hiss after the voice.
        Buffer b = silence(float(v.size()) / kRate + 0.35f);
        mix(b, click(d, 0.7f), 0, 0.8f);
        mix(b, v, at(0.06f));
        mix(b, noiseBurst(d, 0.25f, 10, Biquad::bandPass(3000, 0.7f)), at(0.06f + float(v.size()) / kRate), 0.25f);
        return b;
    }
    if (kind == "steps") {
        // Two footsteps on concrete, looping.
        Buffer b = silence(0.9f);
        // Steps at 0 and 0.45 s in a 0.9 s buffer keep the spacing even when the sound repeats.
        for (int i = 0; i < 2; ++i) {
            mix(b, thump(180, 70, 0.12f, 35), at(0.45f * float(i)), 0.6f);
            mix(b, noiseBurst(d, 0.08f, 40, Biquad::bandPass(1200, 1)), at(0.45f * float(i) + 0.01f), 0.5f);
        }
        return b;
    }
    if (kind == "crowd") return crowd(d, e.value("seconds", 5.0f), e.value("mood", std::string("murmur")));
    if (kind == "hum") {
        float seconds = e.value("seconds", 4.0f);
        Buffer b = silence(seconds);
        // Decay 0 holds the level to the end. With whole seconds each tone completes whole cycles,
        // 240 at 60 Hz in 4 s, so a repeat continues in phase.
        mix(b, tone(60, seconds, 0, 0.001f), 0, 0.5f);
        mix(b, tone(120, seconds, 0, 0.001f), 0, 0.3f);
        mix(b, tone(180, seconds, 0, 0.001f, 2), 0, 0.1f);
        return b;
    }
    if (kind == "tvnoise") {
        float seconds = e.value("seconds", 4.0f);
        Buffer b = crowd(d, seconds, "murmur");
        mix(b, noiseBurst(d, seconds, 0, Biquad::bandPass(3000, 0.5f)), 0, 0.15f);
        // Two bars at 100 bpm last 4.8 s, so at the default 4 s the end of the music is cut off.
        mix(b, music(name, "lounge", 100, 2), 0, 0.2f);
        return b;
    }
    if (kind == "fireworks") {
        float seconds = e.value("seconds", 8.0f);
        Buffer b = silence(seconds);
        for (int k = 0; k < 7; ++k) {
            float t = d.uniform(0, seconds - 1.5f);
            Buffer whistle = silence(0.6f);
            float phase = 0;
            for (size_t i = 0; i < whistle.size(); ++i) {
                float tt = float(i) / kRate;
                phase += (1800 - 900 * tt) / kRate;
                whistle[i] = std::sin(kTwoPi * phase) * 0.2f * (1 - tt / 0.6f);
            }
            mix(b, whistle, at(t), 1.0f, true);
            // A burst starting at the latest time ends 0.1 s past the buffer, so it wraps to the
            // start.
            mix(b, explosion(d, 1.0f), at(t + 0.6f), 0.7f, true);
            for (int c = 0; c < 12; ++c) mix(b, click(d, d.uniform(0.5f, 1.5f)), at(t + 0.7f + d.uniform(0, 0.6f)), 0.3f, true);
        }
        return b;
    }
    if (kind == "music") return music(name, e.value("mood", std::string("menu")), e.value("bpm", 100.0f), e.value("bars", 8));
    return {};
}

}  // namespace

// Returns false when nothing was synthesised, which includes sounds of zero length, and otherwise
// what Output returns. The error pointer may be null here.
bool SoundArt::make(const Output& out, const std::string& name, const nlohmann::json& entry, std::string* error) {
    Buffer b = synthesise(name, entry);
    if (b.empty()) {
        if (error) *error = "no synthesis for sound kind \"" + entry.value("kind", std::string()) + "\"";
        return false;
    }
    bool looped = entry.value("kind", std::string()) == "music" || entry.value("loop", false);
    // Loops skip both steps: fading the ends would leave a dip at each repeat. Music was already
    // levelled to 0.8, while other loops keep the levels their recipes gave them.
    if (!looped) {
        normalise(b, 0.85f);
        edges(b);
    }
    return out.sound(name, b, kRate, error);
}

}  // namespace qm::assetgen
