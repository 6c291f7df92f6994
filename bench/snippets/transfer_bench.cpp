// Storing a form of 2 MB with a 1 MB .frx into a snippet record, and writing that record back
// out into a fresh work folder, each against the plain file work on the same bytes: reading the
// two files and writing their bytes to one new file, with fsync. Goal: at most three times each.
// The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/ado/connection.h"
#include "ratio_reporter.h"
#include "runtime/error_handler.h"
#include "runtime/file_system.h"
#include "snippets/component_record.h"
#include "snippets/snippet_db_format.h"
#include "snippets/snippet_transfer.h"
#include "snippets/sql_tree.h"
#include "snippets/sql_trees.h"

namespace {

// The form text is built until it reaches this size, so it ends up slightly larger: the last
// procedure added may overshoot it.
constexpr size_t kFormBytes = size_t{2} << 20;
constexpr size_t kFrxBytes = size_t{1} << 20;

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole file in one read of its size.
std::string ReadBytes(const std::string& path) {
  std::string bytes;
  // The file's size comes from fstat, so the buffer is sized once and filled in place. A failed
  // open or fstat ends the whole process.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) std::exit(1);
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  // A single read may return fewer bytes than asked for, so the loop keeps reading until the
  // buffer is full or read returns 0 or an error.
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return bytes;
}

// A form as VB6 writes it: the designer block, the attributes, then code up to 2 MB.
std::string FormText() {
  std::string t =
      "VERSION 5.00\r\nBegin VB.Form frmBig \r\n   Caption         =   \"Big\"\r\n"
      "   ClientHeight    =   3195\r\n   ClientWidth     =   4680\r\n"
      "   Icon            =   \"frmBig.frx\":0000\r\n";
  // There are 200 command buttons, each with TabIndex equal to its number, so the designer block
  // has many nested Begin/End pairs.
  for (int i = 0; i < 200; ++i)
    t += "   Begin VB.CommandButton Command" + std::to_string(i) +
         " \r\n      Caption         =   \"Go " + std::to_string(i) +
         "\"\r\n      Height          =   375\r\n      Left            =   120\r\n"
         "      TabIndex        =   " +
         std::to_string(i) + "\r\n   End\r\n";
  t += "End\r\nAttribute VB_Name = \"frmBig\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
       "Attribute VB_Creatable = False\r\nAttribute VB_PredeclaredId = True\r\n"
       "Attribute VB_Exposed = False\r\nOption Explicit\r\n";
  // Each handler appends about 150 bytes, and handler names cycle through the 200 buttons with i %
  // 200. Only the total in each one changes.
  for (int i = 0; t.size() < kFormBytes; ++i)
    t += "\r\nPrivate Sub Command" + std::to_string(i % 200) +
         "_Click()\r\n"
         "    Dim total As Long ' the running total\r\n    total = total + " +
         std::to_string(i) +
         "\r\n    MsgBox \"Total: \" & CStr(total), vbInformation, \"frmBig\"\r\nEnd Sub\r\n";
  return t;
}

// Fills the bytes with a xorshift32 sequence. The fixed seed makes every run produce the same
// bytes, and it must be nonzero or xorshift only ever yields zeros.
std::string Binary() {
  std::string b(kFrxBytes, '\0');
  uint32_t x = 2463534242u;
  for (char& c : b) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Only the low 8 bits of each state become a byte.
    c = static_cast<char>(x);
  }
  return b;
}

// Built once through D(), before any benchmark runs, so writing the files and opening the database
// are never timed.
struct Data {
  std::string dir, frm, frx, db;
  std::shared_ptr<ado::Connection> cn = std::make_shared<ado::Connection>();
  zazav::CSQLTrees trees;

  Data() {
    zazav::gErrorHandler = std::make_shared<zazav::CErrorHandler>();
    zazav::gErrorHandler->Init(8, "Error Log.txt", true, false, 2, "Tracing Log.txt");
    dir = zazav::mVBScript::SessionWorkFolder();
    frm = dir + "/frmBig.frm";
    frx = dir + "/frmBig.frx";
    WriteBytes(frm, FormText());
    WriteBytes(frx, Binary());
    db = dir + "/Transfer.mdb";
    // The template gives a Tree table with node ID 1. Its rgt is widened to 4 so that the inserted
    // node's lft/rgt range of 2..3 nests inside it as a nested-set child.
    zazav::SnippetDatabase::WriteTemplate(db);
    sqlite3* raw = nullptr;
    sqlite3_open(db.c_str(), &raw);
    sqlite3_exec(raw,
                 "UPDATE Tree SET rgt = 4 WHERE ID = 1;"
                 "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (2, 'frmBig', 2, 3, 0);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    cn->Provider("Microsoft.Jet.OLEDB.4.0");
    cn->Properties("Data Source").Value(vb::Variant(db));
    cn->CursorLocation(ado::adUseClient);
    // The connection opens the same file that sqlite just edited, so the tree row is there when
    // the CSQLTree reads through it.
    cn->Open();
    auto tree = std::make_shared<zazav::CSQLTree>();
    tree->Connection(cn);
    tree->TableName("Tree");
    // The benchmarks look the tree up under this same key.
    trees.Add(tree, "ViduzAZI");
  }
};

Data& D() {
  // The static local is built on the first call only. main calls D() before running benchmarks, so
  // that call bears the cost.
  static Data d;
  return d;
}

// The yardstick: both files read, their bytes written to one new file and synced.
void BM_ReadAndWriteOneFile(benchmark::State& state) {
  const std::string out = D().dir + "/copy.bin";
  for (auto _ : state) {
    std::string bytes = ReadBytes(D().frm);
    bytes += ReadBytes(D().frx);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    // The copy is removed with timing paused, so every timed iteration creates and truncates a new
    // file.
    state.PauseTiming();
    ::unlink(out.c_str());
    state.ResumeTiming();
  }
}

void BM_StoreFormIntoRecord(benchmark::State& state) {
  for (auto _ : state) {
    // ID 2 is the tree node inserted in Data(). On failure the benchmark stops after its first
    // iteration.
    if (!zazav::mFunctions::ImportRecordFileObjectToTblList(D().trees, "ViduzAZI", D().frm, 2)) {
      state.SkipWithError("nothing stored");
      break;
    }
  }
}

void BM_WriteRecordIntoWorkFolder(benchmark::State& state) {
  // Storing the record once, untimed, ensures record 2 exists before the loop reads it back.
  if (!zazav::mFunctions::ImportRecordFileObjectToTblList(D().trees, "ViduzAZI", D().frm, 2)) {
    state.SkipWithError("nothing stored");
    return;
  }
  const zazav::ComponentKind& kind = *zazav::KindOfCode("FRM");
  for (auto _ : state) {
    std::string text, title, body, comp, name, code, notes;
    D().trees.item("ViduzAZI")->GetRecordsetFromList(2, text, title, body, comp, name, code, notes);
    // The folder is built in place so that reset() can destroy it under paused timing.
    std::optional<zazav::WorkFolder> folder(std::in_place);
    zazav::mFunctions::WriteComponentFiles(*folder, kind, name, title, body, comp);
    state.PauseTiming();  // the folder's removal is not part of the writing
    folder.reset();
    state.ResumeTiming();
  }
}

}  // namespace

// Each benchmark runs five times, and only the aggregates of those runs are reported.
BENCHMARK(BM_ReadAndWriteOneFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_StoreFormIntoRecord)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_WriteRecordIntoWorkFolder)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Builds the fixture before any timing starts.
  D();
  // The first benchmark is the baseline. Each listed benchmark's time is compared with it against
  // a limit of 3.
  bench::RatioReporter reporter(
      "BM_ReadAndWriteOneFile", "reading both files and writing their bytes to one file with fsync",
      {{"BM_StoreFormIntoRecord", 3}, {"BM_WriteRecordIntoWorkFolder", 3}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
