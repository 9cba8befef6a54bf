/*
 * Gathers events per cue between shown frames and turns them into mixer voices once a frame.
 * OnGameEvent counts each event in its cue's pending slot and queues the cue at the first; Play
 * then walks that queue, starts what may start and empties it, noting the game's own cues in a
 * ring for reading back. Slots and queue have to be emptied together, since a slot's count tells
 * whether its cue is queued.
 */
#include "audio/sound_director.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_mixer.h"
#include "audio/sound_bank.h"

namespace {

// How far to the sides the field's edges are heard (1 would be one ear only).
constexpr float kPanWidth = 0.8f;

bool InterfaceCue(SoundCue cue) {
    return cue == SoundCue::Notice || cue == SoundCue::PanelOpen || cue == SoundCue::PanelClose;
}

// These are amplitudes, not powers, hence the 20: -6 dB is about 0.5.
float FromDb(float db) {
    return std::pow(10.0f, db / 20.0f);
}

}  // namespace

// On false the cue is left as it was. No event leads to Ambience.
bool SoundDirector::CueOf(const GameEvent& event, SoundCue& cue) {
    switch (event.kind) {
        case GameEventKind::Bred:
            cue = SoundCue::Bred;
            return true;
        case GameEventKind::Hatched:
            cue = SoundCue::Hatched;
            return true;
        case GameEventKind::Died:
            cue = SoundCue::Died;
            return true;
        case GameEventKind::Deleted:
            cue = SoundCue::Deleted;
            return true;
        case GameEventKind::PopulationReplaced:
            cue = SoundCue::NewPopulation;
            return true;
        case GameEventKind::RaceLinedUp:
            cue = SoundCue::LineUp;
            return true;
        case GameEventKind::RaceStarted:
            cue = SoundCue::RaceStart;
            return true;
        case GameEventKind::RaceFinished:
            cue = event.newRecord ? SoundCue::Record : SoundCue::Winner;
            return true;
        case GameEventKind::RaceStopped:
            cue = SoundCue::RaceStopped;
            return true;
        case GameEventKind::StoneHit:
            cue = SoundCue::StoneHit;
            return true;
        case GameEventKind::NoticeShown:
            cue = SoundCue::Notice;
            return true;
        case GameEventKind::PanelOpened:
            cue = SoundCue::PanelOpen;
            return true;
        case GameEventKind::PanelClosed:
            cue = SoundCue::PanelClose;
            return true;
    }
    return false;
}

float SoundDirector::LevelOf(SoundCue cue) {
    switch (cue) {
        case SoundCue::Died:
            return FromDb(-9.0f);  // soft
        case SoundCue::Notice:
            return FromDb(-12.0f);  // a soft tick
        case SoundCue::PanelOpen:
        case SoundCue::PanelClose:
            return FromDb(-16.0f);  // very soft
        case SoundCue::Ambience:
            return FromDb(-18.0f);  // a bed under everything
        case SoundCue::RaceStopped:
        case SoundCue::NewPopulation:
            return FromDb(-6.0f);
        case SoundCue::Bred:
        case SoundCue::Hatched:
        case SoundCue::Deleted:
        case SoundCue::LineUp:
        case SoundCue::StoneHit:
            return FromDb(-3.0f);
        case SoundCue::RaceStart:
        case SoundCue::Winner:
        case SoundCue::Record:
            break;
    }
    return 1.0f;
}

int SoundDirector::MinimumGapOf(SoundCue cue) {
    return cue == SoundCue::StoneHit ? 10 : 1;
}

// The test is written as !(size > 0) so that a NaN also falls back to 1. Between the limits the
// rate falls in a straight line: size 0.5 gives 1.25.
float SoundDirector::RateForSize(float size) {
    if (!(size > 0.0f) || !std::isfinite(size)) {
        return 1.0f;
    }
    return 1.75f - std::clamp(size, 0.25f, 1.0f);
}

// An event without a bug (0) or a usable place sounds in the centre. On a field 800 wide, x = 200
// gives 0.25 across and a pan of -0.4.
float SoundDirector::PanFor(const GameEvent& event) const {
    if (event.bug == 0 || !(fieldWidth_ > 0.0f) || !std::isfinite(event.x)) {
        return 0.0f;
    }
    const float across = std::clamp(event.x / fieldWidth_, 0.0f, 1.0f);
    return (across * 2.0f - 1.0f) * kPanWidth;
}

void SoundDirector::OnGameEvent(const GameEvent& event) {
    SoundCue cue = SoundCue::Notice;
    if (!CueOf(event, cue)) {
        return;
    }
    Pending& pending = pending_[static_cast<std::size_t>(cue)];
    // Only the first event sets the frame, place and pitch and queues the cue. A cue is therefore
    // queued once at most, and order_, with one place per cue, can't overflow.
    if (pending.count == 0) {
        pending.frame = event.frame;
        pending.pan = PanFor(event);
        pending.rate = cue == SoundCue::Bred ? RateForSize(event.size) : 1.0f;
        order_[static_cast<std::size_t>(orderCount_++)] = cue;
    }
    ++pending.count;
}

void SoundDirector::Play(AudioMixer& mixer, const SoundBank& bank, long long shownFrame,
                         bool playing) {
    for (int i = 0; i < orderCount_; ++i) {
        const SoundCue cue = order_[static_cast<std::size_t>(i)];
        Pending& pending = pending_[static_cast<std::size_t>(cue)];
        const long long since = shownFrame - lastStart_[static_cast<std::size_t>(cue)];
        // A stone that thudded at frame 100 is silent at 105 and may start at 110. A negative gap
        // means the frame count has gone back; without that test the cue would stay silent until
        // the count caught up.
        const bool startsNow = since >= MinimumGapOf(cue) || since < 0;
        if (playing && startsNow) {
            lastStart_[static_cast<std::size_t>(cue)] = shownFrame;
            mixer.Play(bank.Clip(cue), LevelOf(cue), pending.pan, pending.rate);
        }
        // The interface's ticks (notices, panels) are heard but not remembered: what is
        // remembered tells the game's own events.
        if (playing && startsNow && !InterfaceCue(cue)) {
            // Once the ring is full this slot holds the oldest entry, which is overwritten: with
            // the start at 3, the new one goes to slot 3 and the start becomes 4.
            Heard& heard =
                heard_[static_cast<std::size_t>((heardStart_ + heardCount_) % kRemembered)];
            heard = Heard{cue, pending.frame, shownFrame, pending.count};
            if (heardCount_ < kRemembered) {
                ++heardCount_;
            } else {
                heardStart_ = (heardStart_ + 1) % kRemembered;
            }
        }
        // Cleared whether or not it sounded, so a pause or a gap doesn't store up sounds for
        // later.
        pending = Pending{};
    }
    orderCount_ = 0;
}

void SoundDirector::Forget() {
    pending_.fill(Pending{});
    // Far enough back for the first start of each cue to pass its gap; with 0, a stone hit in
    // shown frames 0 to 9 would be dropped.
    lastStart_.fill(-1'000'000);
    orderCount_ = 0;
    heardStart_ = 0;
    heardCount_ = 0;
}

// The index counts from the oldest and has to be from 0 to HeardCount() - 1.
const SoundDirector::Heard& SoundDirector::HeardAt(int index) const {
    return heard_[static_cast<std::size_t>((heardStart_ + index) % kRemembered)];
}
