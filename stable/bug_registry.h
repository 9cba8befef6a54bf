// BugRegistry: the stable's book of every bug hatched or bred in the session: permanent ids,
// names, parents and race records, kept beside the world's records and found from a body, a
// record or an id.
//
// The world knows nothing of it. Sync, called after each world update and after anything else
// that adds or removes bugs, gives every new body an id and notes the ones that have died; it
// costs next to nothing when the scene has made and removed no object since the last one.
// Bodies are told apart by their scene serial, which is never handed out twice, so a newborn
// that reuses a dead bug's memory is still a new bug.
//
// Dead bugs stay known until ForgetDead lets go of the ones nobody needs any more, so a long
// session keeps only the living and the dead that are still looked up (ancestors in the
// family tree): memory stays flat however many bugs are bred.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "stable/bug_identity.h"

class DROM;
class DROM_OBJECT;
class ZBUG;
class ZBUGDATA;

class BugRegistry {
  public:
    // Forgets everything; ids start again at 1 (a new session).
    void Clear();

    // Gives every living bug body of the world without an id the next one, oldest first, and
    // marks the bugs whose bodies have left the scene as dead. `frame` is the birth frame
    // given to the new ones.
    void Sync(const ZBUG& world, const DROM& scene, long long frame);

    // Gives this body the id and name of a bug known from before (a loaded population). The
    // id must not be in use by a living bug: false then, and nothing changes. Later ids are
    // counted on from above it; a name in use by another living bug gets a number.
    bool Adopt(const DROM_OBJECT* body, const ZBUGDATA& record, std::uint32_t id,
               const std::string& name, bool customName = false);

    // Gives a living bug the name the player chose. False, and nothing changes, when the bug
    // is not living or another living bug has the name; its own name again is kept as it is.
    bool Rename(std::uint32_t id, const std::string& name);
    // Whether a living bug other than `id` has the name.
    bool NameTaken(const std::string& name, std::uint32_t id) const;

    // Counts every id below `next` as given, so the next new bug gets `next` or above (the
    // next id of a loaded population).
    void ReserveIds(std::uint32_t next) { nextId_ = next > nextId_ ? next : nextId_; }

    // Lookups; null when unknown. The id form also finds dead bugs not yet forgotten.
    const BugIdentity* Find(std::uint32_t id) const;
    BugIdentity* Find(std::uint32_t id);
    const BugIdentity* FindBody(const DROM_OBJECT* body) const;
    BugIdentity* FindBody(const DROM_OBJECT* body);
    const BugIdentity* FindRecord(const ZBUGDATA* record) const;
    // The id of a living body or record; 0 when it has none.
    std::uint32_t IdOf(const DROM_OBJECT* body) const;
    std::uint32_t IdOf(const ZBUGDATA* record) const;
    // The living body of an id, or null when the bug is dead or unknown.
    DROM_OBJECT* BodyOf(std::uint32_t id, const DROM& scene) const;

    // Forgets every dead bug for which needed(id) is false, and the body serial it had.
    // Does nothing unless a bug died since the last call, so it is cheap to call every frame.
    template <typename Needed>
    void ForgetDead(Needed&& needed) {
        if (!buriedSinceForget_) {
            return;
        }
        buriedSinceForget_ = false;
        std::erase_if(bugs_, [&](const Entry& entry) {
            if (entry.bug.alive || needed(entry.bug.id)) {
                return false;
            }
            Unmap(entry);
            return true;
        });
    }

    // The bugs known now, living or dead.
    std::size_t Count() const { return bugs_.size(); }
    // The ids of the living bugs, oldest first.
    const std::vector<std::uint32_t>& Living() const { return living_; }
    std::uint32_t NextId() const { return nextId_; }

  private:
    struct Entry {
        BugIdentity bug;
        // The scene serial of its body, kept after death to forget it with the bug.
        std::uint64_t serial = 0;
    };

    BugIdentity& Register(const DROM_OBJECT& body, const ZBUGDATA& record, std::uint32_t id,
                          const std::string& baseName, long long frame);
    // The base name, or the base with the lowest free number when a living bug has it.
    std::string FreeName(const std::string& base) const;
    void Bury(BugIdentity& bug);
    // Drops the serial of a forgotten bug, unless its body has an id of its own since.
    void Unmap(const Entry& entry);
    // The entry of the id, or null; entries are sorted by id.
    const Entry* EntryOf(std::uint32_t id) const;
    // The id given to the body of that serial, dead or alive; 0 for none.
    std::uint32_t IdBySerial(std::uint64_t serial) const;

    // Sorted by id: new bugs come with the highest id yet, so they go at the end.
    std::vector<Entry> bugs_;
    std::vector<std::uint32_t> living_;
    // The id of every body known, living or dead but not yet forgotten.
    std::unordered_map<std::uint64_t, std::uint32_t> idBySerial_;
    bool buriedSinceForget_ = false;
    std::unordered_set<std::string> livingNames_;
    std::uint32_t nextId_ = 1;
    // The highest id the population file holds is one below this; nextId_ stops here.
    static constexpr std::uint32_t kNoMoreIds = UINT32_MAX;
    // What the last Sync looked at: while the scene has made and removed nothing since and
    // the world holds as many records, a Sync would find nothing new and is skipped.
    struct Seen {
        const DROM* scene = nullptr;
        const ZBUG* world = nullptr;
        std::uint64_t sceneChanges = 0;
        int records = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen seen_;
    // Scratch of Sync, kept to reuse its memory.
    std::vector<const ZBUGDATA*> newcomers_;
    std::vector<std::uint32_t> stillLiving_;
};
