/*
 * Reads sound files through libsndfile, either the header alone or the whole sound as 16-bit
 * samples. Both ways go through one helper that opens and checks the file, and the handle is
 * closed when its holder leaves scope.
 */
#include "platform/SoundFile.h"

#include <sndfile.h>

namespace qm {
namespace {

// Owns the libsndfile handle, so each early return after a successful open, refusals included,
// still closes it.
struct Opened {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    ~Opened() {
        if (file) sf_close(file);
    }
};

bool open(const std::filesystem::path& path, Opened& opened, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "no such file";
        return false;
    }
    opened.file = sf_open(path.c_str(), SFM_READ, &opened.info);
    if (!opened.file) {
        // There is no handle to ask after a failed open; with null libsndfile tells why the last
        // open failed.
        if (error) *error = sf_strerror(nullptr);
        return false;
    }
    if (opened.info.channels < 1 || opened.info.samplerate < 1 || opened.info.frames < 0) {
        if (error) *error = "no sound in the file";
        return false;
    }
    return true;
}

SoundFile::Info infoOf(const SF_INFO& info) { return {int64_t(info.frames), info.samplerate, info.channels}; }

}  // namespace

std::optional<SoundFile::Info> SoundFile::probe(const std::filesystem::path& path, std::string* error) {
    Opened opened;
    if (!open(path, opened, error)) return std::nullopt;
    return infoOf(opened.info);
}

std::optional<SoundFile::Pcm> SoundFile::decode(const std::filesystem::path& path, std::string* error) {
    Opened opened;
    if (!open(path, opened, error)) return std::nullopt;
    Pcm pcm;
    pcm.info = infoOf(opened.info);
    if (pcm.info.channels > 2) {
        if (error) *error = std::to_string(pcm.info.channels) + " channels (one or two are played)";
        return std::nullopt;
    }
    // Checked before the buffer is sized, which bounds it to 57,600,000 samples or 115,200,000
    // bytes. The limit counts samples, so mono at 48 kHz may last twenty minutes.
    if (pcm.info.frames * pcm.info.channels > kMaxSamples) {
        if (error) *error = "too long to decode whole";
        return std::nullopt;
    }
    // Float data (OGG Vorbis, float WAV) spans -1..1: scale it onto 16 bits.
    sf_command(opened.file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    pcm.samples.resize(size_t(pcm.info.frames * pcm.info.channels));
    sf_count_t read = sf_readf_short(opened.file, pcm.samples.data(), pcm.info.frames);
    if (read < 0) read = 0;
    // A truncated file keeps what could be read.
    pcm.info.frames = read;
    // The count read is in frames: 250 stereo frames leave 500 samples, and the unread tail of
    // zeros is cut off.
    pcm.samples.resize(size_t(read * pcm.info.channels));
    if (read == 0) {
        if (error) *error = "no samples could be read";
        return std::nullopt;
    }
    return pcm;
}

}  // namespace qm
