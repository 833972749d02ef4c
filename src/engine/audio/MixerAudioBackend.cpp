#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace velmora {

namespace {
constexpr int kChannels = 32;  // grows when a busy scene needs more
constexpr int kMaxChannels = 256;

int MixerVolume(float gain) { return static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

void LimitOutput(void* limiter, Uint8* stream, int bytes) {
  auto* l = static_cast<Limiter*>(limiter);
  l->Process(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / (sizeof(int16_t) * 2));
}
}  // namespace

float MixerAudioBackend::ChannelGain(std::string_view clipName, float volume) {
  const float bus = clipName.starts_with("Music/") ? MUSIC_LEVEL : 1.0f;
  return std::clamp(volume, 0.0f, 1.0f) * bus * HEADROOM;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
    if (error) *error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
  backend->channelOwner_.assign(kChannels, 0);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The limiter reads signed 16-bit stereo, what was asked for; a device that gave another
  // format plays unlimited rather than garbled.
  if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_S16SYS && channels == 2) {
    backend->limiter_ = std::make_unique<Limiter>(rate, channels);
    Mix_SetPostMix(LimitOutput, backend->limiter_.get());
  }
  return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
  if (auto it = chunks_.find(&clip); it != chunks_.end()) return it->second;
  // SDL converts the file to the device's rate and format once; a failure is kept too, so a
  // broken file is not read again on every play.
  Mix_Chunk* chunk = Mix_LoadWAV(clip.file.string().c_str());
  chunks_[&clip] = chunk;
  return chunk;
}

int MixerAudioBackend::ChannelOf(Handle voice) const {
  auto it = channels_.find(voice);
  if (it == channels_.end()) return -1;
  int ch = it->second;
  // A channel whose sound ended may since carry another voice.
  if (channelOwner_[static_cast<size_t>(ch)] != voice || !Mix_Playing(ch)) return -1;
  return ch;
}

AudioBackend::Handle MixerAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return 0;
  int ch = Mix_GroupAvailable(-1);
  if (ch < 0 && static_cast<int>(channelOwner_.size()) < kMaxChannels) {
    int more = static_cast<int>(channelOwner_.size()) * 2;
    Mix_AllocateChannels(more);
    channelOwner_.resize(static_cast<size_t>(more), 0);
    ch = Mix_GroupAvailable(-1);
  }
  if (ch < 0) return 0;
  // Level first, so the first buffer of the sound is already at its volume.
  Mix_Volume(ch, MixerVolume(ChannelGain(clip.name, volume)));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return 0;
  Handle voice = next_++;
  channelOwner_[static_cast<size_t>(ch)] = voice;
  channels_[voice] = ch;
  voiceClip_[voice] = clip.name;
  return voice;
}

void MixerAudioBackend::SetVolume(Handle voice, float volume) {
  int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, MixerVolume(ChannelGain(voiceClip_[voice], volume)));
}

void MixerAudioBackend::Stop(Handle voice) {
  int ch = ChannelOf(voice);
  if (ch >= 0) Mix_HaltChannel(ch);
  channels_.erase(voice);
  voiceClip_.erase(voice);
}

}  // namespace velmora
