#pragma once

// The criteria texts of Recordset.Find and Recordset.Filter: "ID = 5", "Name = 'It''s'",
// "lvl = 2 AND Root <> 0", "(A = 1 OR B = 2) AND C LIKE 'x*'", "Name = Null". Internal.

#include <functional>
#include <memory>
#include <string>

#include "platform/vb/variant.h"

namespace ado {

struct Criteria {
  virtual ~Criteria() = default;
  // cell(column) gives the value of that column in the row being tested.
  virtual bool Matches(const std::function<const vb::Variant&(int)>& cell) const = 0;
};

// Parses a criteria text; column(name) answers the column's index or raises 3265. A text that
// is not a criteria raises 3001.
std::unique_ptr<Criteria> ParseCriteria(const std::string& text,
                                        const std::function<int(const std::string&)>& column,
                                        bool single);

}  // namespace ado
