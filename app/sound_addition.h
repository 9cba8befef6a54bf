// SoundAddition: the game's sound in the running game: the director hearing the game's events,
// our mixer behind the engine's audio function, the sound bank from the pack, the player's
// sound settings (read at start, kept on every change), and the keys M (mute), Shift+M
// (ambience), [ and ] (volume).
#pragma once

#include <string>

#include "app/addition.h"
#include "audio/audio_mixer.h"
#include "audio/sound_bank.h"
#include "audio/sound_director.h"
#include "stable/player_settings.h"

class SoundAddition : public Addition {
  public:
    SoundAddition();
    ~SoundAddition() override;

    void Start(GameHub& hub) override;
    void Stop() override;
    void BeforeFrame() override;
    void Dump(JsonBuilder& json) override;

  private:
    static void MixFrame(float* stereo, int frames);
    void Mix(float* stereo, int frames);
    // Keeps the settings and tells the player.
    void Changed(const std::string& notice);

    GameHub* hub_ = nullptr;
    SoundDirector director_;
    AudioMixer mixer_;
    SoundBank bank_;
    PlayerSettings settings_;
    std::string settingsPath_;
    // False when a bad settings file could not be set aside: it is never written over.
    bool mayWrite_ = true;
};
