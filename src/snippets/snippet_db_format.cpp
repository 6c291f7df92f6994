#include "snippets/snippet_db_format.h"

#include "platform/ado/connection.h"
#include "platform/ado/jet_sql.h"
#include "platform/vb/atomic_write.h"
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
  // A missing folder raises 76; a failure leaves the old file whole.
  vb::WriteFileAtomically(vb::NativePath(path), resources::EmptySnippetDatabase());
}

}  // namespace zazav::SnippetDatabase
