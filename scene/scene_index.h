// SceneIndex: where each living object of a scene stands in the scene's object list, name
// index and draw order, so that asking "is this object still here, and where is it drawn"
// needs no walk over the lists.
//
// Positions are renumbered lazily. An insert or a delete at some position only marks every
// position from there on as stale; the next lookup of a stale position renumbers that list
// from the first stale entry to its end, once. A frame that moves bugs but adds and removes
// nothing therefore answers every lookup straight from the table.
#pragma once

#include <array>
#include <cstddef>
#include <unordered_map>

#include "engine/string_list.h"

class DROM_OBJECT;

class SceneIndex {
  public:
    // The scene's lists that hold every object once.
    enum List : std::size_t { kObjects = 0, kNames = 1, kDrawOrder = 2 };
    static constexpr std::size_t kListCount = 3;

    // A new object; its positions are learnt when they are first asked for.
    void Add(const DROM_OBJECT* object);
    // The object leaves the scene. Nothing happens for an object that is not a member.
    void Remove(const DROM_OBJECT* object);
    // Everything leaves at once.
    void Clear();
    // Membership is decided by address alone, so it is safe to ask about a pointer to an
    // object that has long been destroyed.
    bool Contains(const DROM_OBJECT* object) const;
    std::size_t Size() const { return slots_.size(); }

    // An entry went into the list at this position, or left it from there: every later
    // position may have moved.
    void Inserted(List list, int position);
    void Erased(List list, int position);

    // The member's position in the list whose entries are given, renumbering the stale part
    // of that list first when needed; -1 for an object that is not a member.
    int Find(List list, const DROM_OBJECT* object, const TStringList& entries);
    // The member's position when it is known without renumbering; -1 when it is stale or the
    // object is not a member.
    int KnownPosition(List list, const DROM_OBJECT* object) const;

  private:
    void Renumber(List list, const TStringList& entries);

    std::unordered_map<const DROM_OBJECT*, std::array<int, kListCount>> slots_;
    // In each list, every member whose recorded position is below this mark has it right.
    std::array<int, kListCount> freshBelow_{};
};
