#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/vb/error.h"
#include "platform/vb/variant.h"

namespace zazav {

// The text a collection keys a VarIndex by: a String as it stands, a number as its decimal text
// (5 becomes "5"), anything else as VB's CStr gives it (Null raises 94).
std::string KeyText(const vb::Variant& VarIndex);

// A key upper-cased by the code page's rules, as the collections compare keys.
std::string FoldKey(std::string_view key);

// The keyed collection behind the explorer's collection classes: children in the order they
// were appended, found by keys compared without letter case (the code page's rules). A few
// children are looked through in order; from kIndexed on, a hash map by key finds them (the
// procedure names of a long module). The members every class shares are here (Add, Remove,
// Count, Clear, NewEnum); `item` is each class's own, since what it creates differs. `NewEnum`
// answers the children in collection order as a snapshot, so a caller may remove children while
// it walks them.
template <class Child>
class CollectionClass {
 public:
  // Appends the child under the key; answers the child. Error 457 when the key is taken.
  std::shared_ptr<Child> Add(std::shared_ptr<Child> item, const vb::Variant& VarKey) {
    std::string folded = FoldKey(KeyText(VarKey));
    if (Lookup(folded)) vb::Raise(vb::err::kKeyAlreadyAssociated);
    Append(std::move(folded), item);
    return item;
  }
  // Removes the child under the key (any letter case). Error 5 when there is none.
  void Remove(const vb::Variant& VarIndex) {
    const std::string folded = FoldKey(KeyText(VarIndex));
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [&](const Entry& e) { return e.key == folded; });
    if (it == children_.end()) vb::Raise(vb::err::kInvalidProcedureCall);
    children_.erase(it);
    byKey_.erase(folded);
  }
  int32_t Count() const { return static_cast<int32_t>(children_.size()); }
  void Clear() {
    children_.clear();
    byKey_.clear();
  }
  // Room for n children without growing (a build that knows how many it will add).
  void Reserve(size_t n) { children_.reserve(n); }
  std::vector<std::shared_ptr<Child>> NewEnum() const {
    std::vector<std::shared_ptr<Child>> out;
    out.reserve(children_.size());
    for (const Entry& e : children_)
      out.push_back(e.item);
    return out;
  }
  // The child under the key (any letter case), or none; unlike `item`, it creates nothing.
  std::shared_ptr<Child> Find(const vb::Variant& VarIndex) const {
    const std::shared_ptr<Child>* found = Lookup(FoldKey(KeyText(VarIndex)));
    return found ? *found : nullptr;
  }
  // Walks the children in order without a snapshot; f must not add or remove children.
  template <class F>
  void ForEach(F&& f) const {
    for (const Entry& e : children_)
      f(e.item);
  }

 protected:
  // The child under the key (any letter case), or the one `make` creates from the key's text,
  // appended under it. `make` runs before anything is appended, so a key it refuses adds nothing.
  template <class Make>
  std::shared_ptr<Child> ItemOr(std::string_view keyText, Make&& make) {
    std::string folded = FoldKey(keyText);
    if (const std::shared_ptr<Child>* found = Lookup(folded)) return *found;
    std::shared_ptr<Child> item = make(keyText);
    Append(std::move(folded), item);
    return item;
  }

 private:
  struct Entry {
    std::string key;  // upper-cased
    std::shared_ptr<Child> item;
  };
  static constexpr size_t kIndexed = 9;

  // The child under the upper-cased key, or null when there is none.
  const std::shared_ptr<Child>* Lookup(const std::string& folded) const {
    if (children_.size() < kIndexed) {
      for (const Entry& e : children_)
        if (e.key == folded) return &e.item;
      return nullptr;
    }
    const auto it = byKey_.find(folded);
    return it == byKey_.end() ? nullptr : &it->second;
  }
  void Append(std::string folded, const std::shared_ptr<Child>& item) {
    children_.push_back(Entry{std::move(folded), item});
    if (children_.size() == kIndexed) {
      for (const Entry& e : children_)
        byKey_.emplace(e.key, e.item);
    } else if (children_.size() > kIndexed) {
      byKey_.emplace(children_.back().key, item);
    }
  }

  std::vector<Entry> children_;  // in collection order
  // By upper-cased key, while there are kIndexed children or more.
  std::unordered_map<std::string, std::shared_ptr<Child>> byKey_;
};

}  // namespace zazav
