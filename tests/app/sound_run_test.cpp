// The game's sound as a headless run writes it with --audio: read back with a small WAV reader
// of our own, sample by sample. A seeded race is silent before its line-up, sounds its start
// at the first sample of its frame and its fanfare at the frame of the finish, and nothing
// while paused; a bred child chirps at the frame of its breeding; mute and a lost focus (when
// so set) give silence; the same run gives the same bytes; the keys keep the player's
// settings, and a bad settings file is set aside for the defaults.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/json_reader.h"
#include "tests/app/game_run.h"

namespace fs = std::filesystem;
using game_run::CaseFolder;
using game_run::ReadText;
using game_run::RunResult;
using game_run::WriteText;

namespace {

constexpr long long kPerFrame = 960;

// What a 16-bit stereo WAV holds, read with nothing but the bytes.
struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;  // interleaved

    long long Frames() const { return static_cast<long long>(samples.size()) / 2; }
    bool Silent(long long from, long long to) const {
        for (long long i = std::max(from, 0LL) * 2; i < std::min(to, Frames()) * 2; ++i) {
            if (samples[static_cast<std::size_t>(i)] != 0) {
                return false;
            }
        }
        return true;
    }
    // The first sample frame at or after `from` that is not silent; -1 for none.
    long long FirstSound(long long from) const {
        for (long long i = std::max(from, 0LL); i < Frames(); ++i) {
            if (samples[static_cast<std::size_t>(2 * i)] != 0 ||
                samples[static_cast<std::size_t>(2 * i + 1)] != 0) {
                return i;
            }
        }
        return -1;
    }
};

std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

Wav ReadWav(const fs::path& path) {
    const std::string b = ReadText(path);
    Wav wav;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0 ||
        b.compare(36, 4, "data") != 0) {
        ADD_FAILURE() << path << " is not a plain WAV file";
        return wav;
    }
    wav.channels = static_cast<int>(Le(b, 22, 2));
    wav.rate = static_cast<int>(Le(b, 24, 4));
    wav.bits = static_cast<int>(Le(b, 34, 2));
    const std::uint32_t size = Le(b, 40, 4);
    EXPECT_EQ(size, b.size() - 44);
    EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
    for (std::size_t at = 44; at + 1 < b.size(); at += 2) {
        wav.samples.push_back(static_cast<std::int16_t>(Le(b, at, 2)));
    }
    return wav;
}

JsonValue ReadJson(const fs::path& path) {
    JsonValue value;
    std::string reason;
    EXPECT_TRUE(JsonReader::Parse(ReadText(path), value, reason)) << path << ": " << reason;
    return value;
}

long long Number(const JsonValue* value) {
    return value != nullptr && value->IsNumber() ? std::stoll(value->text) : -1;
}

// The game frame at which the dump's audio says `sound` last started; -1 for none.
long long SoundFrame(const JsonValue& dump, const std::string& sound) {
    long long frame = -1;
    if (const JsonValue* audio = dump.Find("audio")) {
        if (const JsonValue* last = audio->Find("lastSounds")) {
            for (const JsonValue& heard : last->items) {
                if (heard.Find("sound")->text == sound) {
                    frame = Number(heard.Find("shownFrame"));
                }
            }
        }
    }
    return frame;
}

// A case folder with the game, its pack and, when given, a settings file.
class SoundRun : public ::testing::Test {
  protected:
    explicit SoundRun() : folder_(Name()) { folder_.UseGamePack(); }

    static std::string Name() {
        return std::string("sound_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    fs::path Settings() const { return folder_.Home() / "config/zemabugs/settings.json"; }
    void UseSettings(const std::string& fields) const {
        fs::create_directories(Settings().parent_path());
        WriteText(Settings(), R"({"format":"zemabugs-settings","version":1)" + fields + "}");
    }
    RunResult Run(const std::string& script, long long frames, const std::string& wav = "out.wav",
                  const std::string& dump = "dump.json") const {
        WriteText(folder_.Work() / "script.txt", script);
        return folder_.RunGame({"--headless", "--seed", "3", "--input", "script.txt", "--frames",
                                std::to_string(frames), "--audio", wav, "--dump", dump},
                               {"XDG_CONFIG_HOME=" + (folder_.Home() / "config").string(),
                                "XDG_DATA_HOME=" + (folder_.Home() / "data").string()},
                               120);
    }

    CaseFolder folder_;
};

// N ends the intro at once; R lines up and starts a plain race; P pauses after the finish.
constexpr const char* kRaceScript =
    "5 key N down\n6 key N up\n60 key R down\n61 key R up\n210 key P down\n211 key P up\n";

}  // namespace

TEST_F(SoundRun, ARaceSoundsItsLineUpStartAndFinishAtTheirSamplesAndNothingWhilePaused) {
    UseSettings(R"(,"ambience":false)");
    const RunResult run = Run(kRaceScript, 400);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Wav wav = ReadWav(folder_.Work() / "out.wav");
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.rate, 48000);
    EXPECT_EQ(wav.bits, 16);
    // Frame F owns samples [F × 960, (F + 1) × 960): the run's 400 frames and the silence
    // before the first.
    EXPECT_EQ(wav.Frames(), 401 * kPerFrame);

    const JsonValue dump = ReadJson(folder_.Work() / "dump.json");
    const long long population = SoundFrame(dump, "population");
    const long long lineUp = SoundFrame(dump, "lineup");
    const long long start = SoundFrame(dump, "start");
    const JsonValue* race = dump.Find("lastRace");
    ASSERT_NE(race, nullptr);
    const long long finish = Number(race->Find("endFrame"));
    const long long fanfare = std::max(SoundFrame(dump, "winner"), SoundFrame(dump, "record"));
    ASSERT_GT(population, 0);
    ASSERT_GT(lineUp, population);
    // The race sets off on the update after its line-up, and the start is heard then.
    EXPECT_EQ(lineUp, Number(race->Find("startFrame")));
    EXPECT_EQ(start, lineUp + 1);
    EXPECT_EQ(fanfare, finish);
    // The pause must fall inside the fanfare for its silence to mean anything.
    ASSERT_LT(finish, 210);
    ASSERT_GT(finish + 30, 210);

    // Nothing before the new population; between its sound and the line-up, silence.
    EXPECT_TRUE(wav.Silent(0, population * kPerFrame));
    EXPECT_EQ(wav.FirstSound(0) / kPerFrame, population);
    const long long populationEnds = population * kPerFrame + 48000 * 34 / 100;
    EXPECT_TRUE(wav.Silent(populationEnds, lineUp * kPerFrame));
    // The line-up and the start from the first sample of their frame (a sine starts at 0,
    // so the first heard sample is the next one).
    EXPECT_LE(wav.FirstSound(lineUp * kPerFrame), lineUp * kPerFrame + 1);
    EXPECT_LE(wav.FirstSound(start * kPerFrame), start * kPerFrame + 1);
    // The fanfare from the first sample of the finish's frame, and not one sample before.
    EXPECT_TRUE(wav.Silent(start * kPerFrame + 48000, finish * kPerFrame));
    EXPECT_LE(wav.FirstSound(finish * kPerFrame), finish * kPerFrame + 1);
    // Paused at frame 210: from the next frame on, nothing at all.
    EXPECT_FALSE(wav.Silent(210 * kPerFrame - 100, 210 * kPerFrame));
    EXPECT_TRUE(wav.Silent(211 * kPerFrame, wav.Frames()));

    // The same seed and script give the same bytes.
    ASSERT_EQ(Run(kRaceScript, 400, "again.wav", "again.json").exitCode, 0);
    EXPECT_TRUE(ReadText(folder_.Work() / "out.wav") == ReadText(folder_.Work() / "again.wav"));
}

TEST_F(SoundRun, ABredChildChirpsAtTheFrameOfItsBreeding) {
    UseSettings(R"(,"ambience":false)");
    // Where the first population stands, then one bug dragged onto another.
    ASSERT_EQ(Run("5 key N down\n6 key N up\n", 20).exitCode, 0);
    const JsonValue first = ReadJson(folder_.Work() / "dump.json");
    const JsonValue* bugs = first.Find("bugs");
    ASSERT_TRUE(bugs != nullptr && bugs->items.size() >= 2);
    auto at = [&](std::size_t i, const char* axis) { return bugs->items[i].Find(axis)->text; };
    const std::string script = "5 key N down\n6 key N up\n30 mouse " + at(0, "x") + " " +
                               at(0, "y") + "\n31 button left down\n35 mouse " + at(1, "x") + " " +
                               at(1, "y") + "\n40 button left up\n";
    const RunResult run = Run(script, 120);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonValue dump = ReadJson(folder_.Work() / "dump.json");
    const long long bred = SoundFrame(dump, "bred");
    ASSERT_GE(bred, 40);
    ASSERT_LE(bred, 41);
    const Wav wav = ReadWav(folder_.Work() / "out.wav");
    EXPECT_TRUE(wav.Silent(30 * kPerFrame, bred * kPerFrame));  // the population's sound is over
    EXPECT_LE(wav.FirstSound(bred * kPerFrame), bred * kPerFrame + 1);
    // A chirp, not a long sound: over within half a second.
    EXPECT_TRUE(wav.Silent(bred * kPerFrame + 24000, wav.Frames()));
}

TEST_F(SoundRun, MutedFromTheSettingsTheWholeRunIsSilent) {
    UseSettings(R"(,"muted":true)");
    ASSERT_EQ(Run(kRaceScript, 250).exitCode, 0);
    const Wav wav = ReadWav(folder_.Work() / "out.wav");
    EXPECT_EQ(wav.Frames(), 251 * kPerFrame);
    EXPECT_TRUE(wav.Silent(0, wav.Frames()));
    const JsonValue dump = ReadJson(folder_.Work() / "dump.json");
    EXPECT_TRUE(dump.Find("audio")->Find("muted")->boolean);
    // Muted is not paused: the sounds still started, unheard.
    EXPECT_GT(SoundFrame(dump, "start"), 0);
}

TEST_F(SoundRun, TheKeysMuteSetTheVolumeAndAmbienceAndKeepThemInTheSettingsFile) {
    ASSERT_FALSE(fs::exists(Settings()));
    // The ambience plays from the start; ] twice, [ once, Shift+M, then M mutes.
    const RunResult run =
        Run("5 key RIGHTBRACKET down\n6 key RIGHTBRACKET up\n8 key RIGHTBRACKET down\n"
            "9 key RIGHTBRACKET up\n11 key LEFTBRACKET down\n12 key LEFTBRACKET up\n"
            "20 key LSHIFT down\n21 key M down\n22 key M up\n23 key LSHIFT up\n"
            "40 key M down\n41 key M up\n",
            60);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Wav wav = ReadWav(folder_.Work() / "out.wav");
    EXPECT_FALSE(wav.Silent(kPerFrame, 20 * kPerFrame));  // the garden
    EXPECT_TRUE(wav.Silent(42 * kPerFrame, wav.Frames()));
    const JsonValue dump = ReadJson(folder_.Work() / "dump.json");
    const JsonValue* audio = dump.Find("audio");
    EXPECT_EQ(Number(audio->Find("volume")), 80);
    EXPECT_TRUE(audio->Find("muted")->boolean);
    EXPECT_FALSE(audio->Find("ambience")->boolean);
    EXPECT_EQ(dump.Find("notice")->text, "Sound off (M turns it on)");
    const JsonValue kept = ReadJson(Settings());
    EXPECT_EQ(Number(kept.Find("volume")), 80);
    EXPECT_TRUE(kept.Find("muted")->boolean);
    EXPECT_FALSE(kept.Find("ambience")->boolean);
    // The next run starts as the last one left it.
    ASSERT_EQ(Run("", 5).exitCode, 0);
    EXPECT_TRUE(ReadWav(folder_.Work() / "out.wav").Silent(0, 6 * kPerFrame));
}

TEST_F(SoundRun, ALostFocusMutesWhenSoSet) {
    UseSettings(R"(,"whenUnfocused":"mute")");
    ASSERT_EQ(Run("30 focus lost\n", 60).exitCode, 0);
    const Wav wav = ReadWav(folder_.Work() / "out.wav");
    EXPECT_FALSE(wav.Silent(kPerFrame, 30 * kPerFrame));
    EXPECT_TRUE(wav.Silent(31 * kPerFrame, wav.Frames()));
}

TEST_F(SoundRun, ABadSettingsFileIsSetAsideAndTheDefaultsPlay) {
    fs::create_directories(Settings().parent_path());
    WriteText(Settings(), R"({"format":"zemabugs-settings","version":1,"volume":1000})");
    const RunResult run = Run("", 20);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(Settings()));
    EXPECT_EQ(ReadText(Settings().string() + ".bad"),
              R"({"format":"zemabugs-settings","version":1,"volume":1000})");
    const JsonValue dump = ReadJson(folder_.Work() / "dump.json");
    EXPECT_EQ(Number(dump.Find("audio")->Find("volume")), 70);
    EXPECT_EQ(dump.Find("notice")->text, "The settings file was damaged: default settings");
    EXPECT_NE(ReadText(folder_.Log()).find("could not be read (volume must be"), std::string::npos);
}

struct AudioArgs {
    const char* what;
    std::vector<std::string> args;
    const char* error;
};

class SoundRunRefuses : public ::testing::TestWithParam<AudioArgs> {};

TEST_P(SoundRunRefuses, BeforeTheFirstFrame) {
    CaseFolder folder(std::string("sound_refuses_") + GetParam().what);
    folder.UseGamePack();
    fs::create_directories(folder.Work() / "folder");
    const RunResult run = folder.RunGame(GetParam().args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(GetParam().error), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder.Work() / "dump.json"));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, SoundRunRefuses,
    ::testing::Values(
        AudioArgs{"window", {"--audio", "a.wav"}, "--audio needs --headless"},
        AudioArgs{"folder",
                  {"--headless", "--frames", "3", "--audio", "folder", "--dump", "dump.json"},
                  "cannot write the sound folder"},
        AudioArgs{"no_name", {"--headless", "--audio", ""}, "--audio needs a file name"},
        AudioArgs{"too_long",
                  {"--headless", "--frames", "45000", "--audio", "a.wav"},
                  "at most 15 minutes"}),
    [](const ::testing::TestParamInfo<AudioArgs>& param) { return std::string(param.param.what); });
