#include "scene/scene_index.h"

#include <algorithm>

void SceneIndex::Add(const DROM_OBJECT* object) {
    slots_.try_emplace(object, std::array<int, kListCount>{-1, -1, -1});
}

void SceneIndex::Remove(const DROM_OBJECT* object) {
    slots_.erase(object);
}

void SceneIndex::Clear() {
    slots_.clear();
    freshBelow_.fill(0);
}

bool SceneIndex::Contains(const DROM_OBJECT* object) const {
    return object != nullptr && slots_.contains(object);
}

void SceneIndex::Inserted(List list, int position) {
    freshBelow_[list] = std::min(freshBelow_[list], std::max(position, 0));
}

void SceneIndex::Erased(List list, int position) {
    freshBelow_[list] = std::min(freshBelow_[list], std::max(position, 0));
}

int SceneIndex::KnownPosition(List list, const DROM_OBJECT* object) const {
    const auto it = slots_.find(object);
    if (it == slots_.end()) {
        return -1;
    }
    const int position = it->second[list];
    return position >= 0 && position < freshBelow_[list] ? position : -1;
}

int SceneIndex::Find(List list, const DROM_OBJECT* object, const TStringList& entries) {
    const auto it = slots_.find(object);
    if (it == slots_.end()) {
        return -1;
    }
    const int position = it->second[list];
    if (position >= 0 && position < freshBelow_[list]) {
        return position;
    }
    Renumber(list, entries);
    return it->second[list];
}

void SceneIndex::Renumber(List list, const TStringList& entries) {
    const int count = entries.Count();
    for (int i = freshBelow_[list]; i < count; ++i) {
        const auto it = slots_.find(static_cast<const DROM_OBJECT*>(entries.Value(i)));
        if (it != slots_.end()) {
            it->second[list] = i;
        }
    }
    freshBelow_[list] = count;
}
