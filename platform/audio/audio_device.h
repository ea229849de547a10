#pragma once
// The default playback device with its stream mixer. SDL2 opens the device
// and its callback pulls every block from the mixer; the engine above sees
// SDL3's shape: initialise the subsystem, open the default device, then
// create, bind and feed streams. open_offline gives the same mixer without
// any device, for tests and tools that call mix() themselves.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/mixer.h"

namespace vyr::platform {

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // SDL_InitSubSystem(SDL_INIT_AUDIO); false with the reason in last_error().
  bool init_subsystem();
  bool subsystem_initialised() const;  // SDL_WasInit
  void quit_subsystem();               // SDL_QuitSubSystem, when initialised
  // SDL_OpenAudioDevice(default playback, no format): 16-bit stereo at the
  // device's preferred rate, started at once. False with the reason kept.
  bool open_default();
  // A mixer without a device; mix() is driven by the caller.
  void open_offline(int rate, int channels);
  // SDL_CloseAudioDevice: stops the callback, then drops the mixer.
  void close();

  bool is_open() const { return mixer_ != nullptr; }
  std::uint32_t id() const { return device_; }
  AudioMixer* mixer() { return mixer_.get(); }
  const AudioMixer* mixer() const { return mixer_.get(); }
  const std::string& last_error() const { return error_; }

 private:
  std::uint32_t device_ = 0;
  bool initialised_ = false;
  std::unique_ptr<AudioMixer> mixer_;
  std::string error_;
};

}  // namespace vyr::platform
