// The project and group reader: the first byte picks a project (.vbp) or a group (.vbg), the rest
// is the file, read in a folder that also holds a few good component files and a second project
// for it to refer to. A file that holds no project (of no line, a group, one whose first line is
// no Key=Value line with a word as its key, one of no Type line naming a project type) opens
// nothing, with the one load error that names the file and the line. Any other loads: each line
// it cannot follow becomes a load error naming the file and the line, and the unchanged project
// writes back byte for byte. "%FOLDER%" in the file stands for the folder's absolute path, which
// changes from run to run, so that a reference by absolute path reaches its files.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_check.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"

namespace {

namespace fs = std::filesystem;

void Put(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A private folder with the files a fuzzed project can find, removed at exit.
struct Folder {
  fs::path path;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "fuzz-vbp-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    path = pattern;
    fs::create_directory(path / "Sub");
    Put(path / "Module1.bas", "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n");
    Put(path / "Sub" / "Class1.cls",
        "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
        "Attribute VB_Name = \"Class1\"\r\nPublic Sub Go()\r\nEnd Sub\r\n");
    Put(path / "Form1.frm",
        "VERSION 5.00\r\nBegin VB.Form Form1 \r\n   Caption = \"F\"\r\n"
        "   Icon = \"Form1.frx\":0000\r\n   Begin VB.CommandButton Command1 \r\n   End\r\nEnd\r\n"
        "Attribute VB_Name = \"Form1\"\r\nPrivate Sub Command1_Click()\r\nEnd Sub\r\n");
    Put(path / "Form1.frx", std::string("\x01\x02\0\x03", 4));
    Put(path / "Inner.vbp", "Type=Exe\r\nModule=Module1; Module1.bas\r\nName=\"Inner\"\r\n");
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// "<file>(<line>): <text>"
bool NamesFileAndLine(const std::string& e) {
  const size_t open = e.find("(");
  const size_t close = e.find("): ");
  return open != std::string::npos && close != std::string::npos && open < close && open > 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder folder;
  if (size < 1) return 0;
  const bool group = data[0] & 1;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string placeholder = "%FOLDER%";
  for (size_t at = bytes.find(placeholder); at != std::string::npos;
       at = bytes.find(placeholder, at + folder.path.string().size()))
    bytes.replace(at, placeholder.size(), folder.path.string());
  const fs::path file = folder.path / (group ? "Fuzz.vbg" : "Fuzz.vbp");
  Put(file, bytes);
  auto vbe = vbide::VBE::Create();
  std::shared_ptr<vbide::VBProject> project;
  try {
    project = vbe->OpenProject(file);
  } catch (const vb::VbError& e) {
    FUZZ_CHECK(group);  // a project file that exists opens, or opens nothing and says why
    return 0;
  }
  for (const auto& e : vbe->LoadErrors())
    FUZZ_CHECK(NamesFileAndLine(e));
  for (const auto& p : *vbe->VBProjects())
    for (const auto& e : p->LoadErrors())
      FUZZ_CHECK(NamesFileAndLine(e) && e.size() < 2000);
  if (!group) {
    if (vbide::HoldsNoLine(bytes)) FUZZ_CHECK(!project);
    if (!project) {
      FUZZ_CHECK(vbe->VBProjects()->Count() == 0 && vbe->LoadErrors().size() == 1);
      return 0;
    }
    FUZZ_CHECK(vbe->LoadErrors().empty());
    const std::string saved = project->SerializeProjectFile(folder.path);
    FUZZ_CHECK(saved == bytes);
    // A copy of the project is written whole, or not at all. Its project file names the copies of
    // the files the project names by an absolute path, and it opens as the project it copies.
    const fs::path out = folder.path / "out";
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directory(out);
    try {
      project->WriteTree(folder.path, out);
      std::ifstream in(out / "Fuzz.vbp", std::ios::binary);
      const std::string written((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
      FUZZ_CHECK(written == project->SerializeProjectFile(folder.path, true));
      auto copy = vbide::VBE::Create()->OpenProject(out / "Fuzz.vbp");
      FUZZ_CHECK(copy->VBComponents()->Count() == project->VBComponents()->Count());
      for (int32_t i = 1; i <= copy->VBComponents()->Count(); ++i)
        FUZZ_CHECK(copy->VBComponents()->Item(i)->Name() ==
                   project->VBComponents()->Item(i)->Name());
    } catch (const vb::VbError&) {
      FUZZ_CHECK(fs::is_empty(out));
    }
  }
  return 0;
}
