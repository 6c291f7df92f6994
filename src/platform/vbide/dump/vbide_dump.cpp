// vbide-dump PROJECT [--resave DIR]
//
// Loads a project (.vbp) or group (.vbg) through the IDE object model and prints, per
// component, its type, line count and declaration lines, and per procedure its name, kind,
// start, body and count lines. With --resave, writes the loaded project(s) unchanged into DIR,
// every file at its place relative to the files' common folder.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/vb/heap.h"
#include "platform/vbide/code_text.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"

namespace fs = std::filesystem;

namespace {

const char* KindWord(vbide::vbext_ProcKind k) {
  switch (k) {
    case vbide::vbext_pk_Get:
      return "Get";
    case vbide::vbext_pk_Let:
      return "Let";
    case vbide::vbext_pk_Set:
      return "Set";
    default:
      return "Proc";
  }
}

int Usage() {
  std::cerr << "usage: vbide-dump PROJECT.vbp|GROUP.vbg [--resave DIR]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string project;
  std::string resave;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--resave" && i + 1 < argc) {
      resave = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else if (project.empty()) {
      project = a;
    } else {
      return Usage();
    }
  }
  if (project.empty()) return Usage();

  vb::PrepareHeapForProjects();
  auto vbe = vbide::VBE::Create();
  int errors = 0;
  try {
    vbe->OpenProject(project);
  } catch (const vb::VbError& e) {
    std::cerr << "vbide-dump: " << e.Description() << "\n";
    return 1;
  }
  for (const auto& e : vbe->LoadErrors()) {
    std::cerr << e << "\n";
    ++errors;
  }

  std::string out;
  for (const auto& p : *vbe->VBProjects()) {
    for (const auto& e : p->LoadErrors()) {
      std::cerr << e << "\n";
      ++errors;
    }
    out += "project " + p->Name() + " type " + std::to_string(p->Type()) + " file " +
           p->FileName() + "\n";
    for (const auto& c : *p->VBComponents()) {
      auto m = c->CodeModule();
      out += "  component " + c->Name() + " type " + std::to_string(c->Type());
      if (!m) {
        out += " no code\n";
        continue;
      }
      out += " lines " + std::to_string(m->CountOfLines()) + " declarations " +
             std::to_string(m->CountOfDeclarationLines()) + "\n";
      for (const auto& proc : m->Index().procs) {
        out += "    " + proc.name + " " + KindWord(proc.kind) + " start " +
               std::to_string(m->ProcStartLine(proc.name, proc.kind)) + " body " +
               std::to_string(m->ProcBodyLine(proc.name, proc.kind)) + " count " +
               std::to_string(m->ProcCountLines(proc.name, proc.kind)) + "\n";
      }
      if (auto d = c->Designer()) {
        for (const auto& ctl : d->VBControls()->All()) {
          out += "    control " + ctl->Name() + " " + ctl->ProgId();
          if (ctl->Index() >= 0) out += " index " + std::to_string(ctl->Index());
          out += "\n";
        }
      }
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);

  if (!resave.empty()) {
    try {
      vbide::WriteProjectFiles(*vbe, resave);
    } catch (const vb::VbError& e) {
      std::cerr << "vbide-dump: " << e.Description() << "\n";
      return 1;
    }
  }
  // The loaded projects are not taken apart object by object: the system takes the memory back
  // at once, which on a large project saves a tenth of the run.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(errors ? 3 : 0);
}
