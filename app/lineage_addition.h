// LineageAddition: the breeder's lineage tools in the running game: it writes each bug's
// lineage record as it is hatched or bred, keeps the selection, rings the selected bug, and
// runs the inspector (I) and the stable (Tab).
#pragma once

#include <cstdint>
#include <vector>

#include "app/addition.h"
#include "scene/scene_ref.h"
#include "stable/lineage_book.h"
#include "stable/stable_table.h"
#include "ui/birth_card_panel.h"
#include "ui/lineage_view.h"
#include "ui/stable_panel.h"

struct BreedingEvent;

class LineageAddition : public Addition {
  public:
    LineageAddition();

    void Start() override;
    void Stop() override;
    void BeforeFrame() override;
    void AfterWorldUpdate() override;
    void Render() override;
    void Dump(JsonBuilder& json) override;
    void DumpBug(JsonBuilder& json, const DROM_OBJECT& body, const ZBUGDATA& record) override;

  private:
    // A child bred during the world's update, waiting for the id the stable gives it after.
    struct Birth {
        SceneRef body;
        LineageId parentA = 0;
        LineageId parentB = 0;
        std::int32_t cut = -1;
        std::int32_t mutatedBit = -1;
    };
    void OnBred(const BreedingEvent& event);
    // Writes the records of this frame's newborns, marks the dead and drops what no living
    // bug needs any more.
    void Sync();

    LineageBook book_;
    StableTable table_;
    LineageView view_;
    BirthCardPanel inspector_;
    StablePanel stable_;
    std::vector<Birth> births_;
    // Living bugs with a record marked alive.
    std::size_t aliveCount_ = 0;
};

// The lineage records of the running game (the population file reads and writes them).
LineageBook& Lineage();
