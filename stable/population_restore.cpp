/*
 * Turns the bugs of a world into plain saved values and builds bugs again from such values. A bug
 * has two halves here, a record in the world and a body in the scene, joined by the body's
 * userData and the record's body reference. Making one follows a fixed order: add it while private
 * random sources are lent, write its genome, apply the traits the genome gives, and, for a saved
 * bug, put its own life and stamina back last.
 */
#include "stable/population_restore.h"

#include <unordered_map>

#include "core/color_rgba.h"
#include "core/random_source.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/genome_code.h"
#include "world/world_context.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

constexpr const char* kBugName = "zbugbug";

// Lends the world random sources of its own for as long as it lives, so bugs made meanwhile
// draw nothing from the game's sources, and hands the game's back afterwards.
class PrivateRandom {
  public:
    explicit PrivateRandom(ZBUG& world) : world_(world), saved_(world.context()) {
        WorldContext lent = saved_;
        lent.placementRandom = &placement_;
        lent.geneRandom = &genes_;
        world_.Attach(lent);
    }
    // Runs before the members are destroyed, so the world stops pointing at the two lent sources
    // while they still exist.
    ~PrivateRandom() { world_.Attach(saved_); }
    // The lent context holds the addresses of this object's own members, so a copy would leave the
    // world tied to the wrong object.
    PrivateRandom(const PrivateRandom&) = delete;
    PrivateRandom& operator=(const PrivateRandom&) = delete;

  private:
    ZBUG& world_;
    WorldContext saved_;
    IntegerRandomSource placement_;
    UniformRandomSource genes_;
};

}  // namespace

std::vector<LiveBug> LiveBugs(ZBUG& world) {
    std::vector<LiveBug> bugs;
    DROM* scene = world.context().scene;
    if (scene == nullptr) {
        return bugs;
    }
    const int count = scene->Query(kBugName);
    bugs.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        DROM_OBJECT* body = scene->QueryResult(i);
        // Bodies without a record are left out, so both pointers of each returned bug can be
        // followed.
        if (body != nullptr && body->userData != nullptr) {
            bugs.push_back({body, static_cast<ZBUGDATA*>(body->userData)});
        }
    }
    return bugs;
}

SavedBug SavedBugOf(const LiveBug& bug) {
    SavedBug saved;
    saved.genome = GenomeCode::BitsOf(bug.record->genome);
    saved.x = bug.body->x;
    saved.y = bug.body->y;
    saved.life = bug.record->life;
    saved.stamina = bug.record->stamina;
    saved.walkPhase = bug.record->walkPhase;
    saved.generation = bug.record->generation;
    return saved;
}

std::vector<LiveBug> RestoreBugs(ZBUG& world, const std::vector<SavedBug>& bugs) {
    DROM* scene = world.context().scene;
    // Every bug goes, with or without a body; the probe's record ("mouse cursor") stays.
    for (int i = world.RecordCount() - 1; i >= 0; --i) {
        // Going down from the last index, a removal cannot shift a record that is still to be
        // visited.
        ZBUGDATA* record = world.RecordAt(i);
        if (record == nullptr || record->name != kBugName) {
            continue;
        }
        if (scene != nullptr) {
            if (DROM_OBJECT* body = scene->Lookup(record->body)) {
                scene->RemoveObject(body);
            }
        }
        world.RemoveAt(i);
    }
    world.hoverObject.Reset();
    world.dragObject.Reset();
    world.raceState = ZBUG::kNoRace;

    // Sized up front because the loop below fills it from the back, by index.
    std::vector<LiveBug> restored(bugs.size());
    std::unordered_map<std::uint64_t, DROM_OBJECT*> bodies;
    {
        PrivateRandom lent(world);
        // Bodies share one depth, and among equals the scene puts the newest first: made from
        // the last to the first, they come out of the update's query in the saved order.
        for (std::size_t i = bugs.size(); i-- > 0;) {
            const SavedBug& saved = bugs[i];
            ZBUGDATA* record = world.AddBug(saved.x, saved.y);
            // The genome must be in place before the traits are applied, since they are read from
            // it.
            GenomeCode::WriteBits(saved.genome, record->genome);
            DROM_OBJECT* body = scene != nullptr ? scene->Lookup(record->body) : nullptr;
            ZBUG::ApplyTraits(body, record);
            // Applying the traits sets full life and stamina, so the saved values have to be
            // written after it.
            record->life = saved.life;
            record->stamina = saved.stamina;
            record->walkPhase = saved.walkPhase;
            record->generation = saved.generation;
            restored[i] = {body, record};
            if (body != nullptr) {
                // If two saved bugs share an id, the one earlier in the list wins, as it is made
                // later and overwrites the entry.
                bodies[saved.id] = body;
            }
        }
    }
    // Parents need a pass of their own: a bug may be made before its parent, whose body is known
    // only once all are made. A parent that is not among the restored bodies leaves the reference
    // as it was.
    for (std::size_t i = 0; i < bugs.size(); ++i) {
        const auto& parents = bugs[i].lineage.parents;
        if (!parents) {
            continue;
        }
        if (auto a = bodies.find((*parents)[0]); a != bodies.end()) {
            restored[i].record->parentA = SceneRef(a->second);
        }
        if (auto b = bodies.find((*parents)[1]); b != bodies.end()) {
            restored[i].record->parentB = SceneRef(b->second);
        }
    }
    return restored;
}

LiveBug HatchBug(ZBUG& world, std::uint64_t genomeBits, float x, float y) {
    DROM* scene = world.context().scene;
    ZBUGDATA* record = nullptr;
    {
        PrivateRandom lent(world);
        record = world.AddBug(x, y);
    }
    GenomeCode::WriteBits(genomeBits, record->genome);
    record->walkPhase = 0.0f;
    DROM_OBJECT* body = scene != nullptr ? scene->Lookup(record->body) : nullptr;
    ZBUG::ApplyTraits(body, record);
    return {body, record};
}

std::uint32_t TintOfGenome(const ZBUG& world, std::uint64_t genomeBits) {
    if (world.context().schema == nullptr) {
        return 0xFFFFFFFFu;
    }
    // A record on the stack that never enters the world. InitRandom ties its genome to the schema,
    // and the bits written next replace what it drew.
    ZBUGDATA record(kBugName);
    UniformRandomSource unused;
    record.genome.InitRandom(world.context().schema, unused);
    GenomeCode::WriteBits(genomeBits, record.genome);
    // The colour the traits give a body, without making one (bodies take serials).
    const auto channel = [&record](const char* gene) {
        // Scales a colour trait from 0 to 255 down to 0 to 1: 51 becomes 0.2.
        return ZBUG::Trait(&record, gene) / 255.0f;
    };
    return ColorRGBA(channel("red"), channel("green"), channel("blue"), 1.0f).ToARGB();
}
