/*
 * Builds a whole WAV file in memory, a 44-byte header followed by 16-bit samples of a sine tone,
 * and writes it out in one go. Two helpers emit the numbers byte by byte, lowest byte first as the
 * format wants, whatever the byte order of the host.
 */
#include "support/SoundFixtures.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm::test {
namespace {

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
void put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}

}  // namespace

void writeToneWav(const std::filesystem::path& path, double seconds, int sampleRate, int channels, double frequency,
                  double amplitude) {
    // The cast drops a partial frame: 0.5 s at 22050 Hz gives 11025 frames, so 22050 data bytes in
    // mono.
    const uint32_t frames = uint32_t(seconds * sampleRate);
    const uint32_t dataBytes = frames * uint32_t(channels) * 2;
    std::string out = "RIFF";
    // The RIFF size leaves out its own eight leading bytes, hence 36 and not 44.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, uint16_t(channels));
    put32(out, uint32_t(sampleRate));
    put32(out, uint32_t(sampleRate * channels * 2));
    put16(out, uint16_t(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        double v = amplitude * std::sin(2 * M_PI * frequency * i / sampleRate);
        // An amplitude of 0.5 peaks near 16384; above 1 the sample would no longer fit 16 bits.
        auto sample = int16_t(std::lround(v * 32767));
        for (int c = 0; c < channels; ++c) put16(out, uint16_t(sample));
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), std::streamsize(out.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace qm::test
