/*
 * Ties the bug records of the world to permanent ids and remembers them after their bodies are
 * gone. Sync notices deaths and newcomers, Adopt gives a body a chosen id, and both rely on
 * Register to update the entry, the name set, the serial map and the living list together. bugs_
 * and living_ must stay sorted by id, because Sync merges them and the lookups search by halves. A
 * body is found through its serial, then its id, and must still be marked alive, since burial
 * leaves the serial mapped.
 */
#include "stable/bug_registry.h"

#include <algorithm>

#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/bug_names.h"
#include "stable/genome_code.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

constexpr const char* kBugName = "zbugbug";

}  // namespace

void BugRegistry::Clear() {
    bugs_.clear();
    living_.clear();
    idBySerial_.clear();
    livingNames_.clear();
    nextId_ = 1;
    buriedSinceForget_ = false;
    // Without this, an unchanged scene would make the next Sync return early and leave the books
    // empty.
    seen_ = Seen{};
}

void BugRegistry::Sync(const ZBUG& world, const DROM& scene, long long frame) {
    // Every bug comes with objects made in the scene (its stone, its body) and leaves with its
    // body removed from it, so an unchanged scene has nothing new to tell.
    const Seen now{&scene, &world, scene.Changes(), world.RecordCount()};
    if (now == seen_) {
        return;
    }
    seen_ = now;
    newcomers_.clear();
    // Records are listed newest first: walking backwards meets the oldest first.
    for (int i = world.RecordCount() - 1; i >= 0; --i) {
        const ZBUGDATA* record = world.RecordAt(i);
        if (record == nullptr || record->name != kBugName ||
            scene.Lookup(record->body) == nullptr) {
            continue;
        }
        // The serial decides, not the address, so a new body built where an old one stood counts
        // as a newcomer.
        if (idBySerial_.find(record->body.serial()) == idBySerial_.end()) {
            newcomers_.push_back(record);
        }
    }

    stillLiving_.clear();
    // Both lists are sorted by id: one walk through the entries finds every living bug.
    auto entry = bugs_.begin();
    for (const std::uint32_t id : living_) {
        while (entry != bugs_.end() && entry->bug.id < id) {
            ++entry;
        }
        if (entry == bugs_.end() || entry->bug.id != id) {
            continue;  // a living id always has its entry; never walk past the end regardless
        }
        BugIdentity& bug = entry->bug;
        if (scene.Lookup(bug.body) != nullptr) {
            stillLiving_.push_back(id);
        } else {
            Bury(bug);
        }
    }
    // The ids were collected in ascending order, so the list stays sorted. Deaths are settled
    // before newcomers are named, which lets a newcomer take a name just freed.
    living_.swap(stillLiving_);

    // Oldest first also means that a parent arriving in the same pass has its id before Register
    // looks it up for the child.
    for (const ZBUGDATA* record : newcomers_) {
        // Every id the population file can hold is given: a bug made after the last one has
        // no id, stays out of the stable and is not saved.
        if (nextId_ >= kNoMoreIds) {
            break;
        }
        const std::uint32_t id = nextId_;
        Register(*record->body.get(), *record, id,
                 BugNames::BaseName(id, GenomeCode::BitsOf(record->genome)), frame);
    }
}

bool BugRegistry::Adopt(const DROM_OBJECT* body, const ZBUGDATA& record, std::uint32_t id,
                        const std::string& name, bool customName) {
    // UINT32_MAX is refused because Register computes id + 1, which would wrap to 0.
    if (body == nullptr || id == 0 || id == UINT32_MAX || name.empty()) {
        return false;
    }
    // An id held by another living body is refused. A dead bug's id may be taken again, and
    // Register then keeps its results.
    if (const BugIdentity* known = Find(id);
        known != nullptr && known->alive && !(known->body == body)) {
        return false;
    }
    // A body that already has an id gives it up: that id stays unused from now on.
    // The books change behind Sync's back: the next one looks again.
    seen_ = Seen{};
    if (BugIdentity* before = FindBody(body); before != nullptr) {
        // Bury does not touch living_, and Register inserts the id again: without this,
        // re-adopting a body under its own id would list it twice.
        living_.erase(std::remove(living_.begin(), living_.end(), before->id), living_.end());
        Bury(*before);
    }
    // Read before Register, which overwrites the entry; an id not seen before gets 0.
    const long long born = Find(id) != nullptr ? Find(id)->bornFrame : 0;
    // Set afterwards because Register starts from a blank identity.
    Register(*body, record, id, name, born).customName = customName;
    return true;
}

// A living bug's own name does not count as taken for it, so renaming it to the same name
// succeeds.
bool BugRegistry::NameTaken(const std::string& name, std::uint32_t id) const {
    const BugIdentity* own = Find(id);
    if (own != nullptr && own->alive && own->name == name) {
        return false;
    }
    return livingNames_.find(name) != livingNames_.end();
}

bool BugRegistry::Rename(std::uint32_t id, const std::string& name) {
    BugIdentity* bug = Find(id);
    if (bug == nullptr || !bug->alive || name.empty() || NameTaken(name, id)) {
        return false;
    }
    // The old name must go before it is overwritten, or it would stay reserved with no bug bearing
    // it.
    livingNames_.erase(bug->name);
    bug->name = name;
    bug->customName = true;
    livingNames_.insert(name);
    return true;
}

BugIdentity& BugRegistry::Register(const DROM_OBJECT& body, const ZBUGDATA& record,
                                   std::uint32_t id, const std::string& baseName, long long frame) {
    // An id above the last one is simply appended. Otherwise its sorted place is searched: among
    // 1, 2 and 5, id 3 goes before 5.
    auto place = bugs_.end();
    if (!bugs_.empty() && bugs_.back().bug.id >= id) {
        place = std::lower_bound(bugs_.begin(), bugs_.end(), id,
                                 [](const Entry& e, std::uint32_t key) { return e.bug.id < key; });
    }
    if (place == bugs_.end() || place->bug.id != id) {
        // Inserting may move other entries, so pointers obtained earlier from Find should not be
        // used past this point.
        place = bugs_.insert(place, Entry{});
    }
    // Adopting id 40 makes the next new bug at least 41; adopting a lower id never moves the
    // counter back.
    nextId_ = std::max(nextId_, id + 1);
    place->serial = body.serial;
    BugIdentity& bug = place->bug;
    // Copied before the reset below. A fresh entry still has id 0 and so begins with empty
    // results.
    const BugResults keptResults = bug.id == id ? bug.results : BugResults{};
    bug = BugIdentity{};
    bug.id = id;
    bug.name = FreeName(baseName);
    bug.generation = record.generation;
    bug.genomeBits = GenomeCode::BitsOf(record.genome);
    // A parent's serial stays mapped after its burial, so a dead parent can still be named; an
    // unknown or absent one gives 0.
    bug.parentA = IdBySerial(record.parentA.serial());
    bug.parentB = IdBySerial(record.parentB.serial());
    bug.bornFrame = frame;
    bug.results = keptResults;
    bug.body = SceneRef(const_cast<DROM_OBJECT*>(&body));
    bug.alive = true;
    idBySerial_[body.serial] = id;
    livingNames_.insert(bug.name);
    living_.insert(std::upper_bound(living_.begin(), living_.end(), id), id);
    return bug;
}

// The entry and its serial mapping remain. Callers must take the id out of living_ themselves,
// which lets Sync call this while walking that list.
void BugRegistry::Bury(BugIdentity& bug) {
    bug.alive = false;
    bug.body.Reset();
    livingNames_.erase(bug.name);
    buriedSinceForget_ = true;
}

void BugRegistry::Unmap(const Entry& entry) {
    const auto found = idBySerial_.find(entry.serial);
    // Adopt can move a serial to another id. The mapping is removed only if it still belongs to
    // this entry, or the body's current bug would become unreachable.
    if (found != idBySerial_.end() && found->second == entry.bug.id) {
        idBySerial_.erase(found);
    }
}

const BugRegistry::Entry* BugRegistry::EntryOf(std::uint32_t id) const {
    if (id == 0 || bugs_.empty()) {
        return nullptr;
    }
    // Ids are mostly dense near the end: look where the id would stand with no gaps first.
    const std::uint32_t last = bugs_.back().bug.id;
    if (id > last) {
        return nullptr;
    }
    const std::size_t gap = last - id;
    if (gap < bugs_.size()) {
        // With ids 1, 2, 4, 5 and 6, id 5 has a gap of 1 and is found at index 3. Id 2 has a gap
        // of 4, meets id 1 at index 0 and falls through to the search.
        const Entry& guess = bugs_[bugs_.size() - 1 - gap];
        if (guess.bug.id == id) {
            return &guess;
        }
    }
    const auto found =
        std::lower_bound(bugs_.begin(), bugs_.end(), id,
                         [](const Entry& e, std::uint32_t key) { return e.bug.id < key; });
    return found != bugs_.end() && found->bug.id == id ? &*found : nullptr;
}

std::string BugRegistry::FreeName(const std::string& base) const {
    // Ends because the living names are finite: with "Tavo" and "Tavo-2" in use, the result is
    // "Tavo-3".
    for (int n = 1;; ++n) {
        std::string name = BugNames::Numbered(base, n);
        if (livingNames_.find(name) == livingNames_.end()) {
            return name;
        }
    }
}

std::uint32_t BugRegistry::IdBySerial(std::uint64_t serial) const {
    // An empty SceneRef has serial 0, as with a parent that does not exist.
    if (serial == 0) {
        return 0;
    }
    const auto found = idBySerial_.find(serial);
    return found != idBySerial_.end() ? found->second : 0;
}

const BugIdentity* BugRegistry::Find(std::uint32_t id) const {
    const Entry* entry = EntryOf(id);
    return entry != nullptr ? &entry->bug : nullptr;
}

BugIdentity* BugRegistry::Find(std::uint32_t id) {
    return const_cast<BugIdentity*>(static_cast<const BugRegistry*>(this)->Find(id));
}

const BugIdentity* BugRegistry::FindBody(const DROM_OBJECT* body) const {
    if (body == nullptr) {
        return nullptr;
    }
    // The body is followed for its serial, so it must be a live object.
    const BugIdentity* bug = Find(IdBySerial(body->serial));
    return bug != nullptr && bug->alive ? bug : nullptr;
}

BugIdentity* BugRegistry::FindBody(const DROM_OBJECT* body) {
    return const_cast<BugIdentity*>(static_cast<const BugRegistry*>(this)->FindBody(body));
}

const BugIdentity* BugRegistry::FindRecord(const ZBUGDATA* record) const {
    if (record == nullptr || !record->body) {
        return nullptr;
    }
    // Works from the remembered serial without following the body. A bug whose body has just gone
    // can still be found here until Sync buries it.
    const BugIdentity* bug = Find(IdBySerial(record->body.serial()));
    return bug != nullptr && bug->alive ? bug : nullptr;
}

std::uint32_t BugRegistry::IdOf(const DROM_OBJECT* body) const {
    const BugIdentity* bug = FindBody(body);
    return bug != nullptr ? bug->id : 0;
}

std::uint32_t BugRegistry::IdOf(const ZBUGDATA* record) const {
    const BugIdentity* bug = FindRecord(record);
    return bug != nullptr ? bug->id : 0;
}

DROM_OBJECT* BugRegistry::BodyOf(std::uint32_t id, const DROM& scene) const {
    const BugIdentity* bug = Find(id);
    // Asking the scene as well gives null for a removed body even before Sync has noticed the
    // death.
    return bug != nullptr && bug->alive ? scene.Lookup(bug->body) : nullptr;
}
