// Hit tests of a scene: collision circles carried into the screen, and bounding boxes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/hge_rect.h"
#include "gfx/hge_sprite.h"
#include "scene/drom.h"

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

namespace {

// How far, unscaled, the graphic's circles reach from its hot spot: every circle of an object
// lies within this distance times the object's scale of the object's position, whatever its
// angle.
double GraphicReach(const DROM_GRAPHICS& graphic) {
    float hotX = 0.0f;
    float hotY = 0.0f;
    if (graphic.sprite) {
        graphic.sprite->GetHotSpot(&hotX, &hotY);
    }
    double reach = 0.0;
    for (int i = 0; i < graphic.circles.Count(); ++i) {
        const DROM_COLLISIONCIRCLE::Circle circle = graphic.circles.At(i);
        const double dx = static_cast<double>(hotX) - static_cast<double>(circle.x);
        const double dy = static_cast<double>(hotY) - static_cast<double>(circle.y);
        reach = std::max(
            reach, std::sqrt(dx * dx + dy * dy) + std::fabs(static_cast<double>(circle.radius)));
    }
    return reach;
}

double CircleReach(const DROM_OBJECT& object) {
    return object.graphic != nullptr
               ? GraphicReach(*object.graphic) * std::fabs(static_cast<double>(object.scale))
               : 0.0;
}

// True only when the two objects' circles cannot possibly touch. The exact test works in
// floats, so a margin far above their rounding keeps every close call for it; a NaN or an
// infinity anywhere makes the comparison false, and the exact test decides.
bool FarApart(const DROM_OBJECT& a, double reachA, const DROM_OBJECT& b, double reachB) {
    const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
    const double size = std::fabs(static_cast<double>(a.x)) + std::fabs(static_cast<double>(a.y)) +
                        std::fabs(static_cast<double>(b.x)) + std::fabs(static_cast<double>(b.y)) +
                        reachA + reachB;
    const double limit = reachA + reachB + 1.0e-3 + 1.0e-5 * size;
    return dx * dx + dy * dy > limit * limit;
}

}  // namespace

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
    const double probeReach = probeHasCircles ? CircleReach(*probe) : 0.0;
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
                graphicReach = GraphicReach(*graphic);
            }
            // Far apart, no circle of one can touch a circle of the other: skip the exact
            // test, which would say the same.
            if (FarApart(*probe, probeReach, *candidate,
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
            DROM_OBJECT* candidate = candidates[at++];
            // Only members are ever read: anything else is passed over unread.
            if (index_.Contains(candidate)) {
                return candidate;
            }
        }
        return nullptr;
    });
}
