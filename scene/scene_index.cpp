/*
 * Keys each owned object by its own address, so erasing an entry destroys the object and lookups
 * compare pointers without following them.
 */
#include "scene/scene_index.h"

#include <utility>

DROM_OBJECT* SceneIndex::Add(std::unique_ptr<DROM_OBJECT> object) {
    // Taken before the move empties the pointer.
    DROM_OBJECT* added = object.get();
    if (added != nullptr) {
        objects_.try_emplace(added, std::move(object));
    }
    return added;
}

void SceneIndex::Remove(const DROM_OBJECT* object) {
    objects_.erase(object);
}

void SceneIndex::Clear() {
    objects_.clear();
}

bool SceneIndex::Contains(const DROM_OBJECT* object) const {
    return object != nullptr && objects_.contains(object);
}
