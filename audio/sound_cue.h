// SoundCue: each sound the game makes, by what it tells the player; its file in the pack is
// sounds/<name>.wav.
#pragma once

enum class SoundCue {
    Bred,
    Hatched,
    NewPopulation,
    Died,
    Deleted,
    LineUp,
    RaceStart,
    Winner,
    Record,
    RaceStopped,
    StoneHit,
    Notice,
    PanelOpen,
    PanelClose,
    Ambience,
};

inline constexpr int kSoundCueCount = static_cast<int>(SoundCue::Ambience) + 1;

// The cue's name: its file's name without ".wav", and its name in the dump.
const char* SoundCueName(SoundCue cue);
