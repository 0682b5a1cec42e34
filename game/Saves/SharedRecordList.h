#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

namespace Game::Saves {

// Visits a stored list whose records are shared (parameters, progresses and data records are held
// by the models that listen to them), as an array of records. Reading replaces the list by fresh
// records built with their parameterless construction, so no listener of the old records sees the
// stored values.
template <class V, class T>
void VisitSharedRecordList(V& v, const char* name, std::vector<std::shared_ptr<T>>& list) {
    std::size_t size = list.size();
    if (!v.BeginArray(name, size)) {
        return;
    }
    if (v.IsReading()) {
        list.clear();
        list.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            list.push_back(std::make_shared<T>());
        }
    }
    for (const std::shared_ptr<T>& record : list) {
        assert(record != nullptr && "a stored list holds no null records");
        v(nullptr, *record);
    }
    v.EndArray();
}

}  // namespace Game::Saves
