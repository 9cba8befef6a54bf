// The director fed the game's events by hand: the cue of each event, one sound for many
// events of a shown frame, nothing while paused, stereo place from the bug's x and a child's
// chirp pitched by its size.
#include "audio/sound_director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/audio_mixer.h"
#include "audio/sound_bank.h"

namespace {

// Queues hand-made events in a SoundDirector, lets it start voices in a real mixer, and judges the
// outcome by the mixed samples, the number of active voices and the director's list of heard
// sounds. An event makes no sound until Block passes a shown frame to Play. The choice of cue, its
// level and its pitch come from static functions, which are tested without the fixture. Voices
// outlast a block, so tests that compare one sound with the next clear the mixer in between.
constexpr float kField = 960.0f;
constexpr int kBlock = 960;

// The defaults suit an event that belongs to no bug. Size and newRecord are not set here; tests
// that depend on them set them afterwards.
GameEvent Event(GameEventKind kind, long long frame = 1, std::uint32_t bug = 0, float x = 0.0f) {
    GameEvent event;
    event.kind = kind;
    event.frame = frame;
    event.bug = bug;
    event.x = x;
    return event;
}

// A bank whose every clip is a constant of its own, so the mix tells which cues play.
class DirectorTest : public ::testing::Test {
  protected:
    // The + 1 keeps the first cue from being silent, so a zero in the mix means that nothing
    // plays. At rate 1 a clip of 2000 samples runs a little beyond two blocks of 960.
    DirectorTest() : director(kField) {
        for (int i = 0; i < kSoundCueCount; ++i) {
            bank.Clip(static_cast<SoundCue>(i))
                .samples.assign(2000, 0.01f * static_cast<float>(i + 1));
        }
    }

    // Play comes before Mix so that sounds started for this shown frame are heard in the block
    // returned. Left samples stand at even indexes and right ones at odd. The mixer runs even when
    // playing is false.
    std::vector<float> Block(long long shownFrame, bool playing = true) {
        director.Play(mixer, bank, shownFrame, playing);
        std::vector<float> out(2 * kBlock);
        mixer.Mix(out.data(), kBlock);
        return out;
    }

    SoundDirector director;
    AudioMixer mixer;
    SoundBank bank;
};

}  // namespace

// The flag matters for RaceFinished, where it turns Winner into Record; the other rows leave it
// false.
struct CueCase {
    GameEventKind kind;
    bool newRecord;
    SoundCue cue;
};

// GoogleTest finds this by argument-dependent lookup when it prints a case, so it must stay in the
// same namespace as CueCase.
void PrintTo(const CueCase& c, std::ostream* out) {
    *out << SoundCueName(c.cue);
}

class DirectorCues : public ::testing::TestWithParam<CueCase> {};

TEST_P(DirectorCues, EachEventHasItsSound) {
    GameEvent event = Event(GetParam().kind);
    event.newRecord = GetParam().newRecord;
    // No row expects Ambience, so a CueOf that returned true without setting the cue would fail.
    SoundCue cue = SoundCue::Ambience;
    ASSERT_TRUE(SoundDirector::CueOf(event, cue));
    EXPECT_EQ(cue, GetParam().cue);
}

INSTANTIATE_TEST_SUITE_P(
    Events, DirectorCues,
    ::testing::Values(CueCase{GameEventKind::Bred, false, SoundCue::Bred},
                      CueCase{GameEventKind::Hatched, false, SoundCue::Hatched},
                      CueCase{GameEventKind::Died, false, SoundCue::Died},
                      CueCase{GameEventKind::Deleted, false, SoundCue::Deleted},
                      CueCase{GameEventKind::PopulationReplaced, false, SoundCue::NewPopulation},
                      CueCase{GameEventKind::RaceLinedUp, false, SoundCue::LineUp},
                      CueCase{GameEventKind::RaceStarted, false, SoundCue::RaceStart},
                      CueCase{GameEventKind::RaceFinished, false, SoundCue::Winner},
                      CueCase{GameEventKind::RaceFinished, true, SoundCue::Record},
                      CueCase{GameEventKind::RaceStopped, false, SoundCue::RaceStopped},
                      CueCase{GameEventKind::StoneHit, false, SoundCue::StoneHit},
                      CueCase{GameEventKind::NoticeShown, false, SoundCue::Notice},
                      CueCase{GameEventKind::PanelOpened, false, SoundCue::PanelOpen},
                      CueCase{GameEventKind::PanelClosed, false, SoundCue::PanelClose}),
    [](const ::testing::TestParamInfo<CueCase>& param) {
        // The cues in the table are all different, which keeps these names unique; a second row
        // with the same cue would clash.
        return std::string(SoundCueName(param.param.cue));
    });

TEST(DirectorLevels, SoftCuesPlayBelowTheOthersAndTheBedLowest) {
    const float full = SoundDirector::LevelOf(SoundCue::Winner);
    EXPECT_LT(SoundDirector::LevelOf(SoundCue::Died), full);
    EXPECT_LT(SoundDirector::LevelOf(SoundCue::Notice), SoundDirector::LevelOf(SoundCue::Died));
    EXPECT_LT(SoundDirector::LevelOf(SoundCue::PanelOpen),
              SoundDirector::LevelOf(SoundCue::Notice));
    EXPECT_LT(SoundDirector::LevelOf(SoundCue::Ambience),
              SoundDirector::LevelOf(SoundCue::PanelOpen));
    // The chain above fixes only the order of the levels. This loop also keeps each within (0, 1],
    // as the mixer starts no voice for a gain of zero.
    for (int i = 0; i < kSoundCueCount; ++i) {
        const float level = SoundDirector::LevelOf(static_cast<SoundCue>(i));
        EXPECT_GT(level, 0.0f);
        EXPECT_LE(level, 1.0f);
    }
}

TEST(DirectorPitch, BigBugsChirpLower) {
    EXPECT_FLOAT_EQ(SoundDirector::RateForSize(0.25f), 1.5f);
    EXPECT_FLOAT_EQ(SoundDirector::RateForSize(1.0f), 0.75f);
    EXPECT_GT(SoundDirector::RateForSize(0.4f), SoundDirector::RateForSize(0.6f));
    // Zero and NaN are not usable sizes and give the recorded pitch, while an oversized 40 is held
    // at the rate of size 1.
    EXPECT_FLOAT_EQ(SoundDirector::RateForSize(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(SoundDirector::RateForSize(NAN), 1.0f);
    EXPECT_FLOAT_EQ(SoundDirector::RateForSize(40.0f), 0.75f);
}

TEST_F(DirectorTest, ManyEventsOfOneKindInAShownFrameGiveOneSound) {
    for (int i = 0; i < 30; ++i) {
        // The integer division spreads the thirty events over game frames 100 to 103. They still
        // merge, because all wait for the same shown frame, and the entry keeps the earliest game
        // frame.
        director.OnGameEvent(Event(GameEventKind::Bred, 100 + i / 8, 1 + i, 480.0f));
    }
    director.OnGameEvent(Event(GameEventKind::RaceStopped, 103));
    // Heard, but not remembered: the interface's tick.
    director.OnGameEvent(Event(GameEventKind::NoticeShown, 103));
    Block(13);
    EXPECT_EQ(mixer.ActiveVoices(), 3);
    ASSERT_EQ(director.HeardCount(), 2);
    EXPECT_EQ(director.HeardAt(0).cue, SoundCue::Bred);
    EXPECT_EQ(director.HeardAt(0).count, 30);
    EXPECT_EQ(director.HeardAt(0).frame, 100);
    EXPECT_EQ(director.HeardAt(0).shownFrame, 13);
    EXPECT_EQ(director.HeardAt(1).cue, SoundCue::RaceStopped);
    // The next shown frame starts nothing new.
    Block(14);
    EXPECT_EQ(director.HeardCount(), 2);
}

TEST_F(DirectorTest, NothingStartsWhilePausedAndNothingIsSavedForLater) {
    director.OnGameEvent(Event(GameEventKind::PanelOpened));
    const std::vector<float> paused = Block(5, false);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_EQ(director.HeardCount(), 0);
    for (float sample : paused) {
        ASSERT_EQ(sample, 0.0f);
    }
    // The paused call must have dropped the event; had it stayed queued, it would start a voice
    // here.
    Block(6, true);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(DirectorTest, ABugsSoundStandsWhereTheBugIsAndOthersInTheMiddle) {
    director.OnGameEvent(Event(GameEventKind::Deleted, 1, 7, 0.0f));
    const std::vector<float> left = Block(1);
    // Comparing the ears by ratio asks for a clear lean to one side without fixing the exact pan
    // at the field's edge.
    EXPECT_GT(left[0], 2.0f * left[1]);
    // Otherwise the rest of the first clip would sound in the next block and blur the comparison.
    mixer.Clear();
    director.OnGameEvent(Event(GameEventKind::Deleted, 2, 7, kField));
    const std::vector<float> right = Block(2);
    EXPECT_GT(right[1], 2.0f * right[0]);
    mixer.Clear();
    // A race start belongs to no bug; an x given anyway is not heard.
    director.OnGameEvent(Event(GameEventKind::RaceStarted, 3, 0, 900.0f));
    const std::vector<float> middle = Block(3);
    EXPECT_FLOAT_EQ(middle[0], middle[1]);
}

TEST_F(DirectorTest, ABigChildsChirpLastsLongerThanASmallOnes) {
    long long shown = 0;
    // Measures a chirp by counting the frames whose left sample is not zero. Four blocks give 3840
    // frames, enough for the longest expected chirp of about 2667. The shown frame goes on
    // counting across calls, so no number is used twice.
    auto chirpLength = [&](float size) {
        mixer.Clear();
        GameEvent event = Event(GameEventKind::Bred, 1, 3, 480.0f);
        event.size = size;
        director.OnGameEvent(event);
        int frames = 0;
        for (int block = 0; block < 4; ++block) {
            const std::vector<float> out = Block(++shown);
            for (int i = 0; i < kBlock; ++i) {
                frames += out[2 * static_cast<std::size_t>(i)] != 0.0f ? 1 : 0;
            }
        }
        return frames;
    };
    // The 2000-sample clip at rate 0.75 and 1.5.
    EXPECT_NEAR(chirpLength(1.0f), 2000 / 0.75, 2);
    EXPECT_NEAR(chirpLength(0.25f), 2000 / 1.5, 2);
}

TEST_F(DirectorTest, AStoneKickedAgainAndAgainThudsAtMostFiveTimesASecond) {
    std::vector<long long> thuds;
    for (long long frame = 1; frame <= 50; ++frame) {
        director.OnGameEvent(Event(GameEventKind::StoneHit, frame, 4, 300.0f));
        director.OnGameEvent(Event(GameEventKind::Bred, frame, 5, 300.0f));
        Block(frame);
        for (int i = 0; i < director.HeardCount(); ++i) {
            // Earlier thuds are still in the remembered list, so the shown frame must match too,
            // or they would be counted again.
            if (director.HeardAt(i).cue == SoundCue::StoneHit &&
                director.HeardAt(i).shownFrame == frame) {
                thuds.push_back(frame);
            }
        }
        // Other cues are not held back: the chirp starts in every frame.
        EXPECT_EQ(director.HeardAt(director.HeardCount() - 1).cue, SoundCue::Bred);
        EXPECT_EQ(director.HeardAt(director.HeardCount() - 1).shownFrame, frame);
    }
    // After a thud at frame 1 the next is due at 11, ten frames later, which gives five in these
    // fifty frames. Game frames and shown frames advance together here, so the test does not tell
    // which of them sets the gap.
    EXPECT_EQ(thuds, (std::vector<long long>{1, 11, 21, 31, 41}));
}

TEST_F(DirectorTest, RemembersTheLastEightSoundsOldestFirst) {
    for (int frame = 1; frame <= 11; ++frame) {
        director.OnGameEvent(
            Event(frame % 2 ? GameEventKind::Died : GameEventKind::Deleted, frame, 1, 100.0f));
        Block(frame);
    }
    ASSERT_EQ(director.HeardCount(), SoundDirector::kRemembered);
    for (int i = 0; i < SoundDirector::kRemembered; ++i) {
        // Eleven sounds in a list of eight push out the three oldest, so index 0 holds frame 4 and
        // index 7 holds frame 11.
        EXPECT_EQ(director.HeardAt(i).frame, 4 + i);
    }
    director.Forget();
    EXPECT_EQ(director.HeardCount(), 0);
}
