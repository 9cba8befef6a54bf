// ZBUG: the bug population, with the mouse, breeding and race state that the world update drives.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/random_source.h"
#include "core/string_list.h"
#include "scene/hit_grid.h"
#include "scene/scene_ref.h"
#include "world/breeding_event.h"
#include "world/world_context.h"
#include "world/world_watcher.h"

class DROM_OBJECT;
class ZBUGDATA;

class ZBUG {
  public:
    // Race states.
    static constexpr std::int32_t kNoRace = 0;
    static constexpr std::int32_t kRaceRequested = 1;
    static constexpr std::int32_t kRaceRunning = 2;

    ZBUG();
    ~ZBUG();

    ZBUG(const ZBUG&) = delete;
    ZBUG& operator=(const ZBUG&) = delete;

    // Hands the world the scene, engine, schema and random sources it works with. Attaching an
    // empty context before the scene goes away lets the world be destroyed safely afterwards.
    void Attach(const WorldContext& context);
    const WorldContext& context() const { return context_; }

    // Population. Records are kept sorted by name (case-sensitive, newest first among equals)
    // and owned by the world; callers get plain pointers that stay valid until the record is
    // removed.
    const TStringList& bugs() const { return bugs_; }
    int RecordCount() const { return bugs_.Count(); }
    // Null for an index outside the list.
    ZBUGDATA* RecordAt(int index) const;

    // A new record with a random genome and a hidden, inactive stone at (x, y); no body.
    ZBUGDATA* AddBugRecord(std::string_view name, float x, float y);
    // A new bug: record, stone and a "zbugbug" body at (x, y) with its traits applied. Without
    // a "zbugbug" graphic the record stays without a body.
    ZBUGDATA* AddBug(float x, float y);
    // The record of the invisible mouse probe; its body becomes cursorObject.
    ZBUGDATA* AddCursor(float x, float y);
    // Frees the record at index and removes its stone. The body is left to the caller, but it
    // no longer points at the freed record. Indices outside the list are ignored.
    void RemoveAt(int index);
    // RemoveAt for the entry holding this record; records not listed are ignored.
    void Remove(const ZBUGDATA* record);
    // Removes every record and returns the race, labels, lines and mouse state to their start.
    void RemoveAll();
    // Adds count bugs at whole-number positions inside the spawn margin, x drawn before y.
    void spawnPopulation(int count = 5);

    // A trait derived from one gene by its fixed rule; the gene's raw value for a name without
    // a rule, and 0 for a missing record or an unknown gene.
    static float Trait(const ZBUGDATA* record, std::string_view geneName);
    // Fills stamina and life to their maxima and gives the body (when there is one) the colour
    // and size of the genes. Nothing happens without a record.
    static void ApplyTraits(DROM_OBJECT* body, ZBUGDATA* record);

    // One frame of the world: mouse, drop and breeding, then every bug's life, stone, stamina,
    // movement, animation and race rule. Every quantity is per frame; dt is not used.
    void Update(float dt, float mouseX, float mouseY);

    // The side, in pixels, of the square cells under which an update files the stones out, so
    // that each bug's stone test looks only at the stones near it. 0 files them all together:
    // every bug is then tested against every stone out. The answers are the same either way.
    void SetStoneCellSize(float pixels) { stonesOut_.SetCellSize(pixels); }

    // Active bug bodies counted by the last update.
    std::int32_t bugCount = 0;
    // 1 while labels and life bars are shown.
    std::int32_t showLabels = 0;
    std::int32_t raceState = kNoRace;
    std::int32_t startLineY = 0;
    std::int32_t finishLineY = 0;
    // The bug body under the mouse probe.
    SceneRef hoverObject;
    // The bug body being dragged, or the one last dropped onto empty ground.
    SceneRef dragObject;
    // The invisible probe that follows the mouse.
    SceneRef cursorObject;
    // Told of every child bred, bug deleted or dead, stone hit, line-up and finish as the
    // update makes them; it only watches. None by default. The game's hub is the one watcher
    // and tells everyone else.
    void SetWatcher(WorldWatcher* watcher) { watcher_ = watcher; }

  private:
    // The object behind a reference, or null when it has left the scene (or there is none).
    DROM_OBJECT* Live(const SceneRef& ref) const;
    bool KeyHeld(int key) const;
    IntegerRandomSource& PlacementRandom();
    UniformRandomSource& GeneRandom();

    void UpdateMouse(float mouseX, float mouseY, bool leftHeld, bool rightHeld);
    void UpdateDrop(bool leftHeld);
    // What the bugs of one update share.
    struct FramePass {
        // Bodies found this frame.
        int count = 0;
        // Some body reached the finish line in a running race.
        bool finished = false;
        // A body was lined up with its stone out (W held at its line-up).
        bool stonesLinedUp = false;
    };

    // One bug's frame: the index-th body found this frame.
    void UpdateBug(DROM_OBJECT* body, ZBUGDATA* record, int index, FramePass& pass);

    TStringList bugs_;
    WorldWatcher* watcher_ = nullptr;
    // The stones out during an update, filed by place: those active when it began and those its
    // line-up puts out, less those it takes in or that leave with a bug that dies. A bug is
    // tested only against the stones out near it, so hidden stones cost nothing and a crowd
    // of stones out costs what lies around each bug. Kept exact at every step of the update
    // (a stone that rolls or is lined up is filed again at once); emptied when it ends.
    HitGrid stonesOut_;
    WorldContext context_;
    // Used only while the context lends no random source of its own.
    IntegerRandomSource ownPlacementRandom_;
    UniformRandomSource ownGeneRandom_;
};
