/*
 * Connects the game's events, the sound bank and the mixer to the engine's audio function, and
 * handles the sound keys. Start registers the director with the hub, loads settings and clips and
 * installs MixFrame, which passes each buffer to the instance in running. BeforeFrame only changes
 * settings_; Mix reads them afresh at every call, so a key press needs no further hand-over. Stop
 * undoes the connections.
 */
#include "app/sound_addition.h"

#include "app/game_globals.h"
#include "app/game_hub.h"
#include "app/game_time.h"
#include "core/json_builder.h"
#include "ui/key_table.h"

namespace {

// The addition whose mixer the engine's audio function reaches.
SoundAddition* running = nullptr;

bool Held(int key) {
    return engine->Input_GetKeyState(key);
}

bool ShiftHeld() {
    return Held(HGE_KEY_LSHIFT) || Held(HGE_KEY_RSHIFT);
}

}  // namespace

SoundAddition::SoundAddition() : director_(screenWidth) {}

// MixFrame reaches the object through this pointer, so it must not outlast it; a pointer to
// another instance is left alone.
SoundAddition::~SoundAddition() {
    if (running == this) {
        running = nullptr;
    }
}

void SoundAddition::Start(GameHub& hub) {
    // A second Start without a Stop would otherwise leave the director registered with the earlier
    // hub.
    if (hub_ != nullptr) {
        hub_->RemoveListener(&director_);
    }
    hub_ = &hub;
    hub.AddListener(&director_);
    director_.Forget();
    mixer_.Clear();
    settingsPath_ = PlayerSettingsFile::Path();
    const PlayerSettingsFile::Loaded loaded = PlayerSettingsFile::Load(settingsPath_);
    settings_ = loaded.settings;
    mayWrite_ = true;
    if (loaded.status == PlayerSettingsFile::Status::Bad) {
        // Writing stays allowed only if the damaged file was kept under another name. With keptAs
        // empty the keys still change the sound, but nothing is saved.
        mayWrite_ = !loaded.keptAs.empty();
        engine->System_Log("The settings file %s could not be read (%s); the defaults are used%s%s",
                           settingsPath_.c_str(), loaded.reason.c_str(),
                           mayWrite_ ? " and it is kept as " : "",
                           mayWrite_ ? loaded.keptAs.c_str() : " and it is left as it is");
        hub.ShowNotice("The settings file was damaged: default settings");
    }
    const std::vector<std::string> problems =
        bank_.Load([](const std::string& name, std::string& bytes) {
            std::uint32_t size = 0;
            void* data = engine->Resource_Load(name.c_str(), &size);
            if (data == nullptr) {
                return false;
            }
            // Copied by size, since sound data may hold zero bytes, and before Resource_Free gives
            // the memory back.
            bytes.assign(static_cast<const char*>(data), size);
            engine->Resource_Free(data);
            return true;
        });
    // A pack of one's own with no sounds at all (graphics only) plays silent without a word;
    // a sound missing or broken among the others is a fault worth a line.
    if (problems.size() < static_cast<std::size_t>(kSoundCueCount)) {
        for (const std::string& problem : problems) {
            engine->System_Log("Sound %s", problem.c_str());
        }
    }
    mixer_.SetMaster(settings_.Gain(true), true);
    // Set before the audio function is installed, so that its first call already finds a mixer.
    running = this;
    engine->System_SetState(HGE_STATE_AUDIO_FUNC, &SoundAddition::MixFrame);
}

void SoundAddition::Stop() {
    // The engine's way in is cut first, then the pointer it goes through, and only then is the
    // rest taken apart.
    if (engine != nullptr) {
        engine->System_SetState(HGE_STATE_AUDIO_FUNC, static_cast<hgeAudioCallback>(nullptr));
    }
    if (running == this) {
        running = nullptr;
    }
    if (hub_ != nullptr) {
        hub_->RemoveListener(&director_);
        hub_ = nullptr;
    }
    mixer_.Clear();
}

void SoundAddition::BeforeFrame() {
    const KeyBinding& mute = KeyTable::Of(KeyAction::Mute);
    const KeyBinding& ambience = KeyTable::Of(KeyAction::Ambience);
    const KeyBinding& volume = KeyTable::Of(KeyAction::Volume);
    const bool shift = ShiftHeld();
    // The two shortcuts differ by Shift, so each tests for it and one press cannot switch both
    // settings.
    if (shift && engine->Input_KeyDown(ambience.key)) {
        settings_.ambience = !settings_.ambience;
        Changed(settings_.ambience ? "Ambience on" : "Ambience off");
        return;
    }
    if (!shift && engine->Input_KeyDown(mute.key)) {
        settings_.muted = !settings_.muted;
        Changed(settings_.muted ? "Sound off (M turns it on)" : "Sound on");
        return;
    }
    const bool up = engine->Input_KeyDown(volume.key);
    const bool down = engine->Input_KeyDown(volume.otherKey);
    if (!up && !down) {
        return;
    }
    // Both keys in one frame give 1 - 1 = 0, a step of zero; the notice and the write still
    // follow.
    settings_.StepVolume((up ? 1 : 0) - (down ? 1 : 0));
    Changed("Volume " + std::to_string(settings_.volume) + "%" +
            (settings_.muted ? " (sound off)" : ""));
}

void SoundAddition::Changed(const std::string& notice) {
    if (hub_ != nullptr) {
        hub_->ShowNotice(notice);
    }
    if (!mayWrite_) {
        return;
    }
    // Only the sound's own settings: the interface scale in the same file is another's.
    std::string error;
    const PlayerSettings& sound = settings_;
    if (!PlayerSettingsFile::Update(
            settingsPath_,
            [&sound](PlayerSettings& kept) {
                kept.volume = sound.volume;
                kept.muted = sound.muted;
                kept.ambience = sound.ambience;
            },
            error)) {
        engine->System_Log("Could not keep the settings in %s: %s", settingsPath_.c_str(),
                           error.c_str());
    }
}

void SoundAddition::MixFrame(float* stereo, int frames) {
    if (running != nullptr) {
        running->Mix(stereo, frames);
    } else {
        // A frame is two floats, left and right, so 256 frames clear 512 values. Left unfilled,
        // the buffer would keep whatever it held.
        std::fill(stereo, stereo + 2 * frames, 0.0f);
    }
}

void SoundAddition::Mix(float* stereo, int frames) {
    const bool paused = timeControl.Paused();
    // The focus is asked for at each call, so losing or regaining it counts from the next buffer
    // on.
    mixer_.SetMaster(settings_.Gain(engine->Input_HasFocus()));
    mixer_.SetBed(settings_.ambience ? &bank_.Clip(SoundCue::Ambience) : nullptr,
                  SoundDirector::LevelOf(SoundCue::Ambience));
    mixer_.SetHeld(paused);
    // Must run before mixer_.Mix, so that what the director starts now can be part of this buffer.
    director_.Play(mixer_, bank_, engine->System_GetFrameCount(), !paused);
    mixer_.Mix(stereo, frames);
}

void SoundAddition::Dump(JsonBuilder& json) {
    json.Key("audio");
    json.BeginObject();
    json.Key("device");
    // An empty name, which also stands for having no engine, becomes null in the dump.
    const std::string device = engine != nullptr ? engine->System_GetAudioDevice() : "";
    if (device.empty()) {
        json.Null();
    } else {
        json.String(device);
    }
    json.Key("muted");
    json.Bool(settings_.muted);
    json.Key("volume");
    json.Integer(settings_.volume);
    json.Key("ambience");
    json.Bool(settings_.ambience);
    json.Key("voices");
    json.Integer(mixer_.ActiveVoices());
    json.Key("lastSounds");
    json.BeginArray();
    for (int i = 0; i < director_.HeardCount(); ++i) {
        const SoundDirector::Heard& heard = director_.HeardAt(i);
        json.BeginObject();
        json.Key("sound");
        json.String(SoundCueName(heard.cue));
        json.Key("frame");
        json.Integer(heard.frame);
        json.Key("shownFrame");
        json.Integer(heard.shownFrame);
        json.Key("count");
        json.Integer(heard.count);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}
