// Hit tests of a scene: collision circles carried into the screen, and bounding boxes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/hge_rect.h"
#include "gfx/hge_sprite.h"
#include "scene/drom.h"
#include "scene/hit_reach.h"

bool DROM::PlaceCircles(const DROM_OBJECT& object, DROM_COLLISIONCIRCLE& out) {
    out.Clear();
    const DROM_GRAPHICS* graphic = object.graphic;
    if (graphic == nullptr || graphic->circles.Empty()) {
        return false;
    }
    float hotX = 0.0f;
    float hotY = 0.0f;
    if (graphic->sprite) {
        graphic->sprite->GetHotSpot(&hotX, &hotY);
    }
    const double scale = object.scale;
    for (int i = 0; i < graphic->circles.Count(); ++i) {
        const DROM_COLLISIONCIRCLE::Circle circle = graphic->circles.At(i);
        // Each circle keeps its offset from the hot spot, turned with the object (clockwise on
        // screen for a positive angle, as the sprite turns) and stretched by its scale.
        const float dx = hotX - circle.x;
        const float dy = hotY - circle.y;
        const float distance = static_cast<float>(
            std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        const double direction = ((dx == 0.0f && dy == 0.0f) ? 0.0 : std::atan2(dy, dx)) +
                                 static_cast<double>(object.angle) - std::numbers::pi;
        const double reach = static_cast<double>(distance) * scale;
        out.AddCircle(static_cast<float>(object.x + std::cos(direction) * reach),
                      static_cast<float>(object.y + std::sin(direction) * reach),
                      static_cast<float>(circle.radius * scale));
    }
    return true;
}

std::unique_ptr<DROM_COLLISIONCIRCLE> DROM::WorldCircles(const DROM_OBJECT* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto circles = std::make_unique<DROM_COLLISIONCIRCLE>();
    if (!PlaceCircles(*object, *circles)) {
        return nullptr;
    }
    return circles;
}

bool DROM::ObjectBox(const DROM_OBJECT* object, hgeRect& box) {
    box.Clear();
    if (object == nullptr || object->graphic == nullptr || !object->graphic->sprite) {
        return false;
    }
    object->graphic->sprite->GetBoundingBox(object->x, object->y, &box);
    return true;
}

template <typename NextCandidate>
DROM_OBJECT* DROM::FirstHit(const DROM_OBJECT* probe, NextCandidate next) {
    if (probe == nullptr) {
        return nullptr;
    }
    hgeRect probeBox;
    ObjectBox(probe, probeBox);
    // Both circle lists live here and are refilled per candidate: with the game's one circle
    // per graphic, a hit test allocates nothing.
    DROM_COLLISIONCIRCLE probeCircles;
    const bool probeHasCircles = PlaceCircles(*probe, probeCircles);
    DROM_COLLISIONCIRCLE candidateCircles;
    const double probeReach = probeHasCircles ? HitReach::OfObject(*probe) : 0.0;
    // Candidates of one name share their graphic; its reach is worked out once.
    const DROM_GRAPHICS* reachGraphic = nullptr;
    double graphicReach = 0.0;

    while (DROM_OBJECT* candidate = next()) {
        if (candidate == probe || !candidate->active) {
            continue;
        }
        const DROM_GRAPHICS* graphic = candidate->graphic;
        const bool candidateHasCircles = graphic != nullptr && !graphic->circles.Empty();
        bool hit = false;
        if (probeHasCircles && candidateHasCircles) {
            if (graphic != reachGraphic) {
                reachGraphic = graphic;
                graphicReach = HitReach::OfGraphic(*graphic);
            }
            // Far apart, no circle of one can touch a circle of the other: skip the exact
            // test, which would say the same.
            if (HitReach::FarApart(
                    *probe, probeReach, *candidate,
                    graphicReach * std::fabs(static_cast<double>(candidate->scale)))) {
                continue;
            }
            PlaceCircles(*candidate, candidateCircles);
            hit = probeCircles.CirclesOverlap(&candidateCircles);
        } else {
            hgeRect candidateBox;
            ObjectBox(candidate, candidateBox);
            hit = !probeBox.clean && !candidateBox.clean && probeBox.Intersect(&candidateBox);
        }
        if (hit) {
            return candidate;
        }
    }
    return nullptr;
}

DROM_OBJECT* DROM::HitTest(const DROM_OBJECT* probe, std::string_view prefix) const {
    if (probe == nullptr) {
        return nullptr;
    }
    auto entry = nameIndex_.WalkFrom(nameIndex_.LowerBound(prefix));
    // Null entries are passed over.
    return FirstHit(probe, [&]() -> DROM_OBJECT* {
        while (!entry.Done() && std::string_view(entry->text).starts_with(prefix)) {
            auto* candidate = static_cast<DROM_OBJECT*>(entry->value);
            entry.Next();
            if (candidate != nullptr) {
                return candidate;
            }
        }
        return nullptr;
    });
}

DROM_OBJECT* DROM::HitTestAmong(const DROM_OBJECT* probe,
                                std::span<DROM_OBJECT* const> candidates) const {
    std::size_t at = 0;
    return FirstHit(probe, [&]() -> DROM_OBJECT* {
        while (at < candidates.size()) {
            if (DROM_OBJECT* candidate = candidates[at++]) {
                return candidate;
            }
        }
        return nullptr;
    });
}
