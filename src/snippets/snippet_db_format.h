#pragma once

#include <string>

namespace zazav {

// The snippet database format: tables Tree (the nested-set tree of folders and records), List
// (one row of content per saved record) and NameMDB (the caption). The built-in template (the
// resource kSnippetTemplateId of res_file.h) is an empty database of this format: the hidden root
// (ID 1, "root", 1, 2, a folder) and the caption "User Database".
namespace SnippetDatabase {

inline constexpr const char* kDefaultCaption = "User Database";

// A file is accepted as a snippet database when the queries of cConnectionMDB::kTableChecks
// open on it.

// Writes the template as the whole file at path (ANSI, backslashes allowed): a new file is
// created, an existing one replaced whole. The bytes go to a temporary file beside it first, so a
// failure (error 75 for a folder that cannot be written, 76 for a missing folder) leaves any old
// file as it was.
void WriteTemplate(const std::string& path);

}  // namespace SnippetDatabase

}  // namespace zazav
