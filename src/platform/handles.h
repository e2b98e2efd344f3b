// The framework's handle tables (images, sounds): entry 0 is never used, so handle 0 means none,
// and a freed entry is reused before the table grows.
#pragma once

#include <utility>
#include <vector>

namespace handles {

// Puts `item` in the first free entry (isFree(entry)) from 1 on, or at the end; returns its handle.
template <class T, class IsFree>
int Add(std::vector<T>& table, T&& item, IsFree isFree) {
  for (size_t i = 1; i < table.size(); i++) {
    if (isFree(table[i])) {
      table[i] = std::move(item);
      return static_cast<int>(i);
    }
  }
  table.push_back(std::move(item));
  return static_cast<int>(table.size() - 1);
}

// The entry a handle names, or nullptr for 0, one out of range or a free entry.
template <class T, class IsFree>
T* Find(std::vector<T>& table, int handle, IsFree isFree) {
  if (handle <= 0 || handle >= static_cast<int>(table.size())) return nullptr;
  T& entry = table[static_cast<size_t>(handle)];
  return isFree(entry) ? nullptr : &entry;
}

}  // namespace handles
