// Opening a database file: any bytes either open, and the add-in's tables read (or fail) with a
// VB error, or fail to open with a VB error that names the file. Nothing crashes or hangs.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_check.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"

namespace {

// A private folder for the one file, removed at exit.
struct Folder {
  std::filesystem::path path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-db-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder folder;
  const std::filesystem::path file = folder.path / "Fuzz.mdb";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto cn = std::make_shared<ado::Connection>();
  cn->Provider("Microsoft.Jet.OLEDB.4.0");
  cn->Properties("Data Source").Value(vb::Variant(file.string()));
  cn->CursorLocation(ado::adUseClient);
  try {
    cn->Open("", "", "", -1);
  } catch (const vb::VbError& e) {
    FUZZ_CHECK(e.Description().find("Fuzz.mdb") != std::string::npos);
    return 0;
  }
  for (const char* sql : {"SELECT * FROM Tree", "SELECT * FROM List", "SELECT * FROM MemberType",
                          "SELECT * FROM ErrorHandlerScheme"}) {
    try {
      auto rs = std::make_shared<ado::Recordset>();
      rs->Open(sql, cn, ado::adOpenStatic, ado::adLockOptimistic, -1);
      for (int rows = 0; !rs->Eof() && rows < 1000; ++rows) {
        for (int32_t k = 0; k < rs->Fields().Count(); ++k)
          (void)rs->Fields(k).Value();
        rs->MoveNext();
      }
      rs->Close();
    } catch (const vb::VbError&) {
      // A table that is missing or damaged: a VB error, as the add-in expects.
    }
  }
  try {
    cn->Close();
  } catch (const vb::VbError&) {
  }
  return 0;
}
