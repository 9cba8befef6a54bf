/*
 * Breedings are queued as their events arrive, and Sync later turns them into lineage records,
 * once the child's identity and body can be looked up. Sync also records living bugs that came
 * without a breeding and marks the dead; it runs after each world update, on a hatching by code,
 * and before a dump. The selection, the highlight and the pointers set in Start live in view_,
 * which is shared with both panels, the name editor and the rings drawn in Render. Start has to
 * run before the other steps, because they reach the registry and the book through hub_.
 */
#include "app/lineage_addition.h"

#include <cmath>
#include <numbers>

#include "app/game_globals.h"
#include "app/game_hub.h"
#include "core/json_builder.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/bug_registry.h"
#include "ui/key_table.h"
#include "ui/overlay_switcher.h"
#include "ui/shapes.h"
#include "world/zbug_data.h"

namespace {

// The ring's size around a body: the bug's collision circle, scaled, and a margin.
constexpr float kBugRadius = 15.0f;
constexpr float kRingMargin = 6.0f;
// Added on top of kRingMargin at the height of the swell.
constexpr float kPulse = 3.0f;
// Wider than the selection ring at its largest margin, 6 + 3 = 9, so both rings can be told apart
// when the same bug is selected and highlighted.
constexpr float kHighlightMargin = 12.0f;
constexpr std::uint32_t kHighlight = 0xFFFFFFFF;

// Id 0 stands for no bug and is written as null.
void IdOrNull(JsonBuilder& json, std::uint32_t id) {
    if (id != 0) {
        json.Integer(id);
    } else {
        json.Null();
    }
}

// Negative means none. Zero is a real position and is written as a number.
void IntOrNull(JsonBuilder& json, std::int32_t value) {
    if (value >= 0) {
        json.Integer(value);
    } else {
        json.Null();
    }
}

}  // namespace

// Both panels are given the one view_, which the class declares ahead of them so that it is
// already constructed here.
LineageAddition::LineageAddition() : inspector_(view_), stable_(view_) {}

void LineageAddition::Start(GameHub& hub) {
    hub_ = &hub;
    births_.clear();
    aliveCount_ = 0;
    // The view is cleared in place, which also drops the selection and the highlight of an earlier
    // run; the pointers are then filled in again.
    view_ = LineageView{};
    view_.engine = engine;
    view_.world = &bugWorld;
    view_.scene = mainScene.get();
    view_.registry = &hub.Registry();
    view_.lineage = &hub.Lineage();
    view_.table = &table_;
    // Copied only here, so a book handed to ReadExpected after Start reaches the view at the next
    // Start.
    view_.expected = expected_;
    names_.Start(hub, engine);
    view_.naming = &names_.Field();
    // Assigning a fresh table keeps the object's address, so the pointer already placed in view_
    // stays good.
    table_ = StableTable{};
    hub.Overlays().Register(&inspector_);
    hub.Overlays().Register(&stable_);
    hub.AddListener(this);
}

void LineageAddition::Stop() {
    names_.Stop();
    // hub_ is null when Start never ran, and then there is no listener to take back.
    if (hub_ != nullptr) {
        hub_->RemoveListener(this);
    }
}

void LineageAddition::OnGameEvent(const GameEvent& event) {
    if (event.kind == GameEventKind::Hatched && event.source == GameEventSource::Code &&
        event.bug != 0) {
        // Its record is written now, so that it can say where the bug came from.
        Sync();
        // Only a record marked as hatched gets this origin; the record of a bred bug is left
        // alone.
        if (LineageRecord* record = hub_->Lineage().Find(event.bug); record && record->hatched) {
            record->origin = LineageOrigin::Code;
        }
        return;
    }
    if (event.kind != GameEventKind::Bred || event.bug == 0) {
        return;
    }
    // Only what the event alone can tell is kept. Generation, tint, name and genome size are read
    // from the child itself when Sync runs.
    Birth birth;
    birth.id = event.bug;
    birth.parentA = event.parentA;
    birth.parentB = event.parentB;
    birth.cut = event.cut;
    birth.mutatedBit = event.mutatedBit;
    births_.push_back(birth);
}

void LineageAddition::BeforeFrame() {
    view_.frame = hub_->GameFrame();
    view_.populationFrame = hub_->PopulationFrame();
    // The key that closes a panel also lets go of the selected bug.
    if (engine->Input_KeyDown(KeyTable::KeyOf(KeyAction::ClosePanel))) {
        view_.selected = 0;
    }
    const bool inspecting = hub_->Overlays().Open() == &inspector_;
    names_.BeforeFrame(view_, inspecting, inspecting ? inspector_.Shown() : 0);
}

// Works in three passes: queued births, living bugs without a record, then the dead. Births come
// first, because the second pass would otherwise give a bred child a record without parents.
// Calling it again in the same frame does no harm: the queue is empty by then and ids already in
// the book are skipped.
void LineageAddition::Sync() {
    if (!mainScene || view_.registry == nullptr) {
        return;  // not started, or already shut down
    }
    const BugRegistry& registry = hub_->Registry();
    LineageBook& book = hub_->Lineage();
    for (const Birth& birth : births_) {
        const std::uint32_t id = birth.id;
        const DROM_OBJECT* body = registry.BodyOf(id, *mainScene);
        const BugIdentity* bug = registry.Find(id);
        const auto* record =
            body != nullptr ? static_cast<const ZBUGDATA*>(body->userData) : nullptr;
        // Without an identity or a body there is nothing to copy, so the birth is passed over; the
        // queue is emptied below all the same.
        if (bug == nullptr || record == nullptr) {
            continue;
        }
        LineageRecord lineage;
        lineage.id = id;
        lineage.parentA = birth.parentA;
        lineage.parentB = birth.parentB;
        lineage.birthFrame = bug->bornFrame;
        lineage.cut = birth.cut;
        lineage.mutatedBit = birth.mutatedBit;
        lineage.hatched = false;
        lineage.generation = record->generation;
        lineage.genomeBits = bug->genomeBits;
        lineage.genomeBitCount = record->genome.totalBits();
        lineage.tint = body->tint;
        lineage.name = bug->name;
        // Counted only when the id is new to the book, so writing a record again does not raise
        // the count twice.
        if (book.Find(id) == nullptr) {
            ++aliveCount_;
        }
        book.Add(lineage);
    }
    births_.clear();

    // Bugs that came without a breeding: a new population's, or a pasted genome's.
    for (const std::uint32_t id : registry.Living()) {
        // This also skips the children the first pass has just recorded.
        if (book.Find(id) != nullptr) {
            continue;
        }
        const BugIdentity* bug = registry.Find(id);
        const DROM_OBJECT* body = view_.BodyOf(id);
        const auto* record =
            body != nullptr ? static_cast<const ZBUGDATA*>(body->userData) : nullptr;
        if (bug == nullptr || record == nullptr) {
            continue;
        }
        // Parents, cut and mutated bit keep the record's defaults, since no breeding was queued
        // for this bug.
        LineageRecord lineage;
        lineage.id = id;
        lineage.birthFrame = bug->bornFrame;
        lineage.generation = record->generation;
        lineage.genomeBits = bug->genomeBits;
        lineage.genomeBitCount = record->genome.totalBits();
        lineage.tint = body->tint;
        lineage.name = bug->name;
        book.Add(lineage);
        ++aliveCount_;
    }

    // Fewer living bugs than living records: some have died since the last look.
    if (aliveCount_ != registry.Living().size()) {
        aliveCount_ = book.MarkDeadUnless([&registry](LineageId id) {
            const BugIdentity* bug = registry.Find(id);
            return bug != nullptr && bug->alive;
        });
        // Comes after the marking, since what may be dropped depends on which bugs still live.
        book.Prune();
    }
    // A bug whose body is gone cannot stay selected or highlighted; 0 means none.
    if (view_.BodyOf(view_.selected) == nullptr) {
        view_.selected = 0;
    }
    if (view_.BodyOf(view_.highlighted) == nullptr) {
        view_.highlighted = 0;
    }
}

void LineageAddition::AfterWorldUpdate() {
    Sync();
}

void LineageAddition::Render() {
    // The selected bug's ring, in its own tint, swells and shrinks once a second.
    if (const DROM_OBJECT* body = view_.BodyOf(view_.selected)) {
        const float phase =
            static_cast<float>(view_.frame % frameRate) / static_cast<float>(frameRate);
        // The cosine turns the phase into a smooth 0 to 1 and back: 0 at phase 0, 1 at phase 0.5.
        // At scale 1 the radius therefore runs from 15 + 6 = 21 up to 24 and down again.
        const float pulse = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase);
        const float radius = kBugRadius * body->scale + kRingMargin + kPulse * pulse;
        // The top byte is alpha, forced to full so that the ring is opaque whatever the tint's own
        // alpha.
        Shapes::Ring(*engine, body->x, body->y, radius, body->tint | 0xFF000000u);
    }
    if (const DROM_OBJECT* body = view_.BodyOf(view_.highlighted)) {
        Shapes::Ring(*engine, body->x, body->y, kBugRadius * body->scale + kHighlightMargin,
                     kHighlight);
    }
}

void LineageAddition::Dump(JsonBuilder& json) {
    // Picks up births and deaths since the last world update, so the dump agrees with the
    // registry.
    Sync();
    json.Key("selected");
    IdOrNull(json, view_.selected);

    json.Key("stable");
    if (hub_->Overlays().Open() == &stable_ && view_.registry != nullptr) {
        // Refreshed before the table's sorting and rows are read below.
        stable_.Refresh();
        json.BeginObject();
        json.Key("sortBy");
        json.String(StableColumnKey(table_.sortBy()));
        json.Key("descending");
        json.Bool(table_.descending());
        json.Key("firstRow");
        json.Integer(table_.firstRow());
        json.Key("rows");
        json.BeginArray();
        for (const StableRow& row : table_.rows()) {
            json.Integer(row.id);
        }
        json.EndArray();
        // The row under the pointer and what its note says holds the bug back.
        json.Key("hovered");
        IdOrNull(json, view_.highlighted);
        json.Key("limit");
        if (const char* limit = stable_.HoveredLimit()) {
            json.String(limit);
        } else {
            json.Null();
        }
        json.EndObject();
    } else {
        json.Null();
    }

    json.Key("inspector");
    if (hub_->Overlays().Open() == &inspector_) {
        json.BeginObject();
        json.Key("id");
        IdOrNull(json, inspector_.Shown());
        json.Key("tree");
        json.BeginArray();
        for (const LineageId id : inspector_.ShownTree()) {
            // An id of 0 in the tree becomes null rather than being left out, so the other ids
            // keep their places in the array.
            IdOrNull(json, id);
        }
        json.EndArray();
        json.EndObject();
    } else {
        json.Null();
    }

    // What the open inspector says of the bug it shows, and the name being typed there.
    json.Key("inspected");
    if (hub_->Overlays().Open() == &inspector_) {
        json.BeginObject();
        // One buffer serves both texts, so the origin has to be handed to json before the family
        // text overwrites it.
        char text[96];
        json.Key("code");
        if (const std::string code = inspector_.ShownCode(); !code.empty()) {
            json.String(code);
        } else {
            json.Null();
        }
        json.Key("origin");
        inspector_.OriginText(text, sizeof text);
        json.String(text);
        json.Key("family");
        inspector_.FamilyText(text, sizeof text);
        json.String(text);
        json.Key("limit");
        if (const char* limit = inspector_.ShownLimit()) {
            json.String(limit);
        } else {
            json.Null();
        }
        json.Key("back");
        json.Integer(static_cast<long long>(inspector_.BackSteps()));
        json.Key("naming");
        if (names_.Field().Active()) {
            json.String(names_.Field().Text());
        } else {
            json.Null();
        }
        json.EndObject();
    } else {
        json.Null();
    }
}

void LineageAddition::DumpBug(JsonBuilder& json, const DROM_OBJECT& body,
                              const ZBUGDATA& /*record*/) {
    // Null for a bug the book does not hold; the fields below then fall back to null or to
    // hatched.
    const LineageRecord* lineage = hub_->Lineage().Find(hub_->Registry().IdOf(&body));
    json.Key("parents");
    if (lineage != nullptr && !lineage->hatched) {
        json.BeginArray();
        IdOrNull(json, lineage->parentA);
        IdOrNull(json, lineage->parentB);
        json.EndArray();
    } else {
        json.Null();
    }
    json.Key("birthFrame");
    if (lineage != nullptr) {
        json.Integer(lineage->birthFrame);
    } else {
        json.Null();
    }
    json.Key("cut");
    // Cut and mutated bit belong to a breeding, so -1 is passed for a hatched or unrecorded bug
    // and comes out as null, while a cut of 0 is still written as 0.
    IntOrNull(json, lineage != nullptr && !lineage->hatched ? lineage->cut : -1);
    json.Key("mutatedBit");
    IntOrNull(json, lineage != nullptr && !lineage->hatched ? lineage->mutatedBit : -1);
    json.Key("hatched");
    // A bug without a record counts as hatched, in keeping with its null parents above.
    json.Bool(lineage == nullptr || lineage->hatched);
    const BugIdentity* bug = hub_->Registry().FindBody(&body);
    json.Key("customName");
    json.Bool(bug != nullptr && bug->customName);
}
