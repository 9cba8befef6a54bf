#include "world/zbug.h"

#include <memory>

#include "scene/drom.h"
#include "scene/drom_object.h"
#include "world/zbug_data.h"

namespace {

constexpr const char* kBugName = "zbugbug";
constexpr const char* kStoneName = "zbugstone";
constexpr const char* kCursorName = "mouse cursor";
constexpr std::int32_t kWalkFrames = 8;
constexpr float kLineInset = 64.0f;

// Truncates toward zero; values that no 32-bit integer can hold (and NaN) give 0.
std::int32_t TruncateToInt(float value) {
    if (!(value > -2147483648.0f && value < 2147483648.0f)) {
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

ZBUG::ZBUG() : bugs_(/*sorted=*/true, /*caseSensitive=*/true) {}

ZBUG::~ZBUG() {
    RemoveAll();
}

void ZBUG::Attach(const WorldContext& context) {
    context_ = context;
}

ZBUGDATA* ZBUG::RecordAt(int index) const {
    if (index < 0 || index >= bugs_.Count()) {
        return nullptr;
    }
    return static_cast<ZBUGDATA*>(bugs_.Value(index));
}

DROM_OBJECT* ZBUG::Live(const SceneRef& ref) const {
    return context_.scene != nullptr ? context_.scene->Lookup(ref) : nullptr;
}

bool ZBUG::KeyHeld(int key) const {
    return context_.engine != nullptr && context_.engine->Input_GetKeyState(key);
}

IntegerRandomSource& ZBUG::PlacementRandom() {
    return context_.placementRandom != nullptr ? *context_.placementRandom : ownPlacementRandom_;
}

UniformRandomSource& ZBUG::GeneRandom() {
    return context_.geneRandom != nullptr ? *context_.geneRandom : ownGeneRandom_;
}

ZBUGDATA* ZBUG::AddBugRecord(std::string_view name, float x, float y) {
    auto record = std::make_unique<ZBUGDATA>(name);
    record->genome.InitRandom(context_.schema, GeneRandom());
    record->walkPhase = static_cast<float>(PlacementRandom().Below(kWalkFrames));

    if (DROM* scene = context_.scene) {
        DROM_OBJECT* stone = scene->CreateObject(kStoneName, scene->FindGraphic(kStoneName), x, y);
        if (stone != nullptr) {
            stone->visible = false;
            stone->active = false;
            record->stone = SceneRef(stone);
        }
    }

    // The list takes ownership only once the entry is in; until then the unique_ptr holds it.
    ZBUGDATA* added = record.get();
    bugs_.Add(added->name, added);
    record.release();
    return added;
}

ZBUGDATA* ZBUG::AddBug(float x, float y) {
    ZBUGDATA* record = AddBugRecord(kBugName, x, y);
    DROM* scene = context_.scene;
    if (scene == nullptr) {
        return record;
    }
    auto* graphic = scene->FindGraphic(kBugName);
    if (graphic == nullptr) {
        return record;
    }
    // All bodies share depth 0, so they stay behind the stones, which keep their creation y.
    DROM_OBJECT* body = scene->CreateObjectAt(kBugName, graphic, x, y, 0.0f);
    if (body == nullptr) {
        // The scene is full: the record lives on without a body, like one whose graphic is
        // missing, so it is neither drawn nor hit.
        return record;
    }
    body->userData = record;
    record->body = SceneRef(body);
    ApplyTraits(body, record);
    return record;
}

ZBUGDATA* ZBUG::AddCursor(float x, float y) {
    ZBUGDATA* record = AddBugRecord(kCursorName, x, y);
    DROM* scene = context_.scene;
    if (scene == nullptr) {
        return record;
    }
    auto* graphic = scene->FindGraphic(kCursorName);
    if (graphic == nullptr) {
        return record;
    }
    DROM_OBJECT* probe = scene->CreateObject(kCursorName, graphic, x, y);
    if (probe == nullptr) {
        return record;
    }
    probe->userData = record;
    probe->visible = false;
    record->body = SceneRef(probe);
    cursorObject = SceneRef(probe);
    return record;
}

void ZBUG::RemoveAt(int index) {
    if (index < 0 || index >= bugs_.Count()) {
        return;
    }
    std::unique_ptr<ZBUGDATA> record(static_cast<ZBUGDATA*>(bugs_.Value(index)));
    bugs_.Delete(index);
    if (!record) {
        return;
    }
    // Only the stone the record remembers goes, never a later object that took its place.
    if (DROM_OBJECT* stone = Live(record->stone)) {
        // An update under way tests its bugs against the stones out; a stone that is gone
        // leaves them first.
        stonesOut_.Remove(stone);
        context_.scene->RemoveObject(stone);
    }
    // A body that outlives its record must not lead anyone to the freed record.
    if (DROM_OBJECT* body = Live(record->body); body != nullptr && body->userData == record.get()) {
        body->userData = nullptr;
    }
}

void ZBUG::Remove(const ZBUGDATA* record) {
    if (record == nullptr) {
        return;
    }
    RemoveAt(bugs_.IndexOfValue(record));
}

void ZBUG::RemoveAll() {
    // From the back: nothing after a removed record has to move up.
    while (!bugs_.Empty()) {
        RemoveAt(bugs_.Count() - 1);
    }
    hoverObject.Reset();
    dragObject.Reset();
    showLabels = 0;
    raceState = kNoRace;
    startLineY = TruncateToInt(context_.screenHeight - kLineInset);
    finishLineY = TruncateToInt(kLineInset);
}

void ZBUG::spawnPopulation(int count) {
    const float margin = context_.spawnMargin;
    IntegerRandomSource& random = PlacementRandom();
    const std::int32_t spanX = TruncateToInt(context_.screenWidth - 2.0f * margin);
    const std::int32_t spanY = TruncateToInt(context_.screenHeight - 2.0f * margin);
    for (int i = 0; i < count; ++i) {
        const float x = margin + static_cast<float>(random.Below(spanX));
        const float y = margin + static_cast<float>(random.Below(spanY));
        AddBug(x, y);
    }
}
