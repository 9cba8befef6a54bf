// SceneIndex: the living objects of a scene, owned and found by their address, so that asking
// "is this object still here" needs no walk over the scene's lists and is safe for a pointer
// to an object that has long been destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "scene/drom_object.h"

class SceneIndex {
  public:
    // Takes the new object into the scene and returns it.
    DROM_OBJECT* Add(std::unique_ptr<DROM_OBJECT> object);
    // The object leaves the scene and is destroyed. Nothing happens for an object that is not
    // a member.
    void Remove(const DROM_OBJECT* object);
    // Everything leaves at once.
    void Clear();
    // Membership is decided by address alone: the pointer is never followed.
    bool Contains(const DROM_OBJECT* object) const;
    std::size_t Size() const { return objects_.size(); }

  private:
    std::unordered_map<const DROM_OBJECT*, std::unique_ptr<DROM_OBJECT>> objects_;
};
