// ZBUGDATA: one bug's record: its genome, its running state and its links into the scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "genetics/zema_data.h"
#include "scene/scene_ref.h"

class ZBUGDATA {
  public:
    // Names and labels are short texts; longer ones are cut to this many characters.
    static constexpr std::size_t kMaxTextLength = 100;

    explicit ZBUGDATA(std::string_view recordName);
    ~ZBUGDATA() = default;

    ZBUGDATA(const ZBUGDATA&) = delete;
    ZBUGDATA& operator=(const ZBUGDATA&) = delete;

    // "zbugbug" for a bug, "mouse cursor" for the probe's record; the key in the population.
    std::string name;
    // Shown above the bug while labels are on.
    std::string label;
    ZEMA_DATA genome;
    float stamina = 0.0f;
    // Remaining life in frames.
    float life = 0.0f;
    // Upward speed in pixels per frame.
    float speed = 0.0f;
    std::int32_t generation = 1;
    // Walking animation phase in [0, 8); its integer part is the body's frame.
    float walkPhase = 0.0f;
    // The scene owns these objects; the record only remembers them, and every use checks that
    // the object is still in the scene.
    SceneRef body;
    // The bug this one's parent was dropped onto, and the dragged parent.
    SceneRef parentA;
    SceneRef parentB;
    SceneRef stone;
    // Upward speed of the bug's stone in pixels per frame.
    float stoneSpeed = 0.0f;
};
