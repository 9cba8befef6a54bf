// The per-frame paths of a scene (the hit tests of every bug, and drawing) must not touch the
// heap. This binary replaces the global allocator to count every allocation made while a test
// asks it to, so it runs apart from the other scene tests.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "scene/drom.h"
#include "scene/hit_grid.h"
#include "tests/scene/scene_test_support.h"

namespace {

bool counting = false;
std::size_t allocations = 0;

// Counts the allocations made while it lives.
class AllocationCounter {
  public:
    AllocationCounter() {
        allocations = 0;
        counting = true;
    }
    ~AllocationCounter() { counting = false; }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    std::size_t Count() const { return allocations; }
};

}  // namespace

// Our replacements hand out malloc memory and give it back with free, which GCC cannot see
// through. The array forms fall back on these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) {
        ++allocations;
    }
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

class SceneAllocations : public SceneWithGraphics {
  protected:
    void SetUp() override {
        SceneWithGraphics::SetUp();
        probe = scene.CreateObject("mouse cursor", cursor, 0.0f, 0.0f);
        for (int i = 0; i < 30; ++i) {
            const float x = 20.0f + 30.0f * static_cast<float>(i);
            DROM_OBJECT* body = scene.CreateObject("zbugbug", bug, x, 500.0f);
            body->tinted = true;
            body->tint = 0xFF808080u + static_cast<std::uint32_t>(i);
            body->SetFrame(0, i % 8);
            scene.SetDepth(body, 0.0f);
            scene.CreateObject("zbugstone", stone, x, 400.0f)->active = (i % 2 == 0);
        }
    }
    DROM_OBJECT* probe = nullptr;
};

}  // namespace

TEST_F(SceneAllocations, HitTestsAllocateNothing) {
    int hits = 0;
    std::size_t count = 0;
    {
        AllocationCounter counter;
        for (float x = 0.0f; x < 960.0f; x += 7.0f) {
            probe->SetX(x);
            probe->SetY(500.0f);
            hits += scene.HitTest(probe, "zbugbug") != nullptr ? 1 : 0;
            scene.HitTest(probe, "zbugstone");
            scene.HitTest(probe, "nothing");
        }
        for (int i = 0; i < scene.DrawCount(); ++i) {
            scene.HitTest(scene.DrawAt(i), "zbug");
        }
        count = counter.Count();
    }
    EXPECT_EQ(count, 0u);
    EXPECT_GT(hits, 30) << "the probe passes over every bug";
}

TEST_F(SceneAllocations, DrawingAllocatesNothing) {
    // The first frame may let the engine set up its own buffers.
    engine->Gfx_BeginScene();
    scene.Draw();
    engine->Gfx_EndScene();
    std::size_t count = 0;
    engine->Gfx_BeginScene();
    {
        AllocationCounter counter;
        scene.Draw();
        count = counter.Count();
    }
    engine->Gfx_EndScene();
    EXPECT_EQ(count, 0u);
}

TEST_F(SceneAllocations, AGridFilledAgainEveryFrameAllocatesNothing) {
    HitGrid grid;
    std::vector<DROM_OBJECT*> stones;
    for (int i = 0; i < scene.DrawCount(); ++i) {
        if (scene.DrawAt(i)->name == "zbugstone") {
            stones.push_back(scene.DrawAt(i));
        }
    }
    // What one frame of the world does with its stones out: file them, move some, take one
    // away, and list those near each bug.
    const auto frame = [&] {
        std::size_t listed = 0;
        grid.Clear();
        for (DROM_OBJECT* out : stones) {
            grid.Add(out);
        }
        for (DROM_OBJECT* out : stones) {
            out->SetY(out->y - 40.0f);
            grid.Update(out);
        }
        grid.Remove(stones.front());
        for (int i = 0; i < scene.DrawCount(); ++i) {
            listed += grid.Near(*scene.DrawAt(i)).size();
        }
        return listed;
    };
    // The first frame sizes the grid.
    frame();
    std::size_t count = 0;
    std::size_t listed = 0;
    {
        AllocationCounter counter;
        listed = frame();
        count = counter.Count();
    }
    EXPECT_EQ(count, 0u);
    EXPECT_GT(listed, 0u);
}
