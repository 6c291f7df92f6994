#include "snippets/snippet_db_format.h"

#include "platform/vb/atomic_write.h"
#include "platform/vb/path.h"
#include "resources/res_file.h"

namespace zazav::SnippetDatabase {

void WriteTemplate(const std::string& path) {
  // A missing folder raises 76; a failure leaves the old file whole.
  vb::WriteFileAtomically(vb::NativePath(path),
                          LoadResData(kSnippetTemplateId, kSnippetTemplateType));
}

}  // namespace zazav::SnippetDatabase
