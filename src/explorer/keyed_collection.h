#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/error.h"
#include "platform/vb/variant.h"

namespace zazav {

// The text a collection keys a VarIndex by: a String as it stands, a number as its decimal text
// (5 becomes "5"), anything else as VB's CStr gives it (Null raises 94).
std::string KeyText(const vb::Variant& VarIndex);

// A key upper-cased by the code page's rules, as the collections compare keys.
std::string FoldKey(std::string_view key);

// The ordered, keyed collection behind the explorer's collection classes: children in the order
// they were appended, found by keys compared without letter case (the code page's rules). It
// holds its keys upper-cased; callers fold them (FoldKey) before they come here.
//
// Lookups go through a table of slots over the keys themselves, so a collection of thousands of
// children (the procedures of a long module) takes no allocation per lookup and one array per
// growth. Small collections are searched straight.
template <class T>
class KeyedCollection {
 public:
  struct Entry {
    std::string key;
    std::shared_ptr<T> item;
  };

  int32_t Count() const { return static_cast<int32_t>(Size()); }

  // The child under the key, already upper-cased; none when there is none.
  std::shared_ptr<T> FindFolded(std::string_view folded) const {
    const int32_t at = Position(folded);
    return at < 0 ? nullptr : At(static_cast<size_t>(at)).item;
  }
  // Appends the child under the key, already upper-cased. Error 457 when the key is taken.
  void Append(std::string folded, std::shared_ptr<T> item) {
    if (Position(folded) >= 0) vb::Raise(vb::err::kKeyAlreadyAssociated);
    AppendNew(std::move(folded), std::move(item));
  }
  // The child under the key, already upper-cased, or the one `make` gives, appended under it:
  // one search either way.
  template <class Make>
  std::shared_ptr<T> FindOrAppend(std::string folded, Make&& make) {
    const int32_t at = Position(folded);
    if (at >= 0) return At(static_cast<size_t>(at)).item;
    std::shared_ptr<T> item = make();
    AppendNew(std::move(folded), item);
    return item;
  }
  // Removes the child under the key, already upper-cased. Error 5 when there is none.
  void RemoveFolded(std::string_view folded) {
    const int32_t at = Position(folded);
    if (at < 0) vb::Raise(vb::err::kInvalidProcedureCall);
    if (at > 0) {
      rest_.erase(rest_.begin() + (at - 1));
    } else if (rest_.empty()) {
      first_.reset();
    } else {
      *first_ = std::move(rest_.front());
      rest_.erase(rest_.begin());
    }
    if (!slots_.empty()) Rehash();
  }
  void Clear() {
    first_.reset();
    rest_.clear();
    slots_.clear();
  }
  // Room for n children without growing (a build that knows how many it will add).
  void Reserve(size_t n) {
    if (n > 1) rest_.reserve(n - 1);
    if (n > kStraight && (n + 1) * 2 > slots_.size()) {
      size_t capacity = 32;
      while (capacity < (n + 1) * 4)
        capacity <<= 1;
      slots_.assign(capacity, kFree);
      for (size_t e = 0; e < Size(); ++e)
        Place(e);
    }
  }
  // The children in collection order, as a snapshot: removing children while walking it is safe.
  std::vector<std::shared_ptr<T>> Items() const {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(Size());
    for (size_t i = 0; i < Size(); ++i)
      out.push_back(At(i).item);
    return out;
  }
  // Calls f with each child in collection order; f must not add or remove children.
  template <class F>
  void ForEach(F&& f) const {
    for (size_t i = 0; i < Size(); ++i)
      f(At(i).item);
  }

 private:
  static constexpr size_t kStraight = 8;
  static constexpr uint32_t kFree = 0xFFFFFFFFu;

  // The entries in order: the first inside the collection (most procedure names have one kind,
  // and then need no array), the others in an array.
  size_t Size() const { return first_ ? 1 + rest_.size() : 0; }
  const Entry& At(size_t i) const { return i == 0 ? *first_ : rest_[i - 1]; }

  void AppendNew(std::string folded, std::shared_ptr<T> item) {
    if (!first_) {
      first_.emplace(Entry{std::move(folded), std::move(item)});
    } else {
      rest_.push_back({std::move(folded), std::move(item)});
    }
    if (!slots_.empty()) {
      if ((Size() + 1) * 2 > slots_.size()) {
        Rehash();
      } else {
        Place(Size() - 1);
      }
    } else if (Size() > kStraight) {
      Rehash();
    }
  }
  static size_t Hash(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (char c : s)
      h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
  int32_t Position(std::string_view folded) const {
    if (slots_.empty()) {
      for (size_t i = 0; i < Size(); ++i)
        if (At(i).key == folded) return static_cast<int32_t>(i);
      return -1;
    }
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(folded) & mask;; i = (i + 1) & mask) {
      if (slots_[i] == kFree) return -1;
      if (At(slots_[i]).key == folded) return static_cast<int32_t>(slots_[i]);
    }
  }
  void Place(size_t entry) {
    const size_t mask = slots_.size() - 1;
    size_t i = Hash(At(entry).key) & mask;
    while (slots_[i] != kFree)
      i = (i + 1) & mask;
    slots_[i] = static_cast<uint32_t>(entry);
  }
  void Rehash() {
    size_t capacity = 32;
    while (capacity < (Size() + 1) * 4)
      capacity <<= 1;
    slots_.assign(capacity, kFree);
    for (size_t e = 0; e < Size(); ++e)
      Place(e);
  }

  std::optional<Entry> first_;
  std::vector<Entry> rest_;
  std::vector<uint32_t> slots_;  // entry numbers; empty while the collection is small
};

// The members every collection class shares (Add, Remove, Count, Clear, NewEnum); `item` is
// each class's own, since what it creates differs. `NewEnum` answers the children in collection
// order as a snapshot, so a caller may remove children while it walks them.
template <class Child>
class CollectionClass {
 public:
  // Appends the child under the key; answers the child.
  std::shared_ptr<Child> Add(std::shared_ptr<Child> item, const vb::Variant& VarKey) {
    children_.Append(FoldKey(KeyText(VarKey)), item);
    return item;
  }
  void Remove(const vb::Variant& VarIndex) { children_.RemoveFolded(FoldKey(KeyText(VarIndex))); }
  int32_t Count() const { return children_.Count(); }
  void Clear() { children_.Clear(); }
  void Reserve(size_t n) { children_.Reserve(n); }
  std::vector<std::shared_ptr<Child>> NewEnum() const { return children_.Items(); }
  // The child under the key (any letter case), or none; unlike `item`, it creates nothing.
  std::shared_ptr<Child> Find(const vb::Variant& VarIndex) const {
    return children_.FindFolded(FoldKey(KeyText(VarIndex)));
  }
  // Walks the children in order without a snapshot; f must not add or remove children.
  template <class F>
  void ForEach(F&& f) const {
    children_.ForEach(std::forward<F>(f));
  }

 protected:
  // The child under the key (any letter case), or the one `make` creates from the key's text,
  // appended under it. `make` runs before anything is appended, so a key it refuses adds nothing.
  template <class Make>
  std::shared_ptr<Child> ItemOr(std::string_view keyText, Make&& make) {
    return children_.FindOrAppend(FoldKey(keyText), [&] { return make(keyText); });
  }

  KeyedCollection<Child> children_;
};

}  // namespace zazav
