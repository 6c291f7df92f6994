#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "snippets/sql_tree.h"

namespace zazav {

// The trees of one snippet dialog, one per open snippet database, keyed by connection name
// (keys compare without case), in the order they were added. Every failure raises
// CSQLTree::kError with the source "ViduzAZI.CSQLTrees.<member>" and the description
// "CSQLTrees component failure": a missing key or a position out of range in item or Remove,
// a key added twice, no tree to add.
class CSQLTrees {
 public:
  void Add(std::shared_ptr<CSQLTree> CSQItem, const std::string& VarKey);
  void Remove(const std::string& VarIndex);
  void Remove(int32_t VarIndex);  // from 1
  std::shared_ptr<CSQLTree> item(const std::string& VarIndex) const;
  std::shared_ptr<CSQLTree> item(int32_t VarIndex) const;  // from 1
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  void Clear() { items_ = {}; }
  // NewEnum: the trees in the order they were added.
  std::vector<std::shared_ptr<CSQLTree>> NewEnum() const;

 private:
  size_t Find(const std::string& key, const char* member) const;
  size_t At(int32_t position, const char* member) const;

  std::vector<std::pair<std::string, std::shared_ptr<CSQLTree>>> items_;
};

}  // namespace zazav
