// WorldFixture: a small bug world on a headless engine, with the game's three bug graphics
// registered without image files, and helpers to set genes and press buttons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "core/random_source.h"
#include "engine/hge.h"
#include "genetics/bug_genes.h"
#include "genetics/zema_genom.h"
#include "gfx/hge_sprite.h"
#include "scene/drom.h"
#include "world/world_context.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

class WorldFixture : public ::testing::Test {
  protected:
    // Far from every bug, so nothing is hovered.
    static constexpr float kAway = -1000.0f;

    WorldFixture() : schema_("ZemaBugs") {
        hge_ = hgeCreate(HGE_VERSION);
        hgeRunOptions options;
        options.headless = true;
        hge_->System_Configure(options);
        hge_->System_Initiate();

        RegisterGraphic("zbugbug", 46, 46, 368, 46, 23, 16, 23, 16, 15);
        RegisterGraphic("zbugstone", 24, 24, 192, 24, 12, 12, 12, 14, 8);
        RegisterGraphic("mouse cursor", 4, 4, 4, 4, 2, 2, 2, 2, 2);
        RegisterBugGenes(schema_);

        WorldContext context;
        context.scene = &scene_;
        context.engine = hge_;
        context.schema = &schema_;
        context.placementRandom = &placement_;
        context.geneRandom = &genes_;
        world_.Attach(context);
        // What the game's reset does: an empty world with the mouse probe.
        world_.RemoveAll();
        world_.AddCursor(0.0f, 0.0f);
    }

    ~WorldFixture() override {
        for (int key : {static_cast<int>(HGE_KEY_LBUTTON), static_cast<int>(HGE_KEY_RBUTTON),
                        static_cast<int>('W')}) {
            Release(key);
        }
        // The world lets go of its records while the scene still exists.
        world_.RemoveAll();
        hge_->System_Shutdown();
        hge_->Release();
    }

    void RegisterGraphic(std::string_view name, float w, float h, float stripW, float stripH,
                         float hotX, float hotY, float circleX, float circleY, float radius) {
        DROM_GRAPHICS* graphic = scene_.AddGraphic(name, 0, w, h, stripW, stripH);
        graphic->sprite->SetHotSpot(hotX, hotY);
        graphic->circles.AddCircle(circleX, circleY, radius);
    }

    void Hold(int key) { hge_->Input_ApplyEvent({hgeInputEvent::Type::KeyDown, key}); }
    void Release(int key) { hge_->Input_ApplyEvent({hgeInputEvent::Type::KeyUp, key}); }

    // One game frame: the engine starts the frame (a key let go is no longer read as held),
    // then the world updates, as the game's frame function does.
    void Step(float mouseX = kAway, float mouseY = kAway) {
        hge_->System_StepFrame();
        world_.Update(0.02f, mouseX, mouseY);
    }

    // Every bit of the genome set or cleared.
    static void SetAllGenes(ZBUGDATA* record, bool on) {
        for (int k = 0; k < record->genome.totalBits(); ++k) {
            record->genome.SetBit(k, on);
        }
    }

    // One gene's value, written bit by bit into the genome.
    static void SetGene(ZBUGDATA* record, std::string_view gene, std::uint32_t value) {
        const int index = record->genome.GeneIndex(gene);
        ASSERT_GE(index, 0) << gene;
        int start = 0;
        for (int i = 0; i < index; ++i) {
            start += record->genome.GeneWidth(i);
        }
        for (int b = 0; b < record->genome.GeneWidth(index); ++b) {
            record->genome.SetBit(start + b, ((value >> b) & 1u) != 0);
        }
    }

    // A bug at (x, y) with every gene at its minimum or maximum, its traits applied.
    ZBUGDATA* MakeBug(float x, float y, bool maxGenes = true) {
        ZBUGDATA* record = world_.AddBug(x, y);
        SetAllGenes(record, maxGenes);
        ZBUG::ApplyTraits(Body(record), record);
        return record;
    }

    DROM_OBJECT* Body(const ZBUGDATA* record) const { return scene_.Lookup(record->body); }
    DROM_OBJECT* Stone(const ZBUGDATA* record) const { return scene_.Lookup(record->stone); }
    bool InScene(const DROM_OBJECT* object) const { return scene_.DrawIndexOf(object) >= 0; }

    int CountNamed(std::string_view name) const {
        int count = 0;
        for (int i = 0; i < scene_.ObjectCount(); ++i) {
            if (scene_.ObjectAt(i)->name == name) {
                ++count;
            }
        }
        return count;
    }

    HGE* hge_ = nullptr;
    DROM scene_;
    ZEMA_GENOM schema_;
    IntegerRandomSource placement_{12345};
    UniformRandomSource genes_{67890};
    ZBUG world_;
};
