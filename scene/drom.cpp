#include "scene/drom.h"

#include <algorithm>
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

std::string_view DROM::DepthKeyIn(float depth, std::int32_t number, KeyBuffer& buffer) {
    constexpr std::int64_t kDepthOffset = 1'000'000'000;
    constexpr std::size_t kDepthDigits = 11;
    // Depths from -999,999,999 up give keys as they always were. Anything deeper is held at
    // 0 so a key never carries a sign; sums stay below 10^10, so the depth part is always
    // exactly 11 digits and text order follows depth order everywhere.
    std::int64_t sum = WholeDepth(depth) + kDepthOffset;
    if (sum < 0) {
        sum = 0;
    }
    char digits[kDepthDigits + 1];
    const auto written = std::to_chars(digits, digits + sizeof digits, sum);
    const auto length = static_cast<std::size_t>(written.ptr - digits);
    char* out = buffer.data();
    std::fill(out, out + (kDepthDigits - length), '0');
    out = std::copy(digits, written.ptr, out + (kDepthDigits - length));
    out = std::to_chars(out, buffer.data() + buffer.size(), number).ptr;
    return std::string_view(buffer.data(), static_cast<std::size_t>(out - buffer.data()));
}

std::string DROM::DepthKey(float depth, std::int32_t number) {
    KeyBuffer buffer;
    return std::string(DepthKeyIn(depth, number, buffer));
}

DROM_OBJECT* DROM::CreateObject(std::string_view name, DROM_GRAPHICS* graphic, float x, float y) {
    return CreateObjectAt(name, graphic, x, y, y);
}

DROM_OBJECT* DROM::CreateObjectAt(std::string_view name, DROM_GRAPHICS* graphic, float x, float y,
                                  float depth) {
    // Numbers must stay unique among the living; after two billion objects in one run there
    // is no next one, and the caller gets null as for any object that could not be made.
    if (lastObjectNumber_ == std::numeric_limits<std::int32_t>::max()) {
        return nullptr;
    }
    const std::int32_t number = lastObjectNumber_ + 1;
    lastObjectNumber_ = number;

    DROM_OBJECT* object = index_.Add(std::make_unique<DROM_OBJECT>(name, graphic, x, y, number));
    ++changes_;
    object->depth = depth;
    char numberText[16];
    const auto written = std::to_chars(numberText, numberText + sizeof numberText, number);
    objects_.Add(std::string_view(numberText, static_cast<std::size_t>(written.ptr - numberText)),
                 object);
    nameIndex_.Add(object->name, object);
    KeyBuffer key;
    drawOrder_.Add(DepthKeyIn(object->depth, number, key), object);
    return object;
}

namespace {

// The first index in [first, last) at which the test fails; the test must hold on a prefix.
template <typename Test>
int FirstFailing(int first, int last, Test test) {
    while (first < last) {
        const int middle = first + (last - first) / 2;
        if (test(middle)) {
            first = middle + 1;
        } else {
            last = middle;
        }
    }
    return first;
}

// The index found by a search when the object is there, else the first entry holding it.
int Confirmed(const TStringList& entries, int found, const DROM_OBJECT* object) {
    if (found >= 0 && found < entries.Count() && entries.Value(found) == object) {
        return found;
    }
    return entries.IndexOfValue(object);
}

std::int32_t NumberAt(const TStringList& entries, int index) {
    const auto* object = static_cast<const DROM_OBJECT*>(entries.Value(index));
    return object != nullptr ? object->number : 0;
}

}  // namespace

int DROM::ObjectPosition(const DROM_OBJECT* object) const {
    const int found = FirstFailing(0, objects_.Count(),
                                   [&](int i) { return NumberAt(objects_, i) < object->number; });
    return Confirmed(objects_, found, object);
}

int DROM::NamePosition(const DROM_OBJECT* object) const {
    const int found =
        FirstFailing(nameIndex_.LowerBound(object->name), nameIndex_.UpperBound(object->name),
                     [&](int i) { return NumberAt(nameIndex_, i) > object->number; });
    return Confirmed(nameIndex_, found, object);
}

int DROM::DrawPosition(const DROM_OBJECT* object) const {
    KeyBuffer key;
    const int found = drawOrder_.LowerBound(DepthKeyIn(object->depth, object->number, key));
    return Confirmed(drawOrder_, found, object);
}

void DROM::RemoveObject(DROM_OBJECT* object) {
    // Membership is checked by address before anything is read from the object, so a pointer
    // that is not ours (or no longer anything) is never touched.
    if (!index_.Contains(object)) {
        return;
    }
    objects_.Delete(ObjectPosition(object));
    nameIndex_.Delete(NamePosition(object));
    drawOrder_.Delete(DrawPosition(object));
    const int result = object->queryPosition_;
    if (result >= 0 && result < queryResults_.Count() && queryResults_.Value(result) == object) {
        queryResults_.SetValue(result, nullptr);
    }
    index_.Remove(object);
    ++changes_;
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
    lastObjectNumber_ = 0;
    ++changes_;
}

int DROM::DrawIndexOf(const DROM_OBJECT* object) const {
    if (!index_.Contains(object)) {
        return -1;
    }
    return DrawPosition(object);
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
    drawOrder_.Delete(DrawPosition(object));
    object->depth = depth;
    KeyBuffer key;
    drawOrder_.Add(DepthKeyIn(depth, object->number, key), object);
}

int DROM::Query(std::string_view prefix) {
    for (int i = 0; i < queryResults_.Count(); ++i) {
        if (auto* object = static_cast<DROM_OBJECT*>(queryResults_.Value(i))) {
            object->queryPosition_ = -1;
        }
    }
    queryResults_.Clear();
    for (auto entry = nameIndex_.WalkFrom(nameIndex_.LowerBound(prefix));
         !entry.Done() && BeginsWith(entry->text, prefix); entry.Next()) {
        auto* object = static_cast<DROM_OBJECT*>(entry->value);
        if (object == nullptr || !object->active) {
            continue;
        }
        object->queryPosition_ = queryResults_.Add(object->name, object);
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
    for (auto entry = drawOrder_.WalkFrom(0); !entry.Done(); entry.Next()) {
        auto* object = static_cast<DROM_OBJECT*>(entry->value);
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
