/*
 * Keeps the trees as key and tree pairs in a vector, in the order they were added, and finds them
 * by key with vb::SameText or by a position counted from 1. Find and At turn a key or a position
 * into a vector index, and call Fail when none fits, so item and Remove each rely on one check.
 * Add refuses a null tree and any key already present.
 */
#include "snippets/sql_trees.h"

#include "platform/vb/error.h"
#include "platform/vb/text_search.h"

namespace zazav {
namespace {

// Never returns, so Find and At need no return after calling it.
[[noreturn]] void Fail(const char* member) {
  vb::Raise(CSQLTree::kError, std::string("ViduzAZI.CSQLTrees.") + member,
            "CSQLTrees component failure");
}

}  // namespace

// Scans in order and takes the first match; Add keeps keys unique.
size_t CSQLTrees::Find(const std::string& key, const char* member) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (vb::SameText(items_[i].first, key)) return i;
  Fail(member);
}

size_t CSQLTrees::At(int32_t position, const char* member) const {
  // With 3 items, 3 maps to index 2, while 0, negatives and 4 fail.
  if (position < 1 || position > Count()) Fail(member);
  return static_cast<size_t>(position - 1);
}

void CSQLTrees::Add(std::shared_ptr<CSQLTree> CSQItem, const std::string& VarKey) {
  if (!CSQItem) Fail("Add");
  for (const auto& [key, tree] : items_)
    if (vb::SameText(key, VarKey)) Fail("Add");
  items_.emplace_back(VarKey, std::move(CSQItem));
}

void CSQLTrees::Remove(const std::string& VarIndex) {
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Find(VarIndex, "Remove")));
}

void CSQLTrees::Remove(int32_t VarIndex) {
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(At(VarIndex, "Remove")));
}

std::shared_ptr<CSQLTree> CSQLTrees::item(const std::string& VarIndex) const {
  return items_[Find(VarIndex, "item")].second;
}

std::shared_ptr<CSQLTree> CSQLTrees::item(int32_t VarIndex) const {
  return items_[At(VarIndex, "item")].second;
}

// Copies the shared pointers, so the returned list is unaffected by later Add or Remove calls.
std::vector<std::shared_ptr<CSQLTree>> CSQLTrees::NewEnum() const {
  std::vector<std::shared_ptr<CSQLTree>> out;
  out.reserve(items_.size());
  for (const auto& entry : items_)
    out.push_back(entry.second);
  return out;
}

}  // namespace zazav
