#include "scene/drom.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

#include "gfx/hge_sprite.h"

namespace {

bool BeginsWith(const std::string& text, std::string_view prefix) {
    return std::string_view(text).starts_with(prefix);
}

// The whole part of a depth, truncated toward zero. Depths the draw order was never meant to
// see still get a place: NaN counts as 0 and anything beyond the 32-bit range is held at its
// end, so no depth can overflow the key's arithmetic.
std::int64_t WholeDepth(float depth) {
    constexpr float kTwoTo31 = 2147483648.0f;
    if (std::isnan(depth)) {
        return 0;
    }
    if (depth >= kTwoTo31) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (depth < -kTwoTo31) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int64_t>(depth);
}

}  // namespace

DROM::DROM() = default;

DROM::~DROM() {
    RemoveAllObjects();
}

// --- Objects ---

std::string DROM::DepthKey(float depth, std::int32_t number) {
    constexpr std::int64_t kDepthOffset = 1'000'000'000;
    constexpr std::size_t kDepthDigits = 11;
    // Depths from -999,999,999 up give keys as they always were. Anything deeper is held at
    // 0 so a key never carries a sign; sums stay below 10^10, so the depth part is always
    // exactly 11 digits and text order follows depth order everywhere.
    std::int64_t sum = WholeDepth(depth) + kDepthOffset;
    if (sum < 0) {
        sum = 0;
    }
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, sum);
    const std::string_view depthText(digits, static_cast<std::size_t>(written.ptr - digits));
    char numberDigits[16];
    const auto numberWritten =
        std::to_chars(numberDigits, numberDigits + sizeof numberDigits, number);

    std::string key;
    key.reserve(kDepthDigits + sizeof numberDigits);
    key.append(kDepthDigits - depthText.size(), '0');
    key.append(depthText);
    key.append(numberDigits, numberWritten.ptr);
    return key;
}

DROM_OBJECT* DROM::CreateObject(std::string_view name, DROM_GRAPHICS* graphic, float x, float y) {
    // Numbers must stay unique among the living; after two billion objects in one run there
    // is no next one, and the caller gets null as for any object that could not be made.
    if (lastObjectNumber_ == std::numeric_limits<std::int32_t>::max()) {
        return nullptr;
    }
    const std::int32_t number = lastObjectNumber_ + 1;
    lastObjectNumber_ = number;

    auto owned = std::make_unique<DROM_OBJECT>(name, graphic, x, y, number);
    DROM_OBJECT* object = owned.get();
    char numberText[16];
    const auto written = std::to_chars(numberText, numberText + sizeof numberText, number);
    index_.Add(object);
    index_.Inserted(SceneIndex::kObjects,
                    objects_.Add(std::string_view(numberText, static_cast<std::size_t>(written.ptr -
                                                                                       numberText)),
                                 object));
    ownedObjects_.push_back(std::move(owned));
    index_.Inserted(SceneIndex::kNames, nameIndex_.Add(object->name, object));
    index_.Inserted(SceneIndex::kDrawOrder,
                    drawOrder_.Add(DepthKey(object->depth, number), object));
    return object;
}

int DROM::PositionIn(SceneIndex::List list, const DROM_OBJECT* object,
                     const TStringList& entries) const {
    const int known = index_.KnownPosition(list, object);
    return known >= 0 ? known : entries.IndexOfValue(object);
}

void DROM::RemoveObject(DROM_OBJECT* object) {
    // Membership is checked by address before anything is read from the object, so a pointer
    // that is not ours (or no longer anything) is never touched.
    if (!index_.Contains(object)) {
        return;
    }
    const int index = PositionIn(SceneIndex::kObjects, object, objects_);
    objects_.Delete(index);
    index_.Erased(SceneIndex::kObjects, index);
    const int nameIndex = PositionIn(SceneIndex::kNames, object, nameIndex_);
    nameIndex_.Delete(nameIndex);
    index_.Erased(SceneIndex::kNames, nameIndex);
    const int drawIndex = PositionIn(SceneIndex::kDrawOrder, object, drawOrder_);
    drawOrder_.Delete(drawIndex);
    index_.Erased(SceneIndex::kDrawOrder, drawIndex);
    index_.Remove(object);
    const int resultIndex = queryResults_.IndexOfValue(object);
    if (resultIndex >= 0) {
        queryResults_.SetValue(resultIndex, nullptr);
    }
    ownedObjects_.erase(ownedObjects_.begin() + index);
}

void DROM::RemoveAllObjects() {
    // The same end as removing the oldest object until none is left, in one step: every
    // query result is one of ours, so every one reads null from now on.
    for (int i = 0; i < queryResults_.Count(); ++i) {
        queryResults_.SetValue(i, nullptr);
    }
    objects_.Clear();
    nameIndex_.Clear();
    drawOrder_.Clear();
    index_.Clear();
    ownedObjects_.clear();
    lastObjectNumber_ = 0;
}

int DROM::DrawIndexOf(const DROM_OBJECT* object) const {
    if (object == nullptr) {
        return -1;
    }
    return index_.Find(SceneIndex::kDrawOrder, object, drawOrder_);
}

int DROM::DrawIndexOf(const SceneRef& ref) const {
    const int index = DrawIndexOf(ref.get());
    // Only an object found in the draw order is alive, so only then may its serial be read.
    if (index < 0 || ref.get()->serial != ref.serial()) {
        return -1;
    }
    return index;
}

DROM_OBJECT* DROM::Lookup(const SceneRef& ref) const {
    // Whether it lives needs no position: the address must be a member, and only then may the
    // serial be read.
    DROM_OBJECT* object = ref.get();
    if (!index_.Contains(object) || object->serial != ref.serial()) {
        return nullptr;
    }
    return object;
}

void DROM::SetDepth(DROM_OBJECT* object, float depth) {
    if (!index_.Contains(object)) {
        return;
    }
    // The entry moves at once, so a renumbering of the draw order would be thrown away:
    // a new bug goes to depth 0 right after it was made.
    const int index = PositionIn(SceneIndex::kDrawOrder, object, drawOrder_);
    object->depth = depth;
    drawOrder_.Delete(index);
    index_.Erased(SceneIndex::kDrawOrder, index);
    index_.Inserted(SceneIndex::kDrawOrder,
                    drawOrder_.Add(DepthKey(depth, object->number), object));
}

int DROM::Query(std::string_view prefix) {
    queryResults_.Clear();
    for (int i = nameIndex_.LowerBound(prefix);
         i < nameIndex_.Count() && BeginsWith(nameIndex_.Text(i), prefix); ++i) {
        auto* object = static_cast<DROM_OBJECT*>(nameIndex_.Value(i));
        if (object == nullptr || !object->active) {
            continue;
        }
        queryResults_.Add(object->name, object);
    }
    return queryResults_.Count();
}

DROM_OBJECT* DROM::QueryResult(int index) const {
    if (index < 0 || index >= queryResults_.Count()) {
        return nullptr;
    }
    return static_cast<DROM_OBJECT*>(queryResults_.Value(index));
}

DROM_OBJECT* DROM::ObjectAt(int index) const {
    if (index < 0 || index >= objects_.Count()) {
        return nullptr;
    }
    return static_cast<DROM_OBJECT*>(objects_.Value(index));
}

DROM_OBJECT* DROM::DrawAt(int index) const {
    if (index < 0 || index >= drawOrder_.Count()) {
        return nullptr;
    }
    return static_cast<DROM_OBJECT*>(drawOrder_.Value(index));
}

// --- Graphics ---

DROM_GRAPHICS* DROM::AddGraphic(std::string_view name, HTEXTURE texture, float frameWidth,
                                float frameHeight, float stripWidth, float stripHeight) {
    auto owned = std::make_unique<DROM_GRAPHICS>(name, texture, frameWidth, frameHeight, stripWidth,
                                                 stripHeight);
    DROM_GRAPHICS* graphic = owned.get();
    graphics_.Add(graphic->name, graphic);
    ownedGraphics_.push_back(std::move(owned));
    return graphic;
}

DROM_GRAPHICS* DROM::FindGraphic(std::string_view name) const {
    const int index = graphics_.IndexOf(name);
    return index < 0 ? nullptr : static_cast<DROM_GRAPHICS*>(graphics_.Value(index));
}

DROM_GRAPHICS* DROM::GraphicAt(int index) const {
    if (index < 0 || index >= graphics_.Count()) {
        return nullptr;
    }
    return static_cast<DROM_GRAPHICS*>(graphics_.Value(index));
}

// --- Drawing ---

void DROM::Draw() {
    for (int i = 0; i < drawOrder_.Count(); ++i) {
        auto* object = static_cast<DROM_OBJECT*>(drawOrder_.Value(i));
        if (object == nullptr || object->graphic == nullptr || !object->graphic->sprite) {
            continue;
        }
        // The frame is chosen even for hidden objects, so a bug that appears shows the frame
        // it was last given.
        object->SelectFrame();
        if (!object->visible) {
            continue;
        }
        hgeSprite& sprite = *object->graphic->sprite;
        // An untinted object shows whatever colour the shared sprite last had: the logo fades
        // by changing its sprite's colour directly.
        if (object->tinted) {
            sprite.SetColor(object->tint);
        }
        sprite.Render(object->x, object->y, object->angle, object->scale, 0.0f);
    }
}
