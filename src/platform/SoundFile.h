#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// A sound file read through libsndfile (WAV, OGG and the other formats it knows).
class SoundFile {
public:
    struct Info {
        int64_t frames = 0;
        int sampleRate = 0;
        int channels = 0;
        double duration() const { return sampleRate > 0 ? double(frames) / sampleRate : 0; }
    };
    // Interleaved 16-bit samples, one or two channels.
    struct Pcm {
        Info info;
        std::vector<int16_t> samples;
    };

    // Longest sound decoded whole: ten minutes of stereo at 48 kHz.
    static constexpr int64_t kMaxSamples = int64_t(48000) * 2 * 600;

    // The header only; nothing and the reason for a missing or unreadable file.
    static std::optional<Info> probe(const std::filesystem::path& path, std::string* error = nullptr);
    // The whole file; files of more than two channels or over kMaxSamples are refused.
    static std::optional<Pcm> decode(const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace qm
