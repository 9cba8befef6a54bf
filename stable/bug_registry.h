// BugRegistry: the stable's book of every bug hatched or bred in the session: permanent ids,
// names, parents and race records, kept beside the world's records and found from a body, a
// record or an id.
//
// The world knows nothing of it. Sync, called after each world update and after anything else
// that adds or removes bugs, gives every new body an id and notes the ones that have died.
// Bodies are told apart by their scene serial, which is never handed out twice, so a newborn
// that reuses a dead bug's memory is still a new bug.
#pragma once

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
               const std::string& name);

    // Counts every id below `next` as given, so the next new bug gets `next` or above (the
    // next id of a loaded population).
    void ReserveIds(std::uint32_t next) { nextId_ = next > nextId_ ? next : nextId_; }

    // Lookups; null when unknown. The id form also finds dead bugs.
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

    // Every bug known this session, oldest first (index = id - 1).
    const std::vector<BugIdentity>& All() const { return bugs_; }
    // The ids of the living bugs, oldest first.
    const std::vector<std::uint32_t>& Living() const { return living_; }
    std::uint32_t NextId() const { return nextId_; }

  private:
    BugIdentity& Register(const DROM_OBJECT& body, const ZBUGDATA& record, std::uint32_t id,
                          const std::string& baseName, long long frame);
    // The base name, or the base with the lowest free number when a living bug has it.
    std::string FreeName(const std::string& base) const;
    void Bury(BugIdentity& bug);
    // The id given to the body of that serial, dead or alive; 0 for none.
    std::uint32_t IdBySerial(std::uint64_t serial) const;

    std::vector<BugIdentity> bugs_;
    std::vector<std::uint32_t> living_;
    // Every body ever given an id; serials are never reused, so dead ones may stay.
    std::unordered_map<std::uint64_t, std::uint32_t> idBySerial_;
    std::unordered_set<std::string> livingNames_;
    std::uint32_t nextId_ = 1;
    // Scratch of Sync, kept to reuse its memory.
    std::vector<const ZBUGDATA*> newcomers_;
    std::vector<std::uint32_t> stillLiving_;
};
