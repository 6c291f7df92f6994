#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/vb/variant.h"

namespace vb {

struct CollectionEntry {
  Variant item;
  std::string key;  // upper-cased; empty when the item has no key
  bool hasKey = false;
};

// VB's Collection: Variants in insertion order, reached by a 1-based index or by a String key.
// Keys compare without case (text comparison). Errors as VB raises them: 457 for a key already
// in use, 5 for a key that is not there or for both Before and After, 9 for an index out of
// range, 13 for a key or index of an unusable type.
class Collection : public Object {
 public:
  // key: Empty or a String. before/after: Empty, an index or a key of an existing item.
  void Add(const Variant& item, const Variant& key = Variant(), const Variant& before = Variant(),
           const Variant& after = Variant());
  const Variant& Item(const Variant& index) const;
  const Variant& operator()(const Variant& index) const { return Item(index); }
  void Remove(const Variant& index);
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

  // For Each.
  class const_iterator {
   public:
    using value_type = Variant;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    explicit const_iterator(std::vector<std::shared_ptr<CollectionEntry>>::const_iterator it)
        : it_(it) {}
    const Variant& operator*() const;
    const Variant* operator->() const { return &**this; }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) {
      auto old = *this;
      ++it_;
      return old;
    }
    friend bool operator==(const const_iterator&, const const_iterator&) = default;

   private:
    std::vector<std::shared_ptr<CollectionEntry>>::const_iterator it_;
  };
  const_iterator begin() const { return const_iterator(items_.begin()); }
  const_iterator end() const { return const_iterator(items_.end()); }

 private:
  size_t Position(const Variant& index) const;  // 0-based; raises as Item does

  std::vector<std::shared_ptr<CollectionEntry>> items_;
  std::unordered_map<std::string, std::shared_ptr<CollectionEntry>> byKey_;  // folded keys
};

inline const Variant& Collection::const_iterator::operator*() const {
  return (*it_)->item;
}

}  // namespace vb
