// SoundAddition: the game's sound in the running game: the director hearing the game's events,
// our mixer behind the engine's audio function, the sound bank from the pack, the player's
// sound settings (read at start, kept on every change), and the keys M (mute), Shift+M
// (ambience), [ and ] (volume).
#pragma once

#include <memory>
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

    void Start() override;
    void Stop() override;
    void BeforeFrame() override;
    void Dump(JsonBuilder& json) override;

    // Where the game's events go to be heard.
    GameEventListener& Listener() { return director_; }

  private:
    static void MixFrame(float* stereo, int frames);
    void Mix(float* stereo, int frames);
    // Keeps the settings and tells the player.
    void Changed(const std::string& notice);

    SoundDirector director_;
    AudioMixer mixer_;
    SoundBank bank_;
    PlayerSettings settings_;
    std::string settingsPath_;
    // False when a bad settings file could not be set aside: it is never written over.
    bool mayWrite_ = true;
};

// Turns what the running game shows (the stable's births and deaths, the race tracker, the
// notices and overlays) into the game's events for the listener, after every addition has had
// its turn in each hook.
std::unique_ptr<Addition> MakeSoundEventAdapter(GameEventListener& listener);
