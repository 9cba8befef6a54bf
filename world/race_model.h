// RaceModel: a bug's race worked out alone, frame by frame, with the world's own update rules on
// a private copy of its running state: the plain race, the first three races of an endurance
// series and the rolling-stone race. It draws nothing from the random sources and touches
// nothing in the world.
#pragma once

#include <array>
#include <cstdint>

class DROM;
class ZBUGDATA;

// The traits a race reads, each worked out by the world's own trait rules.
struct RacerTraits {
    float power = 1.0f;
    float mass = 5.0f;
    float stamina = 1.0f;
    float regeneration = 0.01f;
    float speed = 3.0f;
    float life = 5000.0f;
    // The body's scale, which sizes its collision circle against the stone.
    float scale = 0.25f;

    static RacerTraits Of(const ZBUGDATA& record);
};

// One collision circle of a graphic, kept as the scene's hit test carries it to the screen: its
// distance and direction from the hot spot, and its radius, all at scale 1 and angle 0.
struct CirclePlace {
    double cosine = 1.0;
    double sine = 0.0;
    float distance = 0.0f;
    float radius = 0.0f;

    // From a frame's hot spot and a circle in frame pixels.
    static CirclePlace Of(float hotX, float hotY, float centreX, float centreY, float radius);
};

// Where a bug alone lines up and runs, and the collision circles of its body and its stone.
struct RaceGeometry {
    float screenWidth = 960.0f;
    float startLineY = 896.0f;
    float finishLineY = 64.0f;
    CirclePlace bug;
    CirclePlace stone;

    // The game's own: the playfield and lines of the design, the bug and stone graphics' circles.
    static RaceGeometry Game();
    // Read from a scene's registered "zbugbug" and "zbugstone" graphics; where one is missing
    // or has no circle, the game's own is kept.
    static RaceGeometry FromScene(const DROM& scene, float screenWidth, float startLineY,
                                  float finishLineY);
};

// The kinds of the three expected races' limits, for telling a breeder what holds a bug back.
enum class RaceLimit : std::uint8_t {
    Power,     // never reached its top speed: more power (or less mass) would help
    TopSpeed,  // ran at its top speed: a faster speed gene would help
    Stamina,   // ran out of stamina and slowed
};

// A bug's expected times in frames of game time, from its line-up to the update in which it
// crosses the finish line; kNever when it would not finish (it dies of age first).
struct ExpectedTimes {
    static constexpr std::int32_t kNever = -1;
    std::int32_t plain = kNever;
    std::array<std::int32_t, 3> endurance{kNever, kNever, kNever};
    std::int32_t stone = kNever;
    // What held it back in the plain race.
    RaceLimit limit = RaceLimit::Power;
};

class RaceModel {
  public:
    explicit RaceModel(const RaceGeometry& geometry = RaceGeometry::Game()) : geometry_(geometry) {}

    // All expected times of a fresh bug (full stamina and life, standing still).
    ExpectedTimes Run(const RacerTraits& traits) const;
    // One race kind alone; `stopAfter` ends a run early once it is longer (for searches):
    // kNever comes back then.
    std::int32_t Plain(const RacerTraits& traits, std::int32_t stopAfter = kNoStop) const;
    std::int32_t Stone(const RacerTraits& traits, std::int32_t stopAfter = kNoStop) const;
    std::array<std::int32_t, 3> Endurance(const RacerTraits& traits) const;

    static constexpr std::int32_t kNoStop = 0x7FFFFFFF;

    const RaceGeometry& Geometry() const { return geometry_; }

  private:
    struct Runner;
    // Runs one race from the line-up on; the frames to the finish, or kNever.
    std::int32_t RunRace(const RacerTraits& traits, Runner& runner, bool stones,
                         std::int32_t stopAfter) const;
    // The same, for a race without a stone out: the plain and endurance races.
    std::int32_t RunWithoutStone(const RacerTraits& traits, Runner& runner,
                                 std::int32_t stopAfter) const;
    RaceGeometry geometry_;
};
