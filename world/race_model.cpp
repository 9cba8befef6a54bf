// A bug's races worked out alone: the world's update rules for one bug, step for step and in
// the same float arithmetic, on a private copy of its running state.
#include "world/race_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/hge_sprite.h"
#include "scene/drom.h"
#include "scene/drom_graphics.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// The world's constants of a race (see the world's update).
constexpr float kFriction = 1.0f / 30.0f;
constexpr float kAccelerationScale = 0.1f;
constexpr float kStaminaPerAcceleration = 0.5f;
constexpr float kExhaustedSlowing = 0.18f;
constexpr float kStoneDeceleration = 0.25f;
constexpr float kStoneLead = 100.0f;
constexpr float kLifePerFrame = 1.0f;
constexpr double kScalePerMass = 0.05;

float StoneKick(float mass, float speed) {
    return static_cast<float>(0.2 * static_cast<double>(mass) *
                              (0.3 * static_cast<double>(speed) + 0.8));
}

struct PlacedCircle {
    float x;
    float y;
    float radius;
};

// As the scene's hit test places a circle of an object at (x, y) with this scale.
PlacedCircle Place(const CirclePlace& circle, float x, float y, float scale) {
    const double reach = static_cast<double>(circle.distance) * static_cast<double>(scale);
    return {static_cast<float>(x + circle.cosine * reach),
            static_cast<float>(y + circle.sine * reach),
            static_cast<float>(circle.radius * static_cast<double>(scale))};
}

bool Overlap(const PlacedCircle& p, const PlacedCircle& q) {
    const double dx = static_cast<double>(p.x) - static_cast<double>(q.x);
    const double dy = static_cast<double>(p.y) - static_cast<double>(q.y);
    const auto distance = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    return p.radius + q.radius >= distance;
}

CirclePlace FromGraphic(const DROM* scene, const char* name, const CirclePlace& fallback) {
    const DROM_GRAPHICS* graphic = scene != nullptr ? scene->FindGraphic(name) : nullptr;
    if (graphic == nullptr || graphic->circles.Empty()) {
        return fallback;
    }
    float hotX = 0.0f;
    float hotY = 0.0f;
    if (graphic->sprite) {
        graphic->sprite->GetHotSpot(&hotX, &hotY);
    }
    const DROM_COLLISIONCIRCLE::Circle circle = graphic->circles.At(0);
    return CirclePlace::Of(hotX, hotY, circle.x, circle.y, circle.radius);
}

}  // namespace

RacerTraits RacerTraits::Of(const ZBUGDATA& record) {
    RacerTraits traits;
    traits.power = ZBUG::Trait(&record, "power");
    traits.mass = ZBUG::Trait(&record, "mass");
    traits.stamina = ZBUG::Trait(&record, "stamina");
    traits.regeneration = ZBUG::Trait(&record, "regeneration");
    traits.speed = ZBUG::Trait(&record, "speed");
    traits.life = ZBUG::Trait(&record, "life");
    traits.scale = static_cast<float>(static_cast<double>(traits.mass) * kScalePerMass);
    return traits;
}

CirclePlace CirclePlace::Of(float hotX, float hotY, float centreX, float centreY, float radius) {
    // The same steps as the scene's hit test: from the circle's centre to the hot spot, then
    // turned half a circle.
    const float dx = hotX - centreX;
    const float dy = hotY - centreY;
    CirclePlace place;
    place.distance =
        static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    const double direction =
        ((dx == 0.0f && dy == 0.0f) ? 0.0 : std::atan2(dy, dx)) + 0.0 - std::numbers::pi;
    place.cosine = std::cos(direction);
    place.sine = std::sin(direction);
    place.radius = radius;
    return place;
}

RaceGeometry RaceGeometry::Game() {
    RaceGeometry geometry;
    geometry.bug = CirclePlace::Of(23.0f, 16.0f, 23.0f, 16.0f, 15.0f);
    geometry.stone = CirclePlace::Of(12.0f, 12.0f, 12.0f, 14.0f, 8.0f);
    return geometry;
}

RaceGeometry RaceGeometry::FromScene(const DROM& scene, float screenWidth, float startLineY,
                                     float finishLineY) {
    RaceGeometry geometry = Game();
    geometry.screenWidth = screenWidth;
    geometry.startLineY = startLineY;
    geometry.finishLineY = finishLineY;
    geometry.bug = FromGraphic(&scene, "zbugbug", geometry.bug);
    geometry.stone = FromGraphic(&scene, "zbugstone", geometry.stone);
    return geometry;
}

// The running state of the bug and its stone between frames.
struct RaceModel::Runner {
    float y = 0.0f;
    float speed = 0.0f;
    float stamina = 0.0f;
    float life = 0.0f;
    float stoneY = 0.0f;
    float stoneSpeed = 0.0f;
    bool stoneOut = false;
    bool reachedTopSpeed = false;
    bool exhausted = false;
};

std::int32_t RaceModel::RunRace(const RacerTraits& traits, Runner& runner, bool stones,
                                std::int32_t stopAfter) const {
    const float x = geometry_.screenWidth * 0.5f;
    const float acceleration = traits.power / traits.mass * kAccelerationScale;
    const float cost = acceleration * kStaminaPerAcceleration;

    // The most the centres of the bug's and the stone's circles can be apart in height while
    // they touch, with a pixel to spare for rounding.
    const double reachApart =
        static_cast<double>(geometry_.bug.distance) * traits.scale + geometry_.stone.distance +
        static_cast<double>(geometry_.bug.radius) * traits.scale + geometry_.stone.radius + 1.0;
    // One update's steps before the race rule; false when the bug dies of age in it.
    const auto commonSteps = [&](bool running) {
        runner.life -= kLifePerFrame;
        if (!(runner.life > 0.0f)) {
            return false;
        }
        // Far apart in height, the circles cannot touch (the exact test would say the same);
        // only near the stone is it made.
        if (runner.stoneOut && std::fabs(runner.y - runner.stoneY) <= reachApart &&
            Overlap(Place(geometry_.bug, x, runner.y, traits.scale),
                    Place(geometry_.stone, x, runner.stoneY, 1.0f))) {
            if (running) {
                runner.stoneSpeed += StoneKick(traits.mass, runner.speed);
            }
            runner.speed = 0.0f;
        }
        if (runner.stoneSpeed > 0.0f) {
            runner.stoneY = runner.stoneY - runner.stoneSpeed;
            runner.stoneSpeed = std::max(runner.stoneSpeed - kStoneDeceleration, 0.0f);
        }
        runner.stamina += traits.regeneration;
        if (runner.stamina > traits.stamina) {
            runner.stamina = traits.stamina;
        }
        runner.y = runner.y - runner.speed;
        runner.speed = std::max(runner.speed - runner.speed * kFriction, 0.0f);
        return true;
    };

    // The line-up update.
    if (!commonSteps(false)) {
        return ExpectedTimes::kNever;
    }
    runner.y = geometry_.startLineY;
    runner.stoneOut = stones;
    if (stones) {
        runner.stoneY = geometry_.startLineY - kStoneLead;
        runner.stoneSpeed = 0.0f;
    }

    if (!runner.stoneOut && !(runner.stoneSpeed > 0.0f)) {
        return RunWithoutStone(traits, runner, stopAfter);
    }

    // The race's updates, until the one in which the bug is at or past the finish.
    for (std::int32_t frame = 1;; ++frame) {
        if (!commonSteps(true)) {
            return ExpectedTimes::kNever;
        }
        const bool finished = runner.y <= geometry_.finishLineY;
        if (runner.stamina >= cost) {
            runner.stamina -= cost;
            const float faster = runner.speed + acceleration;
            if (faster >= traits.speed) {
                runner.reachedTopSpeed = true;
            }
            runner.speed = std::min(faster, traits.speed);
        } else {
            runner.exhausted = true;
            runner.speed = std::max(runner.speed - kExhaustedSlowing, 0.0f);
        }
        if (finished) {
            return frame;
        }
        if (frame >= stopAfter) {
            return ExpectedTimes::kNever;
        }
    }
}

std::int32_t RaceModel::RunWithoutStone(const RacerTraits& traits, Runner& runner,
                                        std::int32_t stopAfter) const {
    // The same steps as with a stone, less the stone's: the running state is kept in locals so
    // that the long races of weak bugs run at the speed of the arithmetic alone.
    const float acceleration = traits.power / traits.mass * kAccelerationScale;
    const float cost = acceleration * kStaminaPerAcceleration;
    const float regeneration = traits.regeneration;
    const float maxStamina = traits.stamina;
    const float topSpeed = traits.speed;
    const float finish = geometry_.finishLineY;
    float y = runner.y;
    float speed = runner.speed;
    float stamina = runner.stamina;
    float life = runner.life;
    bool reachedTopSpeed = false;
    bool exhausted = false;
    std::int32_t result = ExpectedTimes::kNever;
    for (std::int32_t frame = 1;; ++frame) {
        life -= kLifePerFrame;
        if (!(life > 0.0f)) {
            break;
        }
        stamina += regeneration;
        if (stamina > maxStamina) {
            stamina = maxStamina;
        }
        y = y - speed;
        speed = std::max(speed - speed * kFriction, 0.0f);
        const bool finished = y <= finish;
        if (stamina >= cost) {
            stamina -= cost;
            const float faster = speed + acceleration;
            reachedTopSpeed = reachedTopSpeed || faster >= topSpeed;
            speed = std::min(faster, topSpeed);
        } else {
            exhausted = true;
            speed = std::max(speed - kExhaustedSlowing, 0.0f);
        }
        if (finished) {
            result = frame;
            break;
        }
        if (frame >= stopAfter) {
            break;
        }
    }
    runner.y = y;
    runner.speed = speed;
    runner.stamina = stamina;
    runner.life = life;
    runner.reachedTopSpeed = runner.reachedTopSpeed || reachedTopSpeed;
    runner.exhausted = runner.exhausted || exhausted;
    return result;
}

std::int32_t RaceModel::Plain(const RacerTraits& traits, std::int32_t stopAfter) const {
    Runner runner;
    runner.stamina = traits.stamina;
    runner.life = traits.life;
    return RunRace(traits, runner, false, stopAfter);
}

std::int32_t RaceModel::Stone(const RacerTraits& traits, std::int32_t stopAfter) const {
    Runner runner;
    runner.stamina = traits.stamina;
    runner.life = traits.life;
    return RunRace(traits, runner, true, stopAfter);
}

std::array<std::int32_t, 3> RaceModel::Endurance(const RacerTraits& traits) const {
    // Holding E asks for the next race in the very update that ends one, so the bug lines up
    // again in the next with the speed and stamina it has left.
    std::array<std::int32_t, 3> times{ExpectedTimes::kNever, ExpectedTimes::kNever,
                                      ExpectedTimes::kNever};
    Runner runner;
    runner.stamina = traits.stamina;
    runner.life = traits.life;
    for (std::int32_t& time : times) {
        time = RunRace(traits, runner, false, kNoStop);
        if (time == ExpectedTimes::kNever) {
            break;
        }
    }
    return times;
}

ExpectedTimes RaceModel::Run(const RacerTraits& traits) const {
    ExpectedTimes times;
    Runner runner;
    runner.stamina = traits.stamina;
    runner.life = traits.life;
    times.plain = RunRace(traits, runner, false, kNoStop);
    times.limit = runner.exhausted         ? RaceLimit::Stamina
                  : runner.reachedTopSpeed ? RaceLimit::TopSpeed
                                           : RaceLimit::Power;
    // The plain race is the endurance series' first; the series goes on from where it ended.
    times.endurance[0] = times.plain;
    for (std::size_t i = 1; i < times.endurance.size() && times.endurance[i - 1] >= 0; ++i) {
        times.endurance[i] = RunRace(traits, runner, false, kNoStop);
    }
    times.stone = Stone(traits);
    return times;
}
