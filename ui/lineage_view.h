// LineageView: what the inspector, the stable and the selection ring share: the game's world
// and scene, the stable's book of bugs, the lineage records and the list, the expected race
// times, and the selected and highlighted bugs. The pointers are not owned.
#pragma once

#include <cstdint>

class BugRegistry;
class DROM;
class DROM_OBJECT;
class ExpectedPerformance;
class HGE;
class LineageBook;
class NameField;
class StableTable;
class ZBUG;

struct LineageView {
    HGE* engine = nullptr;
    ZBUG* world = nullptr;
    DROM* scene = nullptr;
    BugRegistry* registry = nullptr;
    LineageBook* lineage = nullptr;
    StableTable* table = nullptr;
    // Every genome's expected race times, kept by the goals; null when there are none to read.
    ExpectedPerformance* expected = nullptr;
    // The selected bug's id, 0 for none. Selecting never touches the world's hovered or
    // dragged bug.
    std::uint32_t selected = 0;
    // The bug of the stable's row under the pointer, 0 for none; it is ringed on the field.
    std::uint32_t highlighted = 0;
    // The game frame, which times the ring's pulse.
    long long frame = 0;
    // Now on the population's time line, which birth frames count (GameHub::PopulationFrame).
    long long populationFrame = 0;
    // The name being typed, if any (the inspector shows it in place of the name).
    const NameField* naming = nullptr;
    // The bug whose name was clicked in the inspector this frame, 0 for none: its renaming is
    // asked for.
    std::uint32_t renameAsked = 0;

    // The living body of that id, or null.
    DROM_OBJECT* BodyOf(std::uint32_t id) const;
    // The id of the bug under the world's mouse probe, 0 for none.
    std::uint32_t HoveredId() const;
};
