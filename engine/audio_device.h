// AudioDevice: where the sound of each shown frame goes once it is mixed: the sound card of a
// window run, memory in a headless run, or nowhere when no device could be opened.
#pragma once

#include <string>

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Takes one shown frame's sound: `frames` sample frames of interleaved stereo floats in
    // [-1, 1]. Never blocks on the device.
    virtual void Submit(const float* stereo, int frames) = 0;
    // What plays the sound, for the log and the dump ("memory", "none", the driver's name).
    virtual std::string Name() const = 0;
};

// The device of a run that has none: everything is dropped.
class SilentAudioDevice : public AudioDevice {
  public:
    void Submit(const float* /*stereo*/, int /*frames*/) override {}
    std::string Name() const override { return "none"; }
};
