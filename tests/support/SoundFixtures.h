#pragma once
#include <filesystem>

namespace qm::test {

// Writes a 16-bit PCM WAV of a sine tone (the same tone in every channel).
void writeToneWav(const std::filesystem::path& path, double seconds, int sampleRate = 22050, int channels = 1,
                  double frequency = 440, double amplitude = 0.5);

}  // namespace qm::test
