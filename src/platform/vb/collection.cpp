/*
 * Keeps items in a vector of shared entries for their order, and a map from the upper-cased key to
 * the same entry for lookup; Add and Remove change the two together. Position turns an index or a
 * key into a 0-based slot, and raises for Item, Remove and Add's Before or After alike.
 */
#include "platform/vb/collection.h"

#include <algorithm>

#include "platform/vb/ansi.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace vb {

size_t Collection::Position(const Variant& index) const {
  if (index.IsString()) {
    const auto it = byKey_.find(AnsiUCase(index.GetString()));
    if (it == byKey_.end()) Raise(err::kInvalidProcedureCall);
    // The key's entry is found in the vector by pointer identity, a linear search that finds it
    // because every keyed entry is in both containers.
    return static_cast<size_t>(std::find(items_.begin(), items_.end(), it->second) -
                               items_.begin());
  }
  if (index.IsNull()) Raise(err::kInvalidUseOfNull);
  if (index.IsArray()) Raise(err::kTypeMismatch);
  const int32_t i = CLng(index);
  if (i < 1 || i > Count()) Raise(err::kSubscriptOutOfRange);
  return static_cast<size_t>(i - 1);
}

void Collection::Add(const Variant& item, const Variant& key, const Variant& before,
                     const Variant& after) {
  if (!before.IsEmpty() && !after.IsEmpty()) Raise(err::kInvalidProcedureCall);
  auto entry = std::make_shared<CollectionEntry>();
  entry->item = item;
  if (!key.IsEmpty()) {
    if (!key.IsString()) Raise(err::kTypeMismatch);
    entry->key = AnsiUCase(key.GetString());
    entry->hasKey = true;
    // Each check raises before the vector or the map changes, so a failed Add leaves the
    // collection as it was.
    if (byKey_.count(entry->key)) Raise(err::kKeyAlreadyAssociated);
  }
  size_t at = items_.size();
  if (!before.IsEmpty()) at = Position(before);
  // Example: After 2 in a collection of three gives slot 2, so the new item becomes the third.
  if (!after.IsEmpty()) at = Position(after) + 1;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), entry);
  if (entry->hasKey) byKey_.emplace(entry->key, entry);
}

const Variant& Collection::Item(const Variant& index) const {
  return items_[Position(index)]->item;
}

void Collection::Remove(const Variant& index) {
  const size_t at = Position(index);
  if (items_[at]->hasKey) byKey_.erase(items_[at]->key);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace vb
