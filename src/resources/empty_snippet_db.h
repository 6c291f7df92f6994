#pragma once

#include <string_view>

namespace zazav::resources {

// The built-in template: the bytes of an empty snippet database (the snippet tables, the hidden
// root of the tree and the caption "User Database"), made at build time from the schema scripts.
std::string_view EmptySnippetDatabase();

}  // namespace zazav::resources
