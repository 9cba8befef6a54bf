// SoundBank: the game's sounds, one clip per cue, read from the pack's sounds/<name>.wav. A
// clip that is missing or unreadable stays empty and its cue is silent, with one reason for
// the log.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sound_clip.h"
#include "audio/sound_cue.h"

class SoundBank {
  public:
    // Gives a file's bytes by its name in the pack; false when there is none.
    using Reader = std::function<bool(const std::string& name, std::string& bytes)>;

    // Reads every cue's clip (mono, or stereo folded to mono). Returns the reasons of the clips
    // that could not be read, one line each.
    std::vector<std::string> Load(const Reader& read);

    const SoundClip& Clip(SoundCue cue) const { return clips_[static_cast<std::size_t>(cue)]; }
    SoundClip& Clip(SoundCue cue) { return clips_[static_cast<std::size_t>(cue)]; }

  private:
    std::array<SoundClip, kSoundCueCount> clips_;
};
