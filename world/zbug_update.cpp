// The world's frame: hovering, dragging and deleting with the mouse, breeding on a drop, and
// every bug's ageing, stone, stamina, movement, walking and race rule.
#include "world/zbug.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/hge.h"
#include "genetics/zema_data.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "world/zbug_data.h"

namespace {

constexpr const char* kBugName = "zbugbug";
constexpr const char* kStoneName = "zbugstone";
constexpr int kKeyW = 'W';

// Breeding: the dragged parent lands beside the target, the child midway above them.
constexpr float kDroppedParentOffsetX = -32.0f;
constexpr float kChildOffsetX = -16.0f;
constexpr float kChildOffsetY = -32.0f;

constexpr float kLifePerFrame = 1.0f;
constexpr float kStoneDeceleration = 0.25f;
constexpr float kFriction = 1.0f / 30.0f;
constexpr float kAccelerationScale = 0.1f;
constexpr float kStaminaPerAcceleration = 0.5f;
constexpr float kExhaustedSlowing = 0.18f;
constexpr float kAnimationFrames = 8.0f;
constexpr float kPixelsPerStoneFrame = 6.0f;
constexpr float kLineUpInset = 64.0f;
constexpr float kStoneLead = 100.0f;

// Frame column 0..7 of an animation position: its integer part, wrapped. Positions that no
// frame can stand for (infinite or NaN) show frame 0.
std::int32_t AnimationFrame(float position) {
    if (!std::isfinite(position)) {
        return 0;
    }
    float column = std::fmod(std::trunc(position), kAnimationFrames);
    if (column < 0.0f) {
        column += kAnimationFrames;
    }
    return static_cast<std::int32_t>(column);
}

// How far a bug kicks its stone: heavier and faster bugs kick harder. Worked exactly and
// rounded once, so a kick of 11.3 is the float nearest 11.3.
float StoneKick(float mass, float speed) {
    return static_cast<float>(0.2 * static_cast<double>(mass) *
                              (0.3 * static_cast<double>(speed) + 0.8));
}

ZBUGDATA* RecordOf(const DROM_OBJECT* body) {
    return body != nullptr ? static_cast<ZBUGDATA*>(body->userData) : nullptr;
}

}  // namespace

void ZBUG::Update(float /*dt*/, float mouseX, float mouseY) {
    if (context_.scene == nullptr) {
        return;
    }
    // Forget remembered bodies that left the scene since the last frame, before anything
    // reaches them.
    if (Live(hoverObject) == nullptr) {
        hoverObject.Reset();
    }
    if (Live(dragObject) == nullptr) {
        dragObject.Reset();
    }

    const bool leftHeld = KeyHeld(HGE_KEY_LBUTTON);
    const bool rightHeld = KeyHeld(HGE_KEY_RBUTTON);
    UpdateMouse(mouseX, mouseY, leftHeld, rightHeld);
    UpdateDrop(leftHeld);

    DROM& scene = *context_.scene;
    FramePass pass;
    // The stones are gathered first: the bugs' query must be the scene's last.
    stonesOut_.Clear();
    const int stones = scene.Query(kStoneName);
    for (int i = 0; i < stones; ++i) {
        stonesOut_.Add(scene.QueryResult(i));
    }
    pass.count = scene.Query(kBugName);
    bugCount = pass.count;
    for (int i = 0; i < pass.count; ++i) {
        DROM_OBJECT* body = scene.QueryResult(i);
        ZBUGDATA* record = RecordOf(body);
        if (record == nullptr) {
            continue;
        }
        UpdateBug(body, record, i, pass);
    }

    if (raceState == kRaceRequested) {
        raceState = kRaceRunning;
        if (watcher_ != nullptr) {
            // With no bug to line up the W key was not read; it is read here alone.
            watcher_->LinedUp(pass.count > 0 ? pass.stonesLinedUp : KeyHeld(kKeyW));
        }
    }
    if (pass.finished) {
        raceState = kNoRace;
        if (watcher_ != nullptr) {
            watcher_->Finished();
        }
    }
    stonesOut_.Clear();
}

void ZBUG::UpdateMouse(float mouseX, float mouseY, bool leftHeld, bool rightHeld) {
    DROM& scene = *context_.scene;
    // While the button is held the probe stays put, so the bug picked up stays the hovered one.
    if (!leftHeld) {
        DROM_OBJECT* probe = Live(cursorObject);
        if (probe != nullptr) {
            probe->SetX(mouseX);
            probe->SetY(mouseY);
        }
        hoverObject = SceneRef(scene.HitTest(probe, kBugName));
    }

    if (leftHeld) {
        if (DROM_OBJECT* hovered = Live(hoverObject)) {
            dragObject = hoverObject;
            hovered->SetX(mouseX);
            hovered->SetY(mouseY);
            if (watcher_ != nullptr) {
                watcher_->Dragged(*hovered);
            }
        } else {
            dragObject.Reset();
        }
    }

    if (rightHeld) {
        DROM_OBJECT* hovered = Live(hoverObject);
        if (ZBUGDATA* record = RecordOf(hovered)) {
            if (watcher_ != nullptr) {
                watcher_->Deleting(*hovered);
            }
            scene.RemoveObject(hovered);
            Remove(record);
            hoverObject.Reset();
            dragObject.Reset();
        }
    }
}

void ZBUG::UpdateDrop(bool leftHeld) {
    DROM_OBJECT* dragged = Live(dragObject);
    if (dragged == nullptr) {
        return;
    }
    DROM_OBJECT* target = context_.scene->HitTest(dragged, kBugName);
    // Over empty ground, or still held, the bug stays dragged.
    if (target == nullptr || leftHeld) {
        return;
    }
    if (watcher_ != nullptr && !watcher_->MayBreed(*target, *dragged)) {
        dragObject.Reset();
        return;
    }

    ZBUGDATA* targetRecord = RecordOf(target);
    ZBUGDATA* draggedRecord = RecordOf(dragged);
    if (targetRecord != nullptr && draggedRecord != nullptr) {
        const float targetX = target->x;
        const float targetY = target->y;
        dragged->SetX(targetX + kDroppedParentOffsetX);
        dragged->SetY(targetY);

        ZBUGDATA* child = AddBug(targetX + kChildOffsetX, targetY + kChildOffsetY);
        UniformRandomSource& random = GeneRandom();
        // The target passes on the top of the genome ("life" first), the dragged bug the
        // bottom ("power" first).
        const int cut = ZEMA_DATA::Crossover(&child->genome, &targetRecord->genome,
                                             &draggedRecord->genome, -1, random);
        const int point = ZEMA_DATA::Mutate(&child->genome, -1, random);
        ApplyTraits(Live(child->body), child);
        child->parentA = SceneRef(target);
        child->parentB = SceneRef(dragged);
        // One more than the older parent's, stopping at the largest a generation can be.
        const auto older = std::max(targetRecord->generation, draggedRecord->generation);
        child->generation = older < std::numeric_limits<decltype(older)>::max() ? older + 1 : older;
        if (watcher_ != nullptr) {
            // Point p flips global bit n-1-p; the last point, n, lands below bit 0.
            const int bits = child->genome.totalBits();
            const int flipped = bits - 1 - point;
            watcher_->Bred(BreedingEvent{child, targetRecord, draggedRecord, cut,
                                         flipped >= 0 && flipped < bits ? flipped : -1});
        }
    }
    dragObject.Reset();
}

void ZBUG::UpdateBug(DROM_OBJECT* body, ZBUGDATA* record, int index, FramePass& pass) {
    DROM& scene = *context_.scene;

    // Ageing and death.
    record->life -= kLifePerFrame;
    if (!(record->life > 0.0f)) {
        if (Live(hoverObject) == body) {
            hoverObject.Reset();
        }
        if (Live(dragObject) == body) {
            dragObject.Reset();
        }
        if (watcher_ != nullptr) {
            watcher_->Dying(*body);
        }
        scene.RemoveObject(body);
        Remove(record);
        return;
    }

    // Running into any active stone stops the bug; in a running race it also sends the bug's
    // own stone rolling.
    if (!stonesOut_.Empty() && scene.HitTestAmong(body, stonesOut_.Near(*body)) != nullptr) {
        if (raceState == kRaceRunning) {
            record->stoneSpeed += StoneKick(Trait(record, "mass"), record->speed);
            if (watcher_ != nullptr) {
                watcher_->StoneHit(*body);
            }
        }
        record->speed = 0.0f;
    }

    if (record->stoneSpeed > 0.0f) {
        if (DROM_OBJECT* stone = Live(record->stone)) {
            stone->SetY(stone->y - record->stoneSpeed);
            stone->SetFrame(0, AnimationFrame(stone->y / kPixelsPerStoneFrame));
            // Bugs tested later in this update find it where it rolled to.
            stonesOut_.Update(stone);
        }
        record->stoneSpeed = std::max(record->stoneSpeed - kStoneDeceleration, 0.0f);
    }

    const float maxStamina = Trait(record, "stamina");
    record->stamina += Trait(record, "regeneration");
    if (record->stamina > maxStamina) {
        record->stamina = maxStamina;
    }

    body->SetY(body->y - record->speed);
    record->speed = std::max(record->speed - record->speed * kFriction, 0.0f);

    record->walkPhase += record->speed / 3.0f;
    if (record->walkPhase >= kAnimationFrames) {
        record->walkPhase = std::isfinite(record->walkPhase)
                                ? std::fmod(record->walkPhase, kAnimationFrames)
                                : 0.0f;
    }
    body->SetFrame(0, AnimationFrame(record->walkPhase));

    if (Live(record->parentA) == nullptr) {
        record->parentA.Reset();
    }
    if (Live(record->parentB) == nullptr) {
        record->parentB.Reset();
    }

    if (raceState >= kRaceRunning && body->y <= static_cast<float>(finishLineY)) {
        pass.finished = true;
    }

    switch (raceState) {
        case kRaceRunning: {
            const float acceleration =
                Trait(record, "power") / Trait(record, "mass") * kAccelerationScale;
            const float cost = acceleration * kStaminaPerAcceleration;
            if (record->stamina >= cost) {
                record->stamina -= cost;
                record->speed = std::min(record->speed + acceleration, Trait(record, "speed"));
            } else {
                record->speed = std::max(record->speed - kExhaustedSlowing, 0.0f);
            }
            break;
        }
        case kRaceRequested: {
            const float width = context_.screenWidth;
            const int count = pass.count;
            const float x = count > 1 ? kLineUpInset + static_cast<float>(index) *
                                                           (width - 2.0f * kLineUpInset) /
                                                           static_cast<float>(count - 1)
                                      : width * 0.5f;
            const auto startY = static_cast<float>(startLineY);
            body->SetX(x);
            body->SetY(startY);
            if (DROM_OBJECT* stone = Live(record->stone)) {
                pass.stonesLinedUp = KeyHeld(kKeyW);
                if (pass.stonesLinedUp) {
                    stone->SetX(x);
                    stone->SetY(startY - kStoneLead);
                    stone->visible = true;
                    stone->active = true;
                    // Out from here on, at its new place, for the bugs lined up after.
                    stonesOut_.Add(stone);
                    record->stoneSpeed = 0.0f;
                } else {
                    stone->visible = false;
                    stone->active = false;
                    stonesOut_.Remove(stone);
                }
            }
            break;
        }
        case kNoRace:
            record->speed = 0.0f;
            break;
        default:
            break;
    }
}
