#include "snippets/snippet_db_format.h"

#include <filesystem>
#include <fstream>

#include "platform/ado/connection.h"
#include "platform/ado/jet_sql.h"
#include "platform/vb/error.h"
#include "platform/vb/path.h"
#include "resources/empty_snippet_db.h"

namespace zazav::SnippetDatabase {

std::string LoadResData(int id, const std::string& type) {
  if (id != kTemplateId || !ado::SameName(type, kTemplateType))
    vb::Raise(326, "", "Resource with identifier '" + std::to_string(id) + "' not found");
  const std::string_view bytes = resources::EmptySnippetDatabase();
  return std::string(bytes);
}

void WriteTemplate(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(vb::NativePath(path));
  std::error_code ec;
  if (target.has_parent_path() && !fs::is_directory(target.parent_path(), ec))
    vb::Raise(vb::err::kPathNotFound);
  const fs::path tmp = target.string() + ".tmp";
  const std::string_view bytes = resources::EmptySnippetDatabase();
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      fs::remove(tmp, ec);
      vb::Raise(vb::err::kPathFileAccessError);
    }
  }
  fs::rename(tmp, target, ec);
  if (ec) {
    fs::remove(tmp, ec);
    vb::Raise(vb::err::kPathFileAccessError);
  }
}

}  // namespace zazav::SnippetDatabase
