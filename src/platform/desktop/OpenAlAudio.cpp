#include "platform/desktop/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "core/Log.h"
#include "platform/SoundFile.h"
#include "platform/headless/SilentAudio.h"

namespace qm {

struct OpenAlAudio::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;

    struct Voice {
        ALuint source = 0;
        SoundHandle handle = 0;  // the effect it plays or last played
    };
    std::vector<Voice> voices;
    std::map<std::string, ALuint> effectBuffers;  // decoded effect files by path
    SoundHandle lastHandle = 0;

    ALuint music = 0;
    ALuint musicBuffer = 0;

    ~Impl() {
        alcMakeContextCurrent(context);
        for (const Voice& v : voices) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        if (music) {
            alSourceStop(music);
            alDeleteSources(1, &music);
        }
        if (musicBuffer) alDeleteBuffers(1, &musicBuffer);
        for (const auto& [path, buffer] : effectBuffers) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    static bool isPlaying(ALuint source) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    // A buffer of the whole file; 0 (logged) when it cannot be decoded or loaded.
    static ALuint load(const std::string& path) {
        std::string error;
        auto pcm = SoundFile::decode(path, &error);
        if (!pcm) {
            QM_LOG_WARN("sound %s cannot be played: %s", path.c_str(), error.c_str());
            return 0;
        }
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        ALenum format = pcm->info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, pcm->samples.data(), ALsizei(pcm->samples.size() * sizeof(int16_t)),
                     pcm->info.sampleRate);
        if (ALenum err = alGetError(); err != AL_NO_ERROR) {
            QM_LOG_ERROR("sound %s cannot be loaded: OpenAL error 0x%x", path.c_str(), unsigned(err));
            if (alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
            return 0;
        }
        return buffer;
    }

    ALuint effectBuffer(const std::string& path) {
        if (auto it = effectBuffers.find(path); it != effectBuffers.end()) return it->second;
        ALuint buffer = load(path);
        // Failures are not kept: the file may appear later.
        if (buffer) effectBuffers[path] = buffer;
        return buffer;
    }

    // A free source: a finished one, or a new one while the pool is not full.
    Voice* freeVoice() {
        for (Voice& v : voices)
            if (!isPlaying(v.source)) return &v;
        if (voices.size() >= kMaxVoices) return nullptr;
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        voices.push_back({source, 0});
        return &voices.back();
    }

    const Voice* voiceOf(SoundHandle handle) const {
        if (handle == 0) return nullptr;
        for (const Voice& v : voices)
            if (v.handle == handle) return &v;
        return nullptr;
    }
};

OpenAlAudio::OpenAlAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlAudio::~OpenAlAudio() = default;

namespace {

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card OpenAL Soft and the ALSA library it tries each print a
// dozen lines of their own on standard error; the game says it in one line.
// The ALSA library is reached by name so that the game does not link it (it is
// the one OpenAL loads; kept out of the global scope the graphics driver searches).
void quietSoundLibraries() {
    static const bool done = [] {
        setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
        if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
            using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
            using SetHandler = int (*)(Handler);
            if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsaMessage);
        }
        return true;
    }();
    (void)done;
}

}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::open(const std::string& deviceName, std::string* error) {
    quietSoundLibraries();
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!impl->device) {
        if (error) *error = deviceName.empty() ? "no default sound device" : "no sound device \"" + deviceName + "\"";
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        if (error) *error = "no OpenAL context on the sound device";
        return nullptr;
    }
    const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    impl->deviceName = name ? name : "sound device";
    alGetError();
    alGenSources(1, &impl->music);
    if (alGetError() != AL_NO_ERROR) {
        impl->music = 0;
        if (error) *error = "no OpenAL source for the background track";
        return nullptr;
    }
    alSourcei(impl->music, AL_SOURCE_RELATIVE, AL_TRUE);
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(impl)));
}

std::shared_ptr<Audio> OpenAlAudio::openOrSilent(const std::string& deviceName) {
    std::string error;
    if (auto audio = open(deviceName, &error)) {
        QM_LOG_INFO("sound: %s", audio->name().c_str());
        return audio;
    }
    QM_LOG_WARN("sound: %s; playing silently", error.c_str());
    return std::make_shared<SilentAudio>();
}

std::future<std::shared_ptr<Audio>> OpenAlAudio::openOrSilentAside(const std::string& deviceName) {
    quietSoundLibraries();  // setenv: not beside another thread's reads of the environment
    return std::async(std::launch::async, [deviceName] { return openOrSilent(deviceName); });
}

std::optional<SoundHandle> OpenAlAudio::playEffect(const std::string& path, float volume, float pitch, float pan,
                                                   bool loop) {
    ALuint buffer = impl_->effectBuffer(path);
    if (!buffer) return std::nullopt;
    Impl::Voice* voice = impl_->freeVoice();
    if (!voice) {
        QM_LOG_WARN("sound %s not played: %zu effects already sounding", path.c_str(), kMaxVoices);
        return std::nullopt;
    }
    ALuint s = voice->source;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, ALint(buffer));
    alSourcef(s, AL_GAIN, std::max(volume, 0.0f));
    alSourcef(s, AL_MAX_GAIN, std::max(volume, 1.0f));
    alSourcef(s, AL_PITCH, pitch > 0 ? pitch : 1.0f);
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Pan as a position on a half circle in front of the listener (mono files;
    // stereo files keep their own channels).
    float x = std::clamp(pan, -1.0f, 1.0f);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
    alSourcePlay(s);
    voice->handle = ++impl_->lastHandle;
    return voice->handle;
}

void OpenAlAudio::stopEffect(SoundHandle handle) {
    if (const Impl::Voice* v = impl_->voiceOf(handle)) alSourceStop(v->source);
}

bool OpenAlAudio::isEffectPlaying(SoundHandle handle) const {
    const Impl::Voice* v = impl_->voiceOf(handle);
    return v && Impl::isPlaying(v->source);
}

bool OpenAlAudio::playBackground(const std::string& path, bool loop) {
    ALuint buffer = Impl::load(path);
    if (!buffer) return false;
    stopBackground();
    impl_->musicBuffer = buffer;
    alSourcei(impl_->music, AL_BUFFER, ALint(buffer));
    alSourcei(impl_->music, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(impl_->music);
    return true;
}

void OpenAlAudio::setBackgroundVolume(float volume) {
    volume = std::max(volume, 0.0f);
    // A source is held to at most 1 unless its ceiling is raised.
    alSourcef(impl_->music, AL_MAX_GAIN, std::max(volume, 1.0f));
    alSourcef(impl_->music, AL_GAIN, volume);
}

bool OpenAlAudio::isBackgroundPlaying() const { return Impl::isPlaying(impl_->music); }

void OpenAlAudio::stopBackground() {
    alSourceStop(impl_->music);
    alSourcei(impl_->music, AL_BUFFER, 0);
    if (impl_->musicBuffer) {
        alDeleteBuffers(1, &impl_->musicBuffer);
        impl_->musicBuffer = 0;
    }
}

std::string OpenAlAudio::name() const { return "OpenAL Soft on " + impl_->deviceName; }

}  // namespace qm
