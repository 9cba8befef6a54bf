// SoundDirector: what the game sounds like: it hears the game's events and, once per shown
// frame, starts the cue of each kind of event heard since the last, placed in stereo by the
// bug's x on the field, a bred child's chirp pitched by its size. Many events of one kind in
// a shown frame (at 2x to 8x, or a crowd born at once) give one sound; while the game is
// paused nothing starts; a stone's thuds are spaced out. It only listens: nothing of the game
// changes.
#pragma once

#include <array>
#include <cstdint>

#include "audio/sound_cue.h"
#include "stable/game_event.h"

class AudioMixer;
class SoundBank;

class SoundDirector : public GameEventListener {
  public:
    // A cue that was started.
    struct Heard {
        SoundCue cue = SoundCue::Notice;
        // The game frame of its first event, and the shown frame it started in.
        long long frame = 0;
        long long shownFrame = 0;
        // Events it stood for.
        int count = 0;
    };
    static constexpr int kRemembered = 8;

    // Events place their sound by x across a field this wide.
    explicit SoundDirector(float fieldWidth) : fieldWidth_(fieldWidth) { Forget(); }

    void OnGameEvent(const GameEvent& event) override;

    // Starts this shown frame's cues in the mixer, in the order they were first heard, and
    // forgets them; when `playing` is false (paused) they are dropped unheard.
    void Play(AudioMixer& mixer, const SoundBank& bank, long long shownFrame, bool playing);
    // A new game: nothing pending, nothing remembered.
    void Forget();

    // The last cues started, oldest first (at most kRemembered).
    int HeardCount() const { return heardCount_; }
    const Heard& HeardAt(int index) const;

    // The cue an event sounds, or false for none.
    static bool CueOf(const GameEvent& event, SoundCue& cue);
    // Each cue's level in the mix, linear (the files are all levelled alike; soft cues are
    // played lower).
    static float LevelOf(SoundCue cue);
    // Shown frames that must pass before a cue starts again; events of it heard sooner are
    // let go. A bug kicking its rolling stone again and again thuds at most five times a
    // second; the others may start in every shown frame.
    static int MinimumGapOf(SoundCue cue);
    // A bred child's chirp plays faster (higher) for a small bug: 1.5 at the smallest body
    // scale (0.25), 0.75 at the largest (1.0); 1 for an unknown size.
    static float RateForSize(float size);

  private:
    struct Pending {
        int count = 0;
        long long frame = 0;
        float pan = 0.0f;
        float rate = 1.0f;
    };
    float PanFor(const GameEvent& event) const;

    float fieldWidth_;
    std::array<Pending, kSoundCueCount> pending_{};
    // The shown frame each cue last started in.
    std::array<long long, kSoundCueCount> lastStart_{};
    // The cues pending, in the order first heard.
    std::array<SoundCue, kSoundCueCount> order_{};
    int orderCount_ = 0;
    std::array<Heard, kRemembered> heard_{};
    int heardStart_ = 0;
    int heardCount_ = 0;
};
