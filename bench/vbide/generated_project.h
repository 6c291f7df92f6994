#pragma once

// The generated project the opening benchmarks read: kModules standard modules of kLines lines
// each (declarations, then procedures of every kind with comments, blank lines, continued
// headers and bodies of ordinary statements) and its Generated.vbp, in a private folder removed
// at exit.

#include <string>
#include <vector>

#include "bench_folder.h"
#include "platform/vbide/vbfile.h"

namespace bench {

inline constexpr int kModules = 500;
inline constexpr int kLines = 2000;

// One module of kLines lines: declarations, then procedures of every kind with comments,
// blank lines, continued headers and bodies of ordinary statements.
inline std::string ModuleText(int m) {
  std::string t = "Attribute VB_Name = \"mGen" + std::to_string(m) + "\"\r\n";
  std::vector<std::string> lines;
  lines.push_back("Option Explicit");
  lines.push_back("");
  lines.push_back("Private Declare Function GetTickCount Lib \"kernel32\" () As Long");
  lines.push_back("Private Const MODULE_NAME As String = \"mGen" + std::to_string(m) + "\"");
  for (int k = 0; k < 8; ++k)
    lines.push_back("Private mValue" + std::to_string(k) + " As Long");
  lines.push_back("");
  int p = 0;
  while (static_cast<int>(lines.size()) < kLines) {
    std::string name = "Proc" + std::to_string(p);
    lines.push_back("' " + name + ": does its share of the work.");
    switch (p % 4) {
      case 0:
        lines.push_back("Public Function " + name + "(ByVal A As Long, _");
        lines.push_back("                ByVal B As Long) As Long");
        break;
      case 1:
        lines.push_back("Private Sub " + name + "()");
        break;
      case 2:
        lines.push_back("Public Property Get " + name + "() As Long");
        break;
      default:
        lines.push_back("Public Property Let " + name + "(ByVal Value As Long)");
        break;
    }
    lines.push_back("    Dim i As Long, total As Long");
    lines.push_back("    On Error GoTo ErrHandler");
    for (int k = 0; k < 8; ++k)
      lines.push_back("    total = total + mValue" + std::to_string(k % 8) + " * i ' step " +
                      std::to_string(k));
    lines.push_back("    If total > 100 Then Debug.Print \"big: \" & total");
    lines.push_back("    Exit " + std::string(p % 4 == 0   ? "Function"
                                              : p % 4 == 1 ? "Sub"
                                                           : "Property"));
    lines.push_back("ErrHandler:");
    lines.push_back("    Err.Raise Err.Number, MODULE_NAME & \"." + name + "\"");
    lines.push_back(std::string("End ") + (p % 4 == 0   ? "Function"
                                           : p % 4 == 1 ? "Sub"
                                                        : "Property"));
    lines.push_back("");
    ++p;
  }
  lines.resize(kLines);
  for (const auto& l : lines)
    t += l + "\r\n";
  return t;
}

// The generated project lives in a private folder of its own, removed when the program ends.
struct GeneratedProjectFolder : PrivateFolder {
  explicit GeneratedProjectFolder(const char* stem) : PrivateFolder(stem) {
    std::string vbp = "Type=Exe\r\n";
    for (int m = 0; m < kModules; ++m) {
      std::string name = "mGen" + std::to_string(m);
      vbide::WriteBytes(path / (name + ".bas"), ModuleText(m));
      vbp += "Module=" + name + "; " + name + ".bas\r\n";
    }
    vbp += "Name=\"Generated\"\r\n";
    vbide::WriteBytes(path / "Generated.vbp", vbp);
  }
};

}  // namespace bench
