/*
 * Fills one mono clip per cue from the pack and holds the names that the files are found by.
 * Loading goes through the cues by number, asks the caller's reader for the bytes, decodes them
 * and folds the channels together. A cue that fails adds one line to the problems and the loop
 * goes on.
 */
#include "audio/sound_bank.h"

#include "engine/wav_file.h"

// A value outside the enum gives an empty string.
const char* SoundCueName(SoundCue cue) {
    switch (cue) {
        case SoundCue::Bred:
            return "bred";
        case SoundCue::Hatched:
            return "hatched";
        case SoundCue::NewPopulation:
            return "population";
        case SoundCue::Died:
            return "died";
        case SoundCue::Deleted:
            return "deleted";
        case SoundCue::LineUp:
            return "lineup";
        case SoundCue::RaceStart:
            return "start";
        case SoundCue::Winner:
            return "winner";
        case SoundCue::Record:
            return "record";
        case SoundCue::RaceStopped:
            return "stopped";
        case SoundCue::StoneHit:
            return "stone";
        case SoundCue::Notice:
            return "notice";
        case SoundCue::PanelOpen:
            return "panel_open";
        case SoundCue::PanelClose:
            return "panel_close";
        case SoundCue::Ambience:
            return "ambience";
    }
    return "";
}

std::vector<std::string> SoundBank::Load(const Reader& read) {
    std::vector<std::string> problems;
    for (int i = 0; i < kSoundCueCount; ++i) {
        SoundClip& clip = clips_[static_cast<std::size_t>(i)];
        clip.name = SoundCueName(static_cast<SoundCue>(i));
        // Emptied before the read, so a cue that fails on a second load doesn't keep its earlier
        // sound.
        clip.samples.clear();
        const std::string file = "sounds/" + clip.name + ".wav";
        std::string bytes;
        if (!read(file, bytes)) {
            problems.push_back(file + ": not in the pack");
            continue;
        }
        WavFile::Content content;
        std::string reason;
        if (!WavFile::Decode(bytes, content, reason)) {
            problems.push_back(file + ": " + reason);
            continue;
        }
        // Samples lie interleaved, so 6 values in stereo make 3 frames.
        const std::size_t channels = static_cast<std::size_t>(content.channels);
        clip.samples.resize(content.samples.size() / channels);
        for (std::size_t f = 0; f < clip.samples.size(); ++f) {
            float sum = 0.0f;
            for (std::size_t c = 0; c < channels; ++c) {
                sum += content.samples[f * channels + c];
            }
            // The mean, not the sum, keeps the fold within the range of its channels: 1.0 and 0.5
            // give 0.75.
            clip.samples[f] = sum / static_cast<float>(channels);
        }
    }
    return problems;
}
