/*
 * Builds the path and file format for each kind of generated asset below the root folder. Pictures
 * go out through writePng; atlas JSON and WAV data go through writeBytes, whose result and error
 * text are passed straight back.
 */
#include "Output.h"

#include <algorithm>
#include <cmath>

#include "ImageFile.h"

namespace qm::assetgen {
namespace {

// Low byte first, as WAV requires, the reverse of the PNG writer's order.
void put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
}

void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

}  // namespace

int Output::textureSize(const nlohmann::json& entry) { return entry.value("size", 1024); }

bool Output::texture(const std::string& stem, const nlohmann::json& entry, const Canvas& canvas,
                     std::string* error) const {
    std::string file = stem + "_" + std::to_string(textureSize(entry)) + ".png";
    return writePng(root_ / "images" / file, canvas, error);
}

bool Output::image(const std::string& fileName, const Canvas& canvas, std::string* error) const {
    return writePng(root_ / "images" / fileName, canvas, error);
}

bool Output::atlas(const std::string& stem, const Atlas& atlas, std::string* error) const {
    return writeBytes(root_ / "atlases" / (stem + ".json"), atlas.toJson().dump() + "\n", error);
}

bool Output::sound(const std::string& stem, const std::vector<float>& samples, int rate, std::string* error) const {
    std::string data;
    data.reserve(samples.size() * 2);
    // Clamping first keeps loud samples from wrapping round in 16 bits; 0.5 becomes 16000 and the
    // peak stays at 32000, below the limit of 32767.
    for (float v : samples) put16(data, uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000.0f))));
    std::string wav = "RIFF";
    // Counts everything after this field: 36 header bytes plus the samples, so 100 samples give
    // 236.
    put32(wav, uint32_t(36 + data.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, uint32_t(rate));
    // Bytes per second, at two bytes a sample: a rate of 22050 gives 44100.
    put32(wav, uint32_t(rate * 2));
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, uint32_t(data.size()));
    wav += data;
    return writeBytes(root_ / "sounds" / (stem + ".wav"), wav, error);
}

}  // namespace qm::assetgen
