#pragma once
// The audio engine's switches and volumes from the settings store.
namespace vyr::game {

class AudioEngine;
class Settings;

// "SP_SOUND" (default 1) is the sound switch; the effects and music volumes
// are the stored mixer values (0..255) over 255, with their mutes.
void apply_audio_settings(AudioEngine& engine, Settings& settings);

}  // namespace vyr::game
