// Build-time tool for the add-in's databases.
//   zazav_dbgen db <out.mdb> <script.sql>...    runs the scripts into a new SQLite file
//   zazav_dbgen embed <in> <out.cpp>            writes the file's bytes as the built-in template
// A failing script leaves no output file behind.

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/vb/read_file.h"

namespace {

// A bound far above the scripts and the template database (a few hundred kilobytes).
bool ReadFile(const std::string& path, std::string& out) {
  constexpr size_t kMaxInputBytes = size_t{256} << 20;
  return vb::ReadRegularFile(path, kMaxInputBytes, out) == vb::ReadFileResult::kOk;
}

int MakeDatabase(const std::string& out, int count, char** scripts) {
  const std::string tmp = out + ".tmp";
  std::remove(tmp.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    std::cerr << "zazav_dbgen: cannot create " << tmp << "\n";
    return 1;
  }
  bool ok = sqlite3_exec(db, "PRAGMA page_size = 4096; PRAGMA foreign_keys = ON;", nullptr, nullptr,
                         nullptr) == SQLITE_OK;
  for (int i = 0; ok && i < count; ++i) {
    std::string sql;
    if (!ReadFile(scripts[i], sql)) {
      std::cerr << "zazav_dbgen: cannot read " << scripts[i] << "\n";
      ok = false;
      break;
    }
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
      std::cerr << scripts[i] << ": " << (msg ? msg : "error") << "\n";
      ok = false;
    }
    sqlite3_free(msg);
  }
  // Compact, and prove the relations hold.
  if (ok) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA foreign_key_check", -1, &st, nullptr);
    if (st && sqlite3_step(st) == SQLITE_ROW) {
      std::cerr << "zazav_dbgen: a List row has no Tree row in " << out << "\n";
      ok = false;
    }
    sqlite3_finalize(st);
  }
  ok = ok && sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  if (!ok || std::rename(tmp.c_str(), out.c_str()) != 0) {
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}

int Embed(const std::string& in, const std::string& out) {
  std::string bytes;
  if (!ReadFile(in, bytes)) {
    std::cerr << "zazav_dbgen: cannot read " << in << "\n";
    return 1;
  }
  std::ostringstream s;
  s << "// Generated at build time by zazav_dbgen from the snippet schema: do not edit.\n"
       "#include \"resources/empty_snippet_db.h\"\n\n"
       "namespace zazav::resources {\nnamespace {\nconst unsigned char kBytes[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 20 == 0) s << "\n";
    s << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ",";
  }
  s << "\n};\n}  // namespace\n\n"
       "std::string_view EmptySnippetDatabase() {\n"
       "  return {reinterpret_cast<const char*>(kBytes), sizeof kBytes};\n}\n\n"
       "}  // namespace zazav::resources\n";
  const std::string text = s.str();
  std::string old;
  if (ReadFile(out, old) && old == text) return 0;  // unchanged: nothing to rebuild
  std::ofstream o(out, std::ios::binary | std::ios::trunc);
  o << text;
  return o ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "db" && argc >= 4) return MakeDatabase(argv[2], argc - 3, argv + 3);
  if (mode == "embed" && argc == 4) return Embed(argv[2], argv[3]);
  std::cerr << "usage: zazav_dbgen db <out> <script>... | zazav_dbgen embed <in> <out.cpp>\n";
  return 2;
}
