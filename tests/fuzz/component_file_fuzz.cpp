// The component file reader: the first byte picks the kind of file, the rest is the file.
// A file either fails with a FileFormatError that names a line of the file in a short message,
// or reads and writes back byte for byte. Its code written back whole, as the control rename, the
// host's editor and the formatter write it, reads back as the same lines (a lone CR stays inside
// its line), loses none of its hidden attribute lines, and leaves a file of CR LF lines as it was.
// Then a few edits of its code keep the procedure index equal to a fresh scan of the lines.

#include <cstdint>
#include <map>
#include <string>

#include "fuzz_check.h"
#include "platform/vbide/code_text.h"
#include "platform/vbide/vbfile.h"

namespace {

using namespace vbide;

const vbext_ComponentType kTypes[] = {
    vbext_ct_StdModule, vbext_ct_ClassModule, vbext_ct_VBForm,         vbext_ct_UserControl,
    vbext_ct_PropPage,  vbext_ct_DocObject,   vbext_ct_ActiveXDesigner};

// Lines an edit brings: the ones that move procedure boundaries, and plain ones.
const char* const kLines[] = {"Public Sub Added()",
                              "End Sub",
                              "    x = x + 1",
                              "Private Function F(ByVal a As Long, _",
                              "    ByVal b As Long) As Long",
                              "Property Get P() As Long: P = 1: End Property",
                              "' a comment",
                              "",
                              "Dim y As Long",
                              "Attribute Added.VB_UserMemId = 0",
                              "Static Sub S(): End Sub",
                              "    If x Then _",
                              "Rem End Sub",
                              "Public Enum E",
                              "End _",
                              "Enum",
                              "Sub"};

struct Rng {
  uint64_t s;
  uint32_t Next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(s >> 33);
  }
};

size_t CountLines(const std::string& b) {
  size_t n = 1;
  for (char c : b)
    n += c == '\n';
  return n;
}

void CheckIndex(const CodeText& code) {
  const ProcIndex& kept = code.Index();
  const ProcIndex fresh = BuildIndex(code.Store());
  FUZZ_CHECK(kept.declLines == fresh.declLines);
  FUZZ_CHECK(kept.procs.size() == fresh.procs.size());
  for (size_t k = 0; k < kept.procs.size(); ++k) {
    const auto& a = kept.procs[k];
    const auto& b = fresh.procs[k];
    FUZZ_CHECK(a.name == b.name && a.kind == b.kind);
    FUZZ_CHECK(a.start == b.start && a.body == b.body && a.headerLast == b.headerLast);
    FUZZ_CHECK(a.end == b.end && a.count == b.count);
  }
}

// The lines of a file as the reader splits them: at LF, a CR before it dropped.
std::map<std::string, size_t> LinesOf(const std::string& bytes) {
  std::map<std::string, size_t> lines;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    size_t cut = end;
    if (cut > at && bytes[cut - 1] == '\r') --cut;
    ++lines[bytes.substr(at, cut - at)];
    at = end + 1;
  }
  return lines;
}

// Every line break a CR LF, the last line too (a lone CR is a character of its line).
bool CrLfThroughout(const std::string& bytes) {
  for (size_t k = 0; k < bytes.size(); ++k)
    if (bytes[k] == '\n' && (k == 0 || bytes[k - 1] != '\r')) return false;
  return bytes.ends_with("\r\n");
}

// The module's text deleted and inserted again whole, or inserted whole ahead of its old lines,
// which are deleted after it (as the formatter writes), then saved.
void CheckWholeRewrite(const std::string& bytes, vbext_ComponentType type,
                       const ComponentFile& original, bool ahead) {
  auto file = ComponentFile::Parse(bytes, type);
  CodeText& code = file->Code();
  const int32_t count = code.Count();
  if (count == 0) return;
  const std::string whole = code.Store().Join(0, static_cast<size_t>(count));
  if (ahead) {
    code.Insert(1, whole + "\r\n");
    code.Delete(code.Count() - count + 1, count);
  } else {
    code.Delete(1, count);
    code.Insert(1, whole);
  }
  // The text goes back as the same lines, a lone CR inside its line, but for a last empty line,
  // which the final line break of the text stands for.
  const std::string again = code.Store().Join(0, static_cast<size_t>(code.Count()));
  FUZZ_CHECK(again == whole || again + "\r\n" == whole);
  const std::string out = file->Serialize();
  // No attribute line is lost.
  std::string hidden;
  for (const HiddenAttribute& h : original.Code().Hidden())
    hidden += h.raw;
  const std::map<std::string, size_t> in = LinesOf(bytes), written = LinesOf(out);
  for (const auto& [line, n] : LinesOf(hidden)) {
    const auto found = written.find(line);
    FUZZ_CHECK(found != written.end() && found->second >= in.at(line));
  }
  // A file of CR LF lines comes back as it was, each attribute under its line; a last empty line
  // is the one the text's final break stands for, and goes.
  if (CrLfThroughout(bytes) && !code.Store().Line(static_cast<size_t>(code.Count()) - 1).empty() &&
      static_cast<int32_t>(code.Count()) == count)
    FUZZ_CHECK(out == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const vbext_ComponentType type = kTypes[data[0] % std::size(kTypes)];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::unique_ptr<ComponentFile> file;
  try {
    file = ComponentFile::Parse(bytes, type);
  } catch (const FileFormatError& e) {
    FUZZ_CHECK(e.Line() >= 1 && static_cast<size_t>(e.Line()) <= CountLines(bytes));
    FUZZ_CHECK(std::string(e.what()).size() <= 200);
    return 0;
  }
  FUZZ_CHECK(file->Serialize() == bytes);
  if (!file->HasCode()) return 0;
  CheckWholeRewrite(bytes, type, *file, false);
  CheckWholeRewrite(bytes, type, *file, true);

  CodeText& code = file->Code();
  CheckIndex(code);
  Rng rng{std::hash<std::string>()(bytes)};
  for (int edit = 0; edit < 6; ++edit) {
    const int32_t count = code.Count();
    const uint32_t r = rng.Next();
    if (count > 0 && r % 3 == 0) {
      const int32_t start = 1 + static_cast<int32_t>(rng.Next() % static_cast<uint32_t>(count));
      const int32_t n = 1 + static_cast<int32_t>(rng.Next() % 4);
      code.Delete(start, std::min(n, count - start + 1));
    } else {
      const int32_t at = 1 + static_cast<int32_t>(rng.Next() % static_cast<uint32_t>(count + 1));
      std::string text = kLines[rng.Next() % std::size(kLines)];
      if (r % 2) text += std::string("\r\n") + kLines[rng.Next() % std::size(kLines)];
      code.Insert(at, text);
    }
    CheckIndex(code);
  }
  // What the edits leave still writes out and reads back.
  std::string out = file->Serialize();
  try {
    ComponentFile::Parse(out, type);
  } catch (const FileFormatError&) {
    // Code lines the edits brought may start with "Attribute" and read back as header lines.
  }
  return 0;
}
