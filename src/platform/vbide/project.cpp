// Projects, their project files, and their components.

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

#include "platform/registry/registry.h"
#include "platform/vb/ansi.h"
#include "platform/vb/path.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"
#include "platform/win/windows.h"

namespace vbide {

namespace fs = std::filesystem;

namespace {

// The option "Require Variable Declaration" of the IDE's Tools/Options, where the IDE keeps it:
// a new module begins with Option Explicit when it is on.
bool RequireDeclaration() {
  reg::HKEY key = 0;
  if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, kIdeOptionsKey, 0, reg::KEY_QUERY_VALUE, &key) !=
      reg::ERROR_SUCCESS)
    return false;
  reg::DWORD type = 0, value = 0, size = sizeof value;
  const bool on =
      reg::RegQueryValueEx(key, "RequireDeclaration", nullptr, &type,
                           reinterpret_cast<reg::BYTE*>(&value), &size) == reg::ERROR_SUCCESS &&
      type == reg::REG_DWORD && value != 0;
  reg::RegCloseKey(key);
  return on;
}

std::string Unquote(std::string s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

std::string TrimText(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// The key of a project-file line that names a component file, with the type it loads as.
struct ComponentKey {
  const char* key;
  vbext_ComponentType type;
};
const ComponentKey kComponentKeys[] = {
    {"Form", vbext_ct_VBForm},
    {"Module", vbext_ct_StdModule},
    {"Class", vbext_ct_ClassModule},
    {"UserControl", vbext_ct_UserControl},
    {"PropertyPage", vbext_ct_PropPage},
    {"UserDocument", vbext_ct_DocObject},
    {"Designer", vbext_ct_ActiveXDesigner},
    {"ResFile32", vbext_ct_ResFile},
    {"RelatedDoc", vbext_ct_RelatedDocument},
};

const char* KeyForType(vbext_ComponentType t) {
  switch (t) {
    case vbext_ct_VBForm:
    case vbext_ct_VBMDIForm:
      return "Form";
    case vbext_ct_StdModule:
      return "Module";
    case vbext_ct_ClassModule:
      return "Class";
    case vbext_ct_UserControl:
      return "UserControl";
    case vbext_ct_PropPage:
      return "PropertyPage";
    case vbext_ct_DocObject:
      return "UserDocument";
    case vbext_ct_ActiveXDesigner:
      return "Designer";
    case vbext_ct_ResFile:
      return "ResFile32";
    default:
      return "RelatedDoc";
  }
}

// The file of a component line: "Name; File.bas" for modules and classes, else the value.
std::string FileRefOf(const std::string& key, const std::string& value) {
  if (vb::SameText(key, "Module") || vb::SameText(key, "Class")) {
    size_t semi = value.find(';');
    return TrimText(semi == std::string::npos ? value : value.substr(semi + 1));
  }
  return Unquote(TrimText(value));
}

// What follows the "=" of a project file's line (raw, with its break); "" when it holds none.
std::string ValueOfLine(const std::string& raw) {
  const std::string body = raw.substr(0, raw.find_first_of("\r\n"));
  const size_t eq = body.find('=');
  return eq == std::string::npos ? std::string() : body.substr(eq + 1);
}

// The file reference of a component line of a project file (raw, with its break); "" when the
// line holds no "=".
std::string ReferenceOfLine(const std::string& key, const std::string& raw) {
  return FileRefOf(key, ValueOfLine(raw));
}

// Whether a component line of a project file names its file by an absolute path.
bool NamesAbsolutePath(const std::string& key, const std::string& raw) {
  const std::string ref = ReferenceOfLine(key, raw);
  return !ref.empty() && vb::NativePath(ref)[0] == '/';
}

// The project types as a project file's Type line names them.
const struct {
  const char* word;
  vbext_ProjectType type;
} kProjectTypes[] = {{"Exe", vbext_pt_StandardExe},
                     {"OleExe", vbext_pt_ActiveXExe},
                     {"OleDll", vbext_pt_ActiveXDll},
                     {"Control", vbext_pt_ActiveXControl}};
constexpr const char* kProjectTypeWords = "(Exe, OleExe, OleDll or Control)";

std::string ProjectTypeWord(vbext_ProjectType t) {
  for (const auto& pt : kProjectTypes)
    if (pt.type == t) return pt.word;
  return "Exe";
}

// Whether a line of a project file (without its end) is its Type line: the key Type, in any letter
// case and with blanks around it as around its value. *type (when given) is the type it names,
// when it names one.
bool IsTypeLine(std::string_view body, std::optional<vbext_ProjectType>* type = nullptr) {
  const size_t eq = body.find('=');
  if (eq == std::string_view::npos ||
      !vb::SameText(TrimText(std::string(body.substr(0, eq))), "Type"))
    return false;
  if (type) {
    type->reset();
    const std::string word = TrimText(std::string(body.substr(eq + 1)));
    for (const auto& pt : kProjectTypes)
      if (vb::SameText(word, pt.word)) *type = pt.type;
  }
  return true;
}

// The name a component line gives: "Module1" of "Name; File.bas" for modules and classes, else "".
std::string NameOf(const std::string& key, const std::string& value) {
  if (!vb::SameText(key, "Module") && !vb::SameText(key, "Class")) return {};
  const size_t semi = value.find(';');
  return semi == std::string::npos ? std::string() : TrimText(value.substr(0, semi));
}

// The file a component file's head names as its companion, found beside that file as Windows
// finds it; when the head names none, the file of the component file's own name with its kind's
// companion extension. *missing tells that it is known not to be there.
fs::path NamedCompanionPath(const fs::path& file, const ComponentFile& f, PathResolver& resolver,
                            bool* missing = nullptr) {
  const std::string ref = f.CompanionReference();
  if (ref.empty())
    return resolver.Resolve(
        file.parent_path(),
        file.stem().string() + ComponentFile::CompanionExtensionOf(file.extension().string()),
        missing);
  return resolver.ResolveReference(file.parent_path(), ref, missing);
}

// The companion of a component file written under a new name: named after it, as VB names it. A
// designer's companion keeps the kind its head names: a DHTML page's is a .dsx, the other
// designers' a .dca.
fs::path RenamedCompanionPath(const fs::path& file, const ComponentFile& f) {
  fs::path p = file;
  p.replace_extension(
      ComponentFile::CompanionExtensionOf(file.extension().string(), f.CompanionReference()));
  return p;
}

// Reads a component file and its companion, found through `finding`; givenName is the name its
// project line gives it. A companion its head names that is not there leaves the component without
// one, and *lost (when given) says which file is missing. A companion that is there but cannot be
// read raises. read takes the digests of the files read (of those whose text can change here).
std::unique_ptr<ComponentFile> LoadComponentFile(const fs::path& path, vbext_ComponentType type,
                                                 FileFinding& finding, VBComponent::Digests& read,
                                                 const std::string& givenName = {},
                                                 std::string* lost = nullptr) {
  if (type == vbext_ct_ResFile || type == vbext_ct_RelatedDocument)
    return ComponentFile::Opaque(ReadBytes(path), type, vb::AnsiPath(path.filename().string()));
  std::string bytes = ReadBytes(path);
  read = {DigestOf(bytes), {}};
  auto file = ComponentFile::Parse(std::move(bytes), type, givenName);
  if (ComponentFile::CompanionExtensionOf(path.extension().string()).empty()) return file;
  const std::string ref = file->CompanionReference();
  if (HasControlCharacter(ref)) {
    if (lost) *lost = "the name of its companion holds a control character";
    return file;
  }
  bool missing = false;
  const fs::path companion = NamedCompanionPath(path, *file, finding.resolver, &missing);
  finding.Before(companion);
  std::error_code ec;
  if (!missing && fs::exists(companion, ec)) {
    file->SetCompanion(ReadBytes(companion));
    read.companion = DigestOf(file->Companion());
  } else if (!ref.empty() && lost) {
    *lost = FileNotFoundText(companion);
  }
  return file;
}

// Where a component's companion goes when its file is written at `place`, and the reference its
// head then holds. Written into the file it was read from or last saved to, the companion is the
// file its head names; under a new file name, it takes that name.
struct CompanionPlace {
  fs::path path;
  std::string reference;  // "" when the head keeps its own
};
CompanionPlace PlaceCompanion(const VBComponent& c, const fs::path& place, PathResolver& resolver) {
  if (place == c.FilePath()) return {NamedCompanionPath(place, c.File(), resolver), {}};
  // A file there whose name differs in letter case alone is that companion, as Windows finds it.
  const fs::path p = resolver.Resolve(place.parent_path(),
                                      RenamedCompanionPath(place, c.File()).filename().string());
  return {p, RelativeReference(place.parent_path(), p)};
}

// The file a component of that name and type without a file of its own is saved to: beside the
// project file, under its name and its kind's extension.
fs::path FileBesideProject(const std::string& name, vbext_ComponentType type,
                           const fs::path& projectDir) {
  return projectDir / vb::NativePath(name + ComponentFile::ExtensionOf(type));
}

// Where a component is saved: to its own file; beside the project file under its name when it has
// none yet, or when the folder of its file is gone (it was imported from a work folder that has
// been removed since), so that a save never writes into a folder that no longer belongs to the
// project. The name is ANSI text; the file is named by it in the file system's bytes. A file
// there whose name differs in letter case alone (form2.frm for Form2) is that file, as Windows
// finds it: the save asks before it replaces it, and never puts a second beside it. One resolver
// serves a whole save, so that the folder is listed once.
fs::path SavePath(const VBComponent& c, const fs::path& projectDir, PathResolver& resolver) {
  if (c.HasOwnFile()) return c.FilePath();
  const fs::path place = FileBesideProject(c.Name(), c.Type(), projectDir);
  return resolver.Resolve(projectDir, place.filename().string());
}

// A path as Windows tells files apart: letter case ignored.
std::string FoldedPath(const fs::path& p) {
  return vb::NativeLCase(p.lexically_normal().string());
}

// The files already there that a save into dir would put over although the project did not
// read or write them, each with the component that would go there. A component without a file
// goes beside the project file under its name, with its companion, where a file of another
// project or the person's own may stand (a link too, even one that leads nowhere). A file that
// another component writes as its own is not among them: the save refuses two contents for one
// file as such.
// Files a save would write, each with the component whose file it is.
using FilesFound = std::vector<std::pair<fs::path, const VBComponent*>>;

FilesFound FilesInTheWayOf(const VBComponents& components, const fs::path& dir) {
  PathResolver resolver;
  std::set<fs::path> own;
  std::vector<std::pair<fs::path, const VBComponent*>> elsewhere;
  for (const auto& c : components) {
    const fs::path place = SavePath(*c, dir, resolver);
    const bool itsOwn = place == c->FilePath();
    auto add = [&](const fs::path& file) {
      if (itsOwn)
        own.insert(file);
      else
        elsewhere.emplace_back(file, c.get());
    };
    add(place);
    if (c->File().HasCompanion()) add(PlaceCompanion(*c, place, resolver).path);
  }
  FilesFound out;
  for (const auto& [file, c] : elsewhere) {
    std::error_code ec;
    if (!own.count(file) && fs::exists(fs::symlink_status(file, ec))) out.emplace_back(file, c);
  }
  return out;
}

// The files of components changed here that another program changed since the component read or
// last wrote them, each with its component: a save into dir would put the IDE's text over that
// change. A file that is not there, or that holds what the save would write, loses nothing.
FilesFound ChangedOutsideOf(const VBComponents& components, const fs::path& dir) {
  FilesFound out;
  PathResolver resolver;
  for (const auto& c : components) {
    if (!c->File().Changed() || SavePath(*c, dir, resolver) != c->FilePath()) continue;
    auto check = [&](const fs::path& file, const std::optional<size_t>& read,
                     const std::string& bytes) {
      if (read && ChangedSince(file, *read, bytes)) out.emplace_back(file, c.get());
    };
    check(c->FilePath(), c->FileDigests().file, c->Serialize());
    if (c->File().HasCompanion())
      check(PlaceCompanion(*c, c->FilePath(), resolver).path, c->FileDigests().companion,
            c->File().Companion());
  }
  return out;
}

std::vector<fs::path> PathsOf(FilesFound found) {
  std::vector<fs::path> out;
  for (auto& [file, component] : found)
    out.push_back(std::move(file));
  return out;
}

// The folder a save writes into: that of the project file given, or of its own ("").
fs::path FolderOfSave(const fs::path& projectFile, const fs::path& own) {
  return (projectFile.empty() ? own : fs::absolute(projectFile).lexically_normal()).parent_path();
}

std::string Describe(const fs::path& file, int line, const std::string& message) {
  return PathForMessage(file) + "(" + std::to_string(line) + "): " + message;
}

// Why a file read as a project holds none: its line, and what is wrong there; no text when it
// reads as a project file, whose first line is Key=Value, with a word as its key, and which names
// its project type on a line before any section (Type=Exe as VB writes it, first). A group, a
// module (VERSION 5.00, Attribute VB_Name = ...), an INI file, a settings file of Key=Value lines
// or any other file read as a project would be empty, and its save would write over the file. A
// line further down that is no Key=Value line is a damaged line of a project: a load error.
struct NoProject {
  int line = 1;
  std::string why;
  bool group = false;
};

NoProject NoProjectIn(const fs::path& file, std::string_view text) {
  constexpr const char* kGroup = "this is a group of projects, not a project";
  if (vb::SameTextAscii(file.extension().string(), ".vbg")) return {1, kGroup, true};
  if (HoldsNoLine(text)) return {1, "the project file is empty: it holds no project"};
  size_t pos = 0;
  int lineNo = 0;
  std::string_view body, raw;
  std::string first;
  while (first.empty() && NextProjectLine(text, pos, body, raw)) {
    ++lineNo;
    first = TrimText(std::string(body));
  }
  if (vb::SameTextAscii(std::string_view(first).substr(0, 7), "VBGROUP"))
    return {lineNo, kGroup, true};
  const size_t eq = first.find('=');
  const std::string key = eq == std::string::npos ? std::string() : TrimText(first.substr(0, eq));
  if (!first.empty() && first.front() == '[')
    return {lineNo,
            "'" + Excerpt(first) + "' stands before any 'Key=Value' line: this is no project file"};
  if (key.empty() || key.find_first_of(" \t") != std::string::npos)
    return {lineNo, "'" + Excerpt(first) + "' is no 'Key=Value' line: this is no project file"};
  // The type, from the first line on: the lines of a section are no project's.
  pos = 0;
  lineNo = 0;
  NoProject wrongType;
  while (NextProjectLine(text, pos, body, raw)) {
    ++lineNo;
    if (TrimText(std::string(body)).starts_with('[')) break;
    std::optional<vbext_ProjectType> type;
    if (!IsTypeLine(body, &type)) continue;
    if (type) return {};
    if (wrongType.why.empty())
      wrongType = {lineNo, "'" + Excerpt(TrimText(std::string(body))) + "' names no project type " +
                               kProjectTypeWords + ": this is no project file"};
  }
  if (!wrongType.why.empty()) return wrongType;
  return {1, std::string("no 'Type=' line names a project type ") + kProjectTypeWords +
                 ": this is no project file"};
}

[[noreturn]] void RaiseNoProject(const fs::path& file, const NoProject& no,
                                 const std::string& before = {}) {
  throw NotAProjectError(before + Describe(file, no.line, no.why), no.group);
}

// Project lines go only over a project file: a file put at a project file's place (a group, a
// module, any other file) stays as it is. A file of no line holds nothing a save could lose.
void RefuseFileOfNoProject(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  const std::string bytes = ReadBytes(file);
  if (HoldsNoLine(bytes)) return;
  if (const NoProject no = NoProjectIn(file, bytes); !no.why.empty())
    RaiseNoProject(file, no, "Cannot save the project over ");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// VBProject.

struct VBProject::Line {
  std::string raw;  // with its break
  std::string key;
  std::weak_ptr<VBComponent> component;
  bool isComponent = false;
  std::string origName;
  fs::path origPath;
  // A component file that failed to load: kept as it was, written back as it was.
  bool failed = false;
  bool missing = false;  // its file was not there when the project opened
  fs::path failedPath;
  std::string failedBytes;
  bool failedRead = false;
};

std::shared_ptr<VBProject> VBProject::Make(const std::shared_ptr<vbide::VBE>& vbe,
                                           vbext_ProjectType type) {
  auto p = std::make_shared<VBProject>(vbe, type);
  p->components_ = std::make_shared<vbide::VBComponents>(p);
  return p;
}

VBProject::VBProject(const std::shared_ptr<vbide::VBE>& vbe, vbext_ProjectType type)
    : vbe_(vbe), type_(type) {}

VBProject::~VBProject() = default;

void VBProject::SetName(const std::string& name) {
  if (!IsValidName(name))
    vb::Raise(vb::err::kInvalidPropertyValue, "VBIDE", "'" + name + "' is no valid name");
  if (name == name_) return;
  std::string old = name_;
  name_ = name;
  nameChanged_ = true;
  if (components_)
    for (const auto& c : *components_)
      c->RefreshWindowCaptions();
  if (!old.empty())
    if (auto vbe = vbe_.lock()) vbe->Events()->RaiseProjectRenamed(shared_from_this(), old);
}

std::string VBProject::FileName() const {
  return file_.empty() ? "" : vb::AnsiPath(file_.string());
}

std::shared_ptr<vbide::VBComponents> VBProject::VBComponents() const {
  CheckUnlocked();
  return components_;
}

std::shared_ptr<vbide::VBProjects> VBProject::Collection() const {
  auto vbe = vbe_.lock();
  return vbe ? vbe->VBProjects() : nullptr;
}

void VBProject::CheckUnlocked() const {
  if (protection_ == vbext_pp_locked)
    vb::Raise(vb::err::kProjectProtected, "VBIDE",
              "Can't perform operation since the project is protected.");
}

bool VBProject::Saved() const {
  if (file_.empty() || nameChanged_ || linesKept_) return false;
  for (const auto& c : *components_)
    if (!c->Saved()) return false;
  for (const auto& l : lines_)
    if (l.isComponent && !l.failed && l.component.expired()) return false;  // removed
  return true;
}

void VBProject::Warn(std::string text) {
  loadErrors_.push_back(text);
  loadWarnings_.push_back(std::move(text));
}

VBProject::FileRead VBProject::ReadProjectFile(const fs::path& path, PathResolver& resolver) {
  FileRead read;
  read.file = fs::absolute(resolver.Resolve(fs::current_path(), path.string())).lexically_normal();
  read.text = ReadBytes(read.file);
  if (const NoProject no = NoProjectIn(read.file, read.text); !no.why.empty())
    RaiseNoProject(read.file, no);
  return read;
}

void VBProject::LoadFromFile(const fs::path& path, FileFinding& finding) {
  PathResolver& resolver = finding.resolver;
  FileRead read = ReadProjectFile(path, resolver);
  const fs::path file = std::move(read.file);
  const std::string text = std::move(read.text);
  file_ = file;
  fileOnDisk_ = file;
  fileDigest_ = DigestOf(text);
  const fs::path dir = file.parent_path();
  linesDir_ = dir;
  bool inSection = false;
  size_t pos = 0;
  int lineNo = 0;
  std::unordered_set<std::string> names;  // lower case, for the duplicate check
  std::map<fs::path, int> listed;         // the files loaded, as the system finds them: their line
  std::string_view bodyView, rawView;
  while (NextProjectLine(text, pos, bodyView, rawView)) {
    Line line;
    line.raw.assign(rawView);
    ++lineNo;
    const std::string body(bodyView);
    std::string trimmed = TrimText(body);
    if (!trimmed.empty() && trimmed.front() == '[') inSection = true;
    size_t eq = body.find('=');
    if (inSection || trimmed.empty() || trimmed.front() == '[') {
      lines_.push_back(std::move(line));
      continue;
    }
    if (eq == std::string::npos) {
      loadErrors_.push_back(
          Describe(file, lineNo, "'" + Excerpt(trimmed) + "' is no 'Key=Value' line"));
      lines_.push_back(std::move(line));
      continue;
    }
    line.key = body.substr(0, eq);
    std::string value = body.substr(eq + 1);
    if (std::optional<vbext_ProjectType> type; IsTypeLine(body, &type)) {
      if (type) type_ = *type;
    } else if (vb::SameText(line.key, "Name")) {
      name_ = Unquote(TrimText(value));
    } else if (vb::SameText(line.key, "Description")) {
      description_ = Unquote(TrimText(value));
    } else {
      for (const auto& ck : kComponentKeys) {
        if (!vb::SameText(line.key, ck.key)) continue;
        line.isComponent = true;
        line.failed = true;  // until it has loaded
        std::string ref = FileRefOf(line.key, value);
        if (HasControlCharacter(ref)) {
          loadErrors_.push_back(Describe(file, lineNo, "the file name holds a control character"));
          break;
        }
        bool missing = false;
        fs::path cpath = resolver.ResolveReference(dir, ref, &missing);
        finding.Before(cpath);
        if (missing) {
          line.missing = true;
          Warn(Describe(file, lineNo, FileNotFoundText(cpath)));
          break;
        }
        // A file the project lists twice is loaded once; the second line stays as it is.
        std::error_code ec;
        const fs::path same = fs::weakly_canonical(cpath, ec);
        if (const auto first = listed.find(ec ? cpath : same); first != listed.end()) {
          Warn(Describe(file, lineNo,
                        "'" + Excerpt(ref) + "' is listed already on line " +
                            std::to_string(first->second) + ": the file is loaded once"));
          break;
        }
        try {
          std::string lostCompanion;
          VBComponent::Digests read;
          auto comp = std::make_shared<VBComponent>(
              components_, LoadComponentFile(cpath, ck.type, finding, read, NameOf(line.key, value),
                                             &lostCompanion));
          comp->SetFilePath(cpath);
          comp->SetFileDigests(read);
          if (!names.insert(vb::AnsiLCase(comp->Name())).second) {
            loadErrors_.push_back(
                Describe(cpath, 1, "the name '" + comp->Name() + "' is used by another component"));
            line.failedPath = cpath;
            line.failedBytes = ReadBytes(cpath);
            line.failedRead = true;
            break;
          }
          // Without the companion its head names, the component loads and is written as it is;
          // nothing of the companion was read that a save could lose.
          if (!lostCompanion.empty())
            Warn(Describe(file, lineNo, Excerpt(ref) + ": " + lostCompanion));
          listed.emplace(ec ? cpath : same, lineNo);
          line.failed = false;
          line.component = comp;
          line.origName = comp->Name();
          line.origPath = cpath;
          components_->Append(comp);
        } catch (const FileFormatError& e) {
          loadErrors_.push_back(Describe(cpath, e.Line(), e.what()));
          line.failedPath = cpath;
          line.failedBytes = ReadBytes(cpath);
          line.failedRead = true;
        } catch (const vb::VbError& e) {
          loadErrors_.push_back(Describe(file, lineNo, e.Description()));
        }
        break;
      }
    }
    lines_.push_back(std::move(line));
  }
  if (name_.empty()) name_ = vb::AnsiPath(file.stem().string());
}

std::vector<VBProject::Line> VBProject::RenderLines(const fs::path& dir, bool forCopy) const {
  std::vector<Line> out;
  PathResolver resolver;
  std::set<const VBComponent*> listed;
  size_t lastComponentLine = std::string::npos;
  auto eolOf = [](const std::string& raw) {
    return raw.size() >= 2 && raw.compare(raw.size() - 2, 2, "\r\n") == 0 ? "\r\n" : "\n";
  };
  // The start-up object follows a rename of its form.
  std::string startupRenamed;
  for (const Line& l : lines_) {
    if (!vb::SameText(l.key, "Startup")) continue;
    const std::string body = l.raw.substr(0, l.raw.find_first_of("\r\n"));
    const std::string startup = Unquote(TrimText(body.substr(body.find('=') + 1)));
    for (const Line& c : lines_) {
      auto comp = c.component.lock();
      if (comp && c.isComponent && vb::SameText(c.origName, startup) && comp->Name() != c.origName)
        startupRenamed = comp->Name();
    }
  }
  for (const Line& l : lines_) {
    if (!l.isComponent || l.failed) {
      Line copy = l;
      if (!l.isComponent && nameChanged_ && vb::SameText(l.key, "Name"))
        copy.raw = "Name=\"" + name_ + "\"" + eolOf(l.raw);
      if (!startupRenamed.empty() && vb::SameText(l.key, "Startup"))
        copy.raw = "Startup=\"" + startupRenamed + "\"" + eolOf(l.raw);
      out.push_back(std::move(copy));
      if (l.isComponent) lastComponentLine = out.size() - 1;
      continue;
    }
    auto c = l.component.lock();
    if (!c || !c->Collection()) continue;  // removed from the project
    listed.insert(c.get());
    Line copy = l;
    const fs::path place = SavePath(*c, dir, resolver);
    // A copy of the tree names the copy of a file the project names by an absolute path.
    const bool absolute = forCopy && NamesAbsolutePath(l.key, l.raw);
    if (c->Name() != l.origName || place != l.origPath || dir != linesDir_ || absolute) {
      std::string ref = RelativeReference(dir, place);
      if (vb::SameText(l.key, "Module") || vb::SameText(l.key, "Class")) {
        copy.raw = l.key + "=" + c->Name() + "; " + ref + eolOf(l.raw);
      } else if (vb::SameText(l.key, "ResFile32")) {
        copy.raw = l.key + "=\"" + ref + "\"" + eolOf(l.raw);
      } else {
        copy.raw = l.key + "=" + ref + eolOf(l.raw);
      }
    }
    copy.origName = c->Name();
    copy.origPath = place;
    out.push_back(std::move(copy));
    lastComponentLine = out.size() - 1;
  }
  // Components added since the file was read go after the last component line.
  std::vector<Line> added;
  for (const auto& c : *components_) {
    if (listed.count(c.get())) continue;
    const fs::path p = SavePath(*c, dir, resolver);
    std::string ref = RelativeReference(dir, p);
    Line l;
    l.key = KeyForType(c->Type());
    l.isComponent = true;
    l.component = c;
    l.origName = c->Name();
    l.origPath = p;
    if (c->Type() == vbext_ct_StdModule || c->Type() == vbext_ct_ClassModule) {
      l.raw = l.key + "=" + c->Name() + "; " + ref + "\r\n";
    } else if (c->Type() == vbext_ct_ResFile) {
      l.raw = l.key + "=\"" + ref + "\"\r\n";
    } else {
      l.raw = l.key + "=" + ref + "\r\n";
    }
    added.push_back(std::move(l));
  }
  if (lines_.empty()) {  // a project never saved
    Line type;
    type.key = "Type";
    type.raw = "Type=" + ProjectTypeWord(type_) + "\r\n";
    out.push_back(std::move(type));
    for (auto& a : added)
      out.push_back(std::move(a));
    Line name;
    name.key = "Name";
    name.raw = "Name=\"" + name_ + "\"\r\n";
    out.push_back(std::move(name));
    return out;
  }
  size_t at = lastComponentLine == std::string::npos ? std::min<size_t>(1, out.size())
                                                     : lastComponentLine + 1;
  // A last line written without a break (by hand) gets one before the lines added after it, or
  // the first of them would run on in it.
  if (at > 0 && !added.empty()) {
    std::string& before = out[at - 1].raw;
    if (!before.empty() && before.back() != '\n' && before.back() != '\r') before += "\r\n";
  }
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(added.begin()),
             std::make_move_iterator(added.end()));
  return out;
}

std::string VBProject::SerializeProjectFile(const fs::path& dir, bool forCopy) const {
  std::string out;
  for (const auto& l : RenderLines(dir, forCopy))
    out += l.raw;
  return out;
}

std::vector<fs::path> VBProject::Files() const {
  PathResolver resolver;
  return Files(resolver);
}

std::vector<fs::path> VBProject::Files(PathResolver& resolver) const {
  std::vector<fs::path> out;
  if (!file_.empty()) out.push_back(file_);
  const fs::path dir = file_.parent_path();
  for (const auto& c : *components_) {
    const fs::path p = SavePath(*c, dir, resolver);
    out.push_back(p);
    if (c->File().HasCompanion()) out.push_back(PlaceCompanion(*c, p, resolver).path);
  }
  for (const auto& l : lines_)
    if (l.failedRead) out.push_back(l.failedPath);
  return out;
}

std::vector<fs::path> VBProject::FoldersReached() const {
  std::vector<fs::path> out;
  auto add = [&](const fs::path& dir, const std::string& ref) {
    if (fs::path folder = FolderReached(dir, ref); !folder.empty())
      out.push_back(std::move(folder));
  };
  // The lines of the files that are copied: a line naming a file that is not there finds
  // nothing in the copy either.
  for (const auto& l : lines_) {
    if (!l.isComponent || (l.failed && !l.failedRead)) continue;
    add(linesDir_, ReferenceOfLine(l.key, l.raw));
  }
  for (const auto& c : *components_)
    if (c->File().HasCompanion() && !c->FilePath().empty())
      add(c->FilePath().parent_path(), c->File().CompanionReference());
  return out;
}

void VBProject::WriteTree(const fs::path& oldRoot, const fs::path& newRoot) const {
  FileBatch batch;
  PathResolver resolver;
  AddTreeTo(batch, oldRoot, newRoot, resolver);
  batch.Commit();
}

void VBProject::AddTreeTo(FileBatch& batch, const fs::path& oldRoot, const fs::path& newRoot,
                          PathResolver& resolver) const {
  // A line whose file is not there or was not read, which may name a file from the copy.
  const auto withoutFile = [](const Line& l) { return l.isComponent && l.failed && !l.failedRead; };
  const bool linesWithoutFile = std::any_of(lines_.begin(), lines_.end(), withoutFile);
  // The copies where the system puts them (a link on the way to newRoot followed), for those
  // lines.
  std::error_code ec;
  const fs::path realRoot = fs::weakly_canonical(fs::absolute(newRoot), ec);
  const fs::path root = oldRoot.lexically_normal();
  std::set<fs::path> copies;
  auto target = [&](const fs::path& p) {
    fs::path rel = p.lexically_normal().lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..")
      vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE",
                "'" + PathForMessage(p) + "' is outside '" + PathForMessage(oldRoot) + "'");
    if (linesWithoutFile) copies.insert(realRoot / rel);
    return newRoot / rel;
  };
  if (file_.empty() && std::any_of(components_->begin(), components_->end(),
                                   [](const auto& c) { return !c->HasOwnFile(); }))
    vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "The project was never saved");
  const fs::path dir = file_.parent_path();
  if (!file_.empty()) batch.Add(target(file_), SerializeProjectFile(dir, true));
  const fs::path copyDir =
      (realRoot / dir.lexically_normal().lexically_relative(root)).lexically_normal();
  for (const auto& c : *components_)
    c->AddFilesTo(batch, SavePath(*c, dir, resolver), resolver, target);
  for (const auto& l : lines_)
    if (l.failedRead) batch.Add(target(l.failedPath), l.failedBytes);
  // A line is copied as it is also when its file is not there or was not read: from the copy it
  // may name a file that is there (in the folder above the copy, or left in the copy's folder by
  // an earlier one), and the copy would open with a file its project lacks.
  for (const auto& l : lines_) {
    if (!withoutFile(l)) continue;
    const std::string ref = ReferenceOfLine(l.key, l.raw);
    if (ref.empty() || HasControlCharacter(ref)) continue;
    bool missing = false;
    const fs::path named = resolver.ResolveReference(copyDir, ref, &missing);
    if (missing || copies.count(named) || !fs::exists(named, ec)) continue;
    vb::Raise(vb::err::kFileAlreadyExists, "VBIDE",
              "Cannot copy the project: '" + Excerpt(ref) +
                  "', a file it names that is not there, would name '" + PathForMessage(named) +
                  "' from the copy, which would open with that file: move it away or copy into "
                  "another folder");
  }
}

std::vector<fs::path> VBProject::FilesInTheWay(const fs::path& projectFile) const {
  return PathsOf(FilesInTheWayOf(*components_, FolderOfSave(projectFile, file_)));
}

std::vector<fs::path> VBProject::FilesChangedOutside(const fs::path& projectFile) const {
  const fs::path dir = FolderOfSave(projectFile, file_);
  std::vector<fs::path> out = PathsOf(ChangedOutsideOf(*components_, dir));
  const fs::path file = projectFile.empty() ? file_ : fs::absolute(projectFile).lexically_normal();
  if (ProjectFileChangedOutside(file, SerializeProjectFile(dir))) out.push_back(file);
  return out;
}

bool VBProject::ProjectFileChangedOutside(const fs::path& file, const std::string& text) const {
  return !file.empty() && file == fileOnDisk_ && DigestOf(text) != fileDigest_ &&
         ChangedSince(file, fileDigest_, text);
}

void VBProject::Save(const std::vector<fs::path>& replace, const std::vector<fs::path>& keep) {
  CheckUnlocked();
  if (file_.empty())
    vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE",
              "The project has no file yet: save it with SaveAs");
  const fs::path dir = file_.parent_path();
  auto listed = [](const std::vector<fs::path>& files, const fs::path& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
  };
  // A file the project did not read or write goes only when the caller was told to replace it.
  for (const auto& [file, component] : FilesInTheWayOf(*components_, dir)) {
    if (listed(replace, file)) continue;
    const std::string& name = component->Name();
    vb::Raise(vb::err::kFileAlreadyExists, "VBIDE",
              "Cannot write '" + PathForMessage(file) + "' for " + name +
                  ": a file of that name is there already, which the project did not read or "
                  "write; rename " +
                  name + " or move that file away");
  }
  // Another program's change to a file of a component changed here too goes only when the
  // caller was told to replace it; one the caller keeps leaves that component as it is, unsaved.
  std::set<const VBComponent*> kept;
  for (const auto& [file, component] : ChangedOutsideOf(*components_, dir)) {
    if (listed(replace, file)) continue;
    if (listed(keep, file)) {
      kept.insert(component);
      continue;
    }
    const std::string& name = component->Name();
    vb::Raise(vb::err::kPathFileAccessError, "VBIDE",
              "Cannot write '" + PathForMessage(file) + "' for " + name +
                  ": another program changed it since it was opened, and " + name +
                  " was changed here too");
  }
  // All of it or nothing: the project stays as it was (unsaved) when a file cannot be written.
  // The places are taken once: the batch makes the folders it writes into.
  struct Placed {
    fs::path place;
    bool kept = false;
    std::string reference;                        // what its head names its companion from now on
    std::optional<VBComponent::Digests> written;  // of its files, when written anew
  };
  std::vector<Placed> placed;
  FileBatch batch;
  PathResolver resolver;
  for (const auto& c : *components_) {
    Placed& p =
        placed.emplace_back(Placed{SavePath(*c, dir, resolver), kept.count(c.get()) > 0, {}, {}});
    if (p.kept) continue;
    VBComponent::Digests added;
    p.reference = c->AddFilesTo(
        batch, p.place, resolver, [](const fs::path& f) { return f; }, &added);
    if (c->File().Changed() || p.place != c->FilePath()) p.written = added;
  }
  std::vector<Line> fresh = RenderLines(dir);
  std::string text;
  for (const auto& l : fresh)
    text += l.raw;
  RefuseFileOfNoProject(file_);
  // The project file goes as the components do: lines as read go back as read (another
  // program's change there stays); lines changed here go over such a change only when told.
  const bool linesAsRead = file_ == fileOnDisk_ && DigestOf(text) == fileDigest_;
  bool keepLines = false;
  if (ProjectFileChangedOutside(file_, text) && !listed(replace, file_)) {
    if (!listed(keep, file_))
      vb::Raise(vb::err::kPathFileAccessError, "VBIDE",
                "Cannot write '" + PathForMessage(file_) +
                    "': another program changed it since it was opened, and the project's "
                    "lines were changed here too");
    keepLines = true;
  }
  if (!keepLines)
    batch.Add(file_, text, linesAsRead ? FileBatch::kAsRead : FileBatch::kNew,
              linesAsRead ? FileBatch::kWhereRead : FileBatch::kElsewhere);
  batch.Commit();
  auto p = placed.begin();
  for (const auto& c : *components_) {
    const Placed& at = *p++;
    if (at.kept) continue;
    if (!at.reference.empty())
      c->File().RenameCompanionReferences(c->File().CompanionReference(), at.reference);
    c->SetFilePath(at.place);
    // A file that went back as it was read may have been left as another program changed it:
    // what the component read stays what a later save compares with.
    if (at.written) c->SetFileDigests(*at.written);
    c->MarkSaved();
  }
  // Kept, the project's lines stay unsaved as they are: the next save writes them again.
  linesKept_ = keepLines;
  if (keepLines) return;
  if (!linesAsRead) {
    fileOnDisk_ = file_;
    fileDigest_ = DigestOf(text);
  }
  lines_ = std::move(fresh);
  linesDir_ = dir;
  nameChanged_ = false;
}

void VBProject::SaveAs(const fs::path& projectFile, const std::vector<fs::path>& replace,
                       const std::vector<fs::path>& keep) {
  CheckUnlocked();
  // A save refused keeps the project's file as it was: the next save asks for a name again.
  const fs::path before = file_;
  file_ = fs::absolute(projectFile).lexically_normal();
  try {
    Save(replace, keep);
  } catch (...) {
    file_ = before;
    throw;
  }
}

// ---------------------------------------------------------------------------------------------
// VBComponents.

std::shared_ptr<VBComponent> VBComponents::Item(int32_t index) const {
  if (auto p = project_.lock()) p->CheckUnlocked();
  if (index < 1 || index > Count()) vb::Raise(vb::err::kSubscriptOutOfRange, "VBIDE");
  return items_[static_cast<size_t>(index) - 1];
}

std::shared_ptr<VBComponent> VBComponents::Find(const std::string& name) const {
  for (const auto& c : items_)
    if (vb::SameText(c->Name(), name)) return c;
  return nullptr;
}

std::shared_ptr<VBComponent> VBComponents::Item(const std::string& name) const {
  if (auto p = project_.lock()) p->CheckUnlocked();
  if (auto c = Find(name)) return c;
  vb::Raise(vb::err::kSubscriptOutOfRange, "VBIDE");
}

std::shared_ptr<VBComponent> VBComponents::Item(const vb::Variant& index) const {
  if (index.IsString()) return Item(index.GetString());
  if (index.IsNumber()) return Item(static_cast<int32_t>(index.GetDouble()));
  vb::Raise(vb::err::kTypeMismatch, "VBIDE");
}

std::shared_ptr<vbide::VBE> VBComponents::VBE() const {
  auto p = project_.lock();
  return p ? p->VBE() : nullptr;
}

void VBComponents::Append(const std::shared_ptr<VBComponent>& c) {
  items_.push_back(c);
}

// What a new component may not take: the names and the files of the project's components, the
// names and files its component lines give as the project file will hold them, and the
// project's name; folded, as VB compares names and Windows files. Each maps to "" when a
// component or the project gives it, else to the line whose file is missing or did not load
// that gives it, as a message tells it.
struct VBComponents::Taken {
  std::map<std::string, std::string> names, files;
  fs::path dir;  // where a new component's file goes; "" for a project never saved

  static void Give(std::map<std::string, std::string>& to, std::string key, std::string line) {
    auto [at, added] = to.emplace(std::move(key), line);
    if (!added && line.empty()) at->second.clear();  // a component's, whatever a line says
  }
  // Without a type the name alone: a component with a file of its own keeps it.
  NameClash Of(const std::string& name, const vbext_ComponentType* type) const {
    const auto clash = [&](const std::string& line, const std::string& what) -> NameClash {
      if (line.empty())
        return {NameClash::kInUse,
                "Name conflicts with existing module, project, or object library: " + name};
      return {NameClash::kLine, what + " conflicts with " + line};
    };
    if (const auto n = names.find(vb::AnsiLCase(name)); n != names.end())
      return clash(n->second, "Name");
    if (type && !dir.empty())
      if (const auto f = files.find(FoldedPath(FileBesideProject(name, *type, dir)));
          f != files.end())
        return clash(f->second, "The file of " + name);
    return {};
  }
};

VBComponents::Taken VBComponents::TakenNow() const {
  Taken taken;
  const auto project = Parent();
  if (project) {
    Taken::Give(taken.names, vb::AnsiLCase(project->Name()), "");
    if (!project->file_.empty()) taken.dir = project->file_.parent_path();
  }
  PathResolver resolver;
  for (const auto& c : items_) {
    Taken::Give(taken.names, vb::AnsiLCase(c->Name()), "");
    if (!taken.dir.empty())
      Taken::Give(taken.files, FoldedPath(SavePath(*c, taken.dir, resolver)), "");
  }
  if (!project) return taken;
  for (const auto& l : project->lines_) {
    if (!l.isComponent) continue;
    // A loaded component's line is written back as it stands until the component is renamed or
    // removed; a line whose file is missing or did not load is written back as it stands, and
    // no component shows it: the message quotes it.
    if (!l.failed) {
      const auto c = l.component.lock();
      if (!c || !c->Collection() || c->Name() != l.origName) continue;
    }
    const std::string value = ValueOfLine(l.raw);
    const std::string ref = FileRefOf(l.key, value);
    const fs::path file = project->linesDir_ / vb::NativePath(ref);
    std::string lost;
    if (l.failed) {
      const std::string line = Excerpt(l.raw.substr(0, l.raw.find_first_of("\r\n")));
      lost = l.missing ? "a line of the project whose file is missing: " + line + " (" +
                             FileNotFoundText(file.lexically_normal()) + ")"
                       : "a line of the project whose file did not load: " + line;
    }
    if (const std::string name = NameOf(l.key, value); !name.empty())
      Taken::Give(taken.names, vb::AnsiLCase(name), lost);
    if (!ref.empty()) Taken::Give(taken.files, FoldedPath(file), lost);
  }
  return taken;
}

bool VBComponents::NameTaken(const std::string& name, vbext_ComponentType type) const {
  return static_cast<bool>(WhyNameTaken(name, type));
}

NameClash VBComponents::WhyNameTaken(const std::string& name, vbext_ComponentType type) const {
  return TakenNow().Of(name, &type);
}

bool VBComponents::NameGiven(const std::string& name) const {
  return static_cast<bool>(WhyNameGiven(name));
}

NameClash VBComponents::WhyNameGiven(const std::string& name) const {
  return TakenNow().Of(name, nullptr);
}

std::shared_ptr<VBComponent> VBComponents::Add(vbext_ComponentType type) {
  auto project = Parent();
  if (project) project->CheckUnlocked();
  std::string base;
  switch (type) {
    case vbext_ct_StdModule:
      base = "Module";
      break;
    case vbext_ct_ClassModule:
      base = "Class";
      break;
    case vbext_ct_VBForm:
      base = "Form";
      break;
    case vbext_ct_VBMDIForm:
      base = "MDIForm";
      for (const auto& c : items_)
        if (c->Type() == vbext_ct_VBMDIForm)
          vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "A project has one MDI form at most");
      break;
    case vbext_ct_PropPage:
      base = "PropertyPage";
      break;
    case vbext_ct_UserControl:
      base = "UserControl";
      break;
    case vbext_ct_DocObject:
      base = "UserDocument";
      break;
    default:
      vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE",
                "A component of type " + std::to_string(int(type)) + " cannot be added");
  }
  const Taken taken = TakenNow();
  std::string name;
  for (int n = 1;; ++n) {
    name = base + std::to_string(n);
    if (!taken.Of(name, &type)) break;
  }
  auto c = std::make_shared<VBComponent>(shared_from_this(), ComponentFile::New(type, name));
  items_.push_back(c);
  if (RequireDeclaration()) c->CodeModule()->InsertLines(1, "Option Explicit");
  if (auto vbe = VBE()) vbe->Events()->RaiseComponentAdded(c);
  return c;
}

namespace {
std::optional<std::pair<int32_t, std::string>> gImportFailure;
}  // namespace

void VBComponents::FailNextImport(int32_t number, std::string description) {
  gImportFailure.emplace(number, std::move(description));
}

std::shared_ptr<VBComponent> VBComponents::Import(const std::string& fileName) {
  return ImportFile(vb::NativePath(fileName));
}

std::shared_ptr<VBComponent> VBComponents::ImportFile(const fs::path& given) {
  FileFinding finding;
  return ImportFile(given, finding);
}

std::shared_ptr<VBComponent> VBComponents::ImportFile(const fs::path& given, FileFinding& finding) {
  if (gImportFailure) {
    const auto [number, description] = *std::exchange(gImportFailure, std::nullopt);
    vb::Raise(number, "VBIDE", description);
  }
  auto project = Parent();
  if (project) project->CheckUnlocked();
  fs::path base = project && !project->FilePath().empty() ? project->FilePath().parent_path()
                                                          : fs::current_path();
  fs::path path = finding.resolver.Resolve(base, given.string()).lexically_normal();
  vbext_ComponentType type = ComponentFile::TypeOfExtension(path.extension().string());
  if (type == 0)
    vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE",
              "'" + PathForMessage(given) +
                  "' is no component file (.bas .cls .frm .ctl .pag .dob .dsr)");
  std::unique_ptr<ComponentFile> file;
  VBComponent::Digests read;
  try {
    finding.Before(path);
    file = LoadComponentFile(path, type, finding, read);
  } catch (const FileFormatError& e) {
    vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", Describe(path, e.Line(), e.what()));
  }
  // A name a line of the project gives is taken too, though its file is missing: the project
  // file would name it twice.
  if (const NameClash clash = WhyNameGiven(file->Name()))
    vb::Raise(vb::err::kKeyAlreadyAssociated, "VBIDE", clash.text);
  if (file->Type() == vbext_ct_VBMDIForm)
    for (const auto& c : items_)
      if (c->Type() == vbext_ct_VBMDIForm)
        vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "A project has one MDI form at most");
  file->MarkHeaderChanged();
  auto c = std::make_shared<VBComponent>(shared_from_this(), std::move(file));
  c->SetFilePath(path);
  c->SetFileDigests(read);
  items_.push_back(c);
  if (auto vbe = VBE()) vbe->Events()->RaiseComponentAdded(c);
  return c;
}

void VBComponents::Remove(std::shared_ptr<VBComponent> component) {
  if (auto p = project_.lock()) p->CheckUnlocked();
  auto it = std::find(items_.begin(), items_.end(), component);
  if (it == items_.end())
    vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "The component is not in this project");
  items_.erase(it);
  component->CloseWindows();
  component->Detach();
  auto vbe = VBE();
  if (!vbe) return;
  if (vbe->SelectedVBComponent() == component) vbe->SetSelectedVBComponent(nullptr);
  if (auto pane = vbe->ActiveCodePane();
      pane && pane->CodeModule() && pane->CodeModule()->Parent() == component)
    vbe->SetActiveCodePane(nullptr);
  vbe->Events()->RaiseComponentRemoved(component);
}

// ---------------------------------------------------------------------------------------------
// VBComponent.

VBComponent::VBComponent(const std::shared_ptr<VBComponents>& owner,
                         std::unique_ptr<ComponentFile> file)
    : owner_(owner), file_(std::move(file)) {}

VBComponent::~VBComponent() = default;

const std::string& VBComponent::Name() const {
  return file_->Name();
}

vbext_ComponentType VBComponent::Type() const {
  return file_->Type();
}

std::shared_ptr<VBProject> VBComponent::Project() const {
  auto o = owner_.lock();
  return o ? o->Parent() : nullptr;
}

std::shared_ptr<vbide::VBE> VBComponent::VBE() const {
  auto p = Project();
  return p ? p->VBE() : nullptr;
}

void VBComponent::CheckUnlocked() const {
  if (auto p = Project()) p->CheckUnlocked();
}

void VBComponent::SetName(const std::string& name) {
  CheckUnlocked();
  if (name == Name()) return;
  if (!IsValidName(name))
    vb::Raise(vb::err::kInvalidPropertyValue, "VBIDE", "'" + name + "' is no valid name");
  // Another letter case of its own name is the same name; any other that the project, a
  // component or a line of the project file gives (its file missing too) is taken, and so, for a
  // component that goes beside the project file on its first save, is a file a line names.
  if (auto owner = owner_.lock(); owner && !vb::SameText(name, Name()))
    if (const NameClash clash =
            HasOwnFile() ? owner->WhyNameGiven(name) : owner->WhyNameTaken(name, Type()))
      vb::Raise(vb::err::kKeyAlreadyAssociated, "VBIDE", clash.text);
  std::string old = Name();
  file_->SetName(name);
  RefreshWindowCaptions();
  if (auto vbe = VBE()) vbe->Events()->RaiseComponentRenamed(shared_from_this(), old);
}

std::shared_ptr<vbide::CodeModule> VBComponent::CodeModule() {
  if (!file_->HasCode()) return nullptr;
  if (!code_) code_ = std::make_shared<vbide::CodeModule>(shared_from_this());
  return code_;
}

std::shared_ptr<VBForm> VBComponent::Designer() {
  if (!file_->Root() || Type() == vbext_ct_ClassModule) return nullptr;
  if (!designer_) designer_ = std::make_shared<VBForm>(shared_from_this());
  return designer_;
}

bool VBComponent::HasOpenDesigner() const {
  return designer_ && designer_->WindowIfOpen() && designer_->WindowIfOpen()->Visible();
}

std::string VBComponent::WindowCaption(vbext_WindowType type) const {
  auto p = Project();
  const std::string project = p ? p->Name() + " - " : "";
  if (type == vbext_wt_CodeWindow) return project + Name() + " (Code)";
  const std::string word = ObjectWordOf(Type());
  return project + Name() + " (" + (word.empty() ? "Designer" : word) + ")";
}

void VBComponent::RefreshWindowCaptions() {
  if (code_ && code_->PaneIfMade() && code_->PaneIfMade()->WindowIfOpen())
    code_->PaneIfMade()->WindowIfOpen()->SetCaption(WindowCaption(vbext_wt_CodeWindow));
  if (designer_ && designer_->WindowIfOpen())
    designer_->WindowIfOpen()->SetCaption(WindowCaption(vbext_wt_Designer));
}

void VBComponent::CloseWindows() {
  // Copies: closing drops the owner's reference.
  if (code_ && code_->PaneIfMade()) {
    if (auto w = code_->PaneIfMade()->WindowIfOpen()) w->Close();
  }
  if (designer_) {
    if (auto w = designer_->WindowIfOpen()) w->Close();
  }
}

void VBComponent::Activate() {
  CheckUnlocked();
  auto vbe = VBE();
  auto self = shared_from_this();
  if (vbe) vbe->SetSelectedVBComponent(self);
  if (auto d = Designer()) {
    d->Window()->SetFocus();
  } else if (auto m = CodeModule()) {
    m->CodePane()->Show();
  }
  if (vbe) vbe->Events()->RaiseComponentActivated(self);
}

std::string VBComponent::FileNames(int16_t index) const {
  if (index < 1 || index > FileCount()) vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE");
  if (index == 2) {
    PathResolver resolver;
    return vb::AnsiPath(NamedCompanionPath(path_, *file_, resolver).string());
  }
  return path_.empty() ? "" : vb::AnsiPath(path_.string());
}

std::string VBComponent::SaveFileName() const {
  auto p = Project();
  const fs::path dir = p && !p->FilePath().empty() ? p->FilePath().parent_path() : fs::path();
  PathResolver resolver;
  return vb::AnsiPath(SavePath(*this, dir, resolver).filename().string());
}

int16_t VBComponent::FileCount() const {
  return file_->HasCompanion() ? 2 : 1;
}

bool VBComponent::Saved() const {
  return !path_.empty() && !file_->Changed();
}

bool VBComponent::HasOwnFile() const {
  if (path_.empty()) return false;
  std::error_code ec;
  return fs::is_directory(path_.parent_path(), ec);
}

void VBComponent::SetFilePath(const fs::path& p) {
  path_ = p;
}

std::string VBComponent::Serialize() const {
  return file_->Serialize();
}

void VBComponent::MarkSaved() {
  file_->MarkSaved();
}

std::string VBComponent::AddFilesTo(FileBatch& batch, const fs::path& place, PathResolver& resolver,
                                    const std::function<fs::path(const fs::path&)>& to,
                                    Digests* added) const {
  // Unchanged, the bytes of the files they were read from yield to those of a change to the same
  // file (a module two projects of a group share); a file written under a new name yields to
  // nothing. Only written back into the very files they were read from do they also yield to a
  // change another program made there since; a copy into another folder writes every file.
  const bool inPlace = place == path_;
  const auto origin = !inPlace           ? FileBatch::kNew
                      : file_->Changed() ? FileBatch::kChanged
                                         : FileBatch::kAsRead;
  fs::path target = to(place);
  const auto where = inPlace && target == place ? FileBatch::kWhereRead : FileBatch::kElsewhere;
  const CompanionPlace companion =
      file_->HasCompanion() ? PlaceCompanion(*this, place, resolver) : CompanionPlace{};
  std::string bytes = file_->SerializeNamingCompanion(companion.reference);
  if (added) *added = {DigestOf(bytes), {}};
  batch.Add(std::move(target), std::move(bytes), origin, where);
  if (!file_->HasCompanion()) return {};
  if (added) added->companion = DigestOf(file_->Companion());
  // The companion goes with its file: back as read with it, or over another program's change
  // with the component's own.
  batch.Add(to(companion.path), file_->Companion(), origin, where);
  return companion.reference;
}

void VBComponent::Export(const std::string& fileName) {
  ExportFile(vb::NativePath(fileName));
}

void VBComponent::ExportFile(const fs::path& file) {
  CheckUnlocked();
  fs::path base = fs::current_path();
  if (auto p = Project(); p && !p->FilePath().empty()) base = p->FilePath().parent_path();
  const fs::path target = ResolvePath(base, file.string());
  // An exported file is written as VB writes one, its name attribute included (also when the
  // component was read from a file without it), so that it can be imported again. The companion
  // is written beside it under its name, as VB's Export and Save As name it; the header refers to
  // it so.
  const ComponentFile& f = *file_;
  const fs::path companion = RenamedCompanionPath(target, f);
  FileBatch batch;
  if (f.HasCompanion()) {
    batch.Add(companion, f.Companion());
    batch.Add(target, f.SerializeNamingCompanion(RelativeReference(target.parent_path(), companion),
                                                 ComponentFile::kWithName));
  } else {
    batch.Add(target, f.Serialize(ComponentFile::kWithName));
  }
  batch.Commit();
}

}  // namespace vbide
