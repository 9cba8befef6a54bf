// make_sounds: reads the effects' descriptions and writes each effect as NAME.wav (16-bit mono,
// 48 kHz) into a folder, levelled to the common loudness, with a line per effect telling its
// length, peak and RMS. A bad description stops it with the line and the reason, and exit 2.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/loudness.h"
#include "audio/sound_description.h"
#include "audio/sound_synth.h"
#include "engine/engine_paths.h"
#include "engine/output_file.h"
#include "engine/wav_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: make_sounds DESCRIPTIONS OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string source = argv[1];
    std::vector<unsigned char> bytes;
    if (!EnginePaths::ReadFile(source, bytes)) {
        std::fprintf(stderr, "make_sounds: cannot read %s\n", source.c_str());
        return 2;
    }
    const std::string text(bytes.begin(), bytes.end());
    std::vector<SoundDescription> effects;
    std::string error;
    if (!SoundDescriptions::Parse(text, effects, error)) {
        std::fprintf(stderr, "make_sounds: %s:%s\n", source.c_str(), error.c_str());
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    std::printf(
        "%-12s %8s %10s %10s   (target RMS %.0f dBFS over the loudest %.0f ms, peak "
        "ceiling %.0f dBFS)\n",
        "effect", "length", "peak", "RMS", Loudness::kTargetRmsDb,
        Loudness::kWindowSeconds * 1000.0, Loudness::kPeakCeilingDb);
    for (const SoundDescription& effect : effects) {
        std::vector<float> samples;
        if (!SoundSynth::Make(effect, samples, error)) {
            std::fprintf(stderr, "make_sounds: %s: %s\n", source.c_str(), error.c_str());
            return 2;
        }
        const std::string path = (folder / (effect.name + ".wav")).string();
        if (!OutputFile::Write(path, WavFile::Encode(samples.data(), samples.size(), 1), error)) {
            std::fprintf(stderr, "make_sounds: cannot write %s: %s\n", path.c_str(), error.c_str());
            return 2;
        }
        const Loudness loudness = Loudness::Measure(samples.data(), samples.size());
        std::printf("%-12s %7.3fs %+7.2f dB %+7.2f dB\n", effect.name.c_str(),
                    static_cast<double>(samples.size()) / WavFile::kSampleRate, loudness.peakDb,
                    loudness.rmsDb);
    }
    return 0;
}
