// LineageAddition: the breeder's lineage tools in the running game: it writes each bug's
// lineage record into the hub's lineage book as it hears the bug bred or finds it hatched,
// keeps the selection, rings the selected bug, and runs the inspector (I), the naming of bugs
// there (F2) and the stable (Tab).
#pragma once

#include <cstdint>
#include <vector>

#include "app/addition.h"
#include "app/name_editor.h"
#include "stable/game_event.h"
#include "stable/lineage_book.h"
#include "stable/stable_table.h"
#include "ui/birth_card_panel.h"
#include "ui/lineage_view.h"
#include "ui/stable_panel.h"

class ExpectedPerformance;

class LineageAddition : public Addition, public GameEventListener {
  public:
    LineageAddition();

    void Start(GameHub& hub) override;
    void Stop() override;
    void BeforeFrame() override;
    void AfterWorldUpdate() override;
    void Render() override;
    void Dump(JsonBuilder& json) override;
    void DumpBug(JsonBuilder& json, const DROM_OBJECT& body, const ZBUGDATA& record) override;
    void OnGameEvent(const GameEvent& event) override;

    // The expected race times the stable and the inspector show, kept elsewhere (the goals keep
    // one book of them for the whole game); null shows none.
    void ReadExpected(ExpectedPerformance* expected) { expected_ = expected; }

  private:
    // A child bred during the world's update, waiting for its record.
    struct Birth {
        LineageId id = 0;
        LineageId parentA = 0;
        LineageId parentB = 0;
        std::int32_t cut = -1;
        std::int32_t mutatedBit = -1;
    };
    // Writes the records of this frame's newborns, marks the dead and drops what no living
    // bug needs any more.
    void Sync();

    GameHub* hub_ = nullptr;
    ExpectedPerformance* expected_ = nullptr;
    StableTable table_;
    LineageView view_;
    BirthCardPanel inspector_;
    StablePanel stable_;
    NameEditor names_;
    std::vector<Birth> births_;
    // Living bugs with a record marked alive.
    std::size_t aliveCount_ = 0;
};
