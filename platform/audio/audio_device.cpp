/*
 * Ties an SDL playback device to a mixer: opening builds the mixer, hands its address to the
 * callback and starts playback, after which SDL calls pull_block whenever it needs sound. Both
 * open calls close first, so earlier streams vanish with their mixer. A failed open_default leaves
 * nothing open.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>

namespace vyr::platform {
namespace {

void pull_block(void* user, Uint8* stream, int len) {
  auto* mixer = static_cast<AudioMixer*>(user);
  const int frame_bytes = 2 * mixer->out_channels();
  // len counts bytes: 4096 bytes of 16-bit stereo, at 4 bytes a frame, make 1024 frames.
  mixer->mix(reinterpret_cast<std::int16_t*>(stream), len / frame_bytes);
}

}  // namespace

AudioDevice::~AudioDevice() {
  close();
  quit_subsystem();
}

bool AudioDevice::init_subsystem() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  initialised_ = true;
  return true;
}

bool AudioDevice::subsystem_initialised() const { return initialised_ && SDL_WasInit(SDL_INIT_AUDIO) != 0; }

void AudioDevice::quit_subsystem() {
  if (!initialised_) return;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  initialised_ = false;
}

bool AudioDevice::open_default() {
  close();
  // SDL2 needs a format to ask for: 16-bit stereo at 44.1 kHz, which SDL
  // itself converts to whatever the hardware runs at.
  auto mixer = std::make_unique<AudioMixer>(44100, 2);
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = pull_block;
  want.userdata = mixer.get();
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    error_ = SDL_GetError();
    return false;
  }
  // Moving the pointer leaves the mixer at the address already in userdata. The device opens
  // paused, so no callback runs before the unpause below.
  mixer_ = std::move(mixer);
  device_ = dev;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::open_offline(int rate, int channels) {
  close();
  mixer_ = std::make_unique<AudioMixer>(rate, channels);
}

void AudioDevice::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  mixer_.reset();
}

}  // namespace vyr::platform
