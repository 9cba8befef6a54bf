// Shared pieces of the scene tests: a headless engine held for a test's lifetime, and the
// game's graphics registered on an empty texture (no image files needed).
#pragma once

#include <gtest/gtest.h>

#include "engine/hge.h"
#include "gfx/hge_sprite.h"
#include "scene/drom.h"

// Holds one reference to a started headless engine.
class HeadlessEngine {
  public:
    HeadlessEngine() : hge_(hgeCreate(HGE_VERSION)) {
        hgeRunOptions options;
        options.headless = true;
        hge_->System_Configure(options);
        // The game's window and filtering.
        hge_->System_SetState(HGE_STATE_SCREEN_WIDTH, 960);
        hge_->System_SetState(HGE_STATE_SCREEN_HEIGHT, 960);
        hge_->System_SetState(HGE_STATE_TEXTURE_FILTER, true);
        started_ = hge_->System_Initiate();
    }
    ~HeadlessEngine() {
        if (started_) {
            hge_->System_Shutdown();
        }
        hge_->Release();
    }
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    HGE* operator->() const { return hge_; }
    HGE* get() const { return hge_; }
    bool started() const { return started_; }

  private:
    HGE* hge_;
    bool started_ = false;
};

// One registered graphic: frame and strip size, hot spot and at most one circle.
struct GraphicShape {
    const char* name;
    float frameWidth;
    float frameHeight;
    float stripWidth;
    float stripHeight;
    float hotX;
    float hotY;
    float circleX = 0.0f;
    float circleY = 0.0f;
    float circleRadius = -1.0f;  // negative: no circle
};

inline DROM_GRAPHICS* AddShape(DROM& scene, const GraphicShape& shape, HTEXTURE texture = 0) {
    DROM_GRAPHICS* graphic =
        scene.AddGraphic(shape.name, texture, shape.frameWidth, shape.frameHeight, shape.stripWidth,
                         shape.stripHeight);
    graphic->sprite->SetHotSpot(shape.hotX, shape.hotY);
    if (shape.circleRadius >= 0.0f) {
        graphic->circles.AddCircle(shape.circleX, shape.circleY, shape.circleRadius);
    }
    return graphic;
}

// The game's bug, stone and mouse-probe graphics, as the loader registers them.
inline const GraphicShape kBugShape{"zbugbug", 46, 46, 368, 46, 23, 16, 23, 16, 15};
inline const GraphicShape kStoneShape{"zbugstone", 24, 24, 192, 24, 12, 12, 12, 14, 8};
inline const GraphicShape kCursorShape{"mouse cursor", 4, 4, 0, 0, 2, 2, 2, 2, 2};

// A scene with the game's graphics on a started headless engine. The engine is declared first
// so that it outlives the scene's sprites.
class SceneWithGraphics : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(engine.started()) << engine->System_GetErrorMessage();
        bug = AddShape(scene, kBugShape);
        stone = AddShape(scene, kStoneShape);
        cursor = AddShape(scene, kCursorShape);
    }

    HeadlessEngine engine;
    DROM scene;
    DROM_GRAPHICS* bug = nullptr;
    DROM_GRAPHICS* stone = nullptr;
    DROM_GRAPHICS* cursor = nullptr;
};
