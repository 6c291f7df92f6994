#include "snippets/snippet_transfer.h"

#include <filesystem>
#include <string_view>

#include "common/components.h"
#include "common/system_helpers.h"
#include "common/warnings.h"
#include "platform/vb/ansi.h"
#include "platform/vb/app.h"
#include "platform/vb/atomic_write.h"
#include "platform/vb/error.h"
#include "platform/vb/path.h"
#include "platform/vb/person.h"
#include "platform/vb/read_file.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"
#include "runtime/file_system.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace fs = std::filesystem;

namespace {

// The largest component file or companion read into a record, as the IDE's own reader allows.
constexpr size_t kMaxRecordFile = size_t{256} << 20;

[[noreturn]] void RefusePath(const std::string& why) {
  vb::Raise(vb::err::kPathFileAccessError, "mFunctions", "Path/File access error: " + why);
}

// The bytes of a regular file; nothing when it is missing or cannot be read.
std::optional<std::string> ReadIfThere(const fs::path& nativePath) {
  std::string bytes;
  if (vb::ReadRegularFile(nativePath, kMaxRecordFile, bytes) != vb::ReadFileResult::kOk)
    return std::nullopt;
  return bytes;
}

// The seven texts of a List row.
struct Record {
  std::string Text, TitleObj, TextObj, CompObj, NameObj, ClassObj, TextUserNotes;
};

// The import step's failure, as the user reads it.
std::string ImportFailureText(const std::string& name, const vb::VbError& e) {
  std::string text = "Object : " + name + "\r\n";
  if (e.Number() != 50058 && e.Number() != 59999)
    text += "Number : " + std::to_string(e.Number()) + "\r\n";
  return text + e.Description();
}

// The head pointed at the companion file written under `name`; False when what the IDE would
// read as the companion is still another file.
bool PointHeadAtCompanion(const ComponentKind& kind, const std::string& name, std::string& title,
                          const std::string& code) {
  const std::string companionExt =
      vbide::ComponentFile::CompanionExtensionOf(std::string(kind.extension));
  if (companionExt.empty()) return true;  // the IDE reads no companion for this kind
  const std::string target = name + companionExt;
  PointCompanionReferences(title, target);
  // What the IDE itself will take as the companion when it reads these bytes.
  std::string reference;
  const bool readable = LeaveQuietly([&] {
    const auto type = vbide::ComponentFile::TypeOfExtension(kind.extension);
    reference = vbide::ComponentFile::Parse(title + code, type)->CompanionReference();
  });
  // A text the IDE cannot read fails at the import, having read no companion.
  return !readable || reference.empty() || vb::SameText(reference, target);
}

}  // namespace

WorkFolder::WorkFolder() : path_(mFunctions::MakeWorkFolder()) {}

WorkFolder::~WorkFolder() {
  mVBScript::DeleteAFolder(path_);
}

std::string WorkFolder::FileIn(const std::string& fileName) const {
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find_first_of("\\/") != std::string::npos || vbide::HasControlCharacter(fileName))
    RefusePath("'" + fileName + "' is no bare file name");
  const std::string path = path_ + "/" + fileName;
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(vb::NativePath(path_), ec);
  const fs::path file = fs::weakly_canonical(vb::NativePath(path), ec);
  if (ec || file.parent_path() != folder || !mVBScript::IsInsideWorkBase(path))
    RefusePath("'" + fileName + "' lies outside the work folder");
  return path;
}

namespace mFunctions {

std::string NotValidComponentText(const std::string& name) {
  return "Object : " + name + "\r\nNot a valid component";
}

std::string WriteComponentFiles(const WorkFolder& folder, const ComponentKind& kind,
                                const std::string& name, const std::string& head,
                                const std::string& text, const std::string& companion) {
  if (*kind.companion && (kind.companionAlways || !companion.empty()))
    vb::WriteFileAtomically(vb::NativePath(folder.FileIn(name + kind.companion)), companion,
                            vb::NewFileAccess::Private, vb::Durability::Transient);
  const std::string file = folder.FileIn(name + kind.extension);
  std::string bytes;
  bytes.reserve(head.size() + text.size());
  bytes.append(head).append(text);
  vb::WriteFileAtomically(vb::NativePath(file), bytes, vb::NewFileAccess::Private,
                          vb::Durability::Transient);
  return file;
}

std::optional<SnippetRecordUpdate> ReadRecordFile(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t sep = path.find_last_of("\\/");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return std::nullopt;
  const std::string folder = sep == std::string::npos ? "" : path.substr(0, sep + 1);
  const std::string title = path.substr(sep == std::string::npos ? 0 : sep + 1,
                                        dot - (sep == std::string::npos ? 0 : sep + 1));
  const std::string ext = vb::AnsiUCase(path.substr(dot + 1));

  if (ext == "TXT") {
    auto text = ReadIfThere(vb::NativePath(path));
    if (!text) return std::nullopt;
    SnippetRecordUpdate record;
    record.TextModule = std::move(*text);
    return record;
  }
  const ComponentKind* kind = ext == "FRD" ? nullptr : KindOfCode(ext);
  if (!kind) return std::nullopt;
  auto text = ReadIfThere(vb::NativePath(path));
  if (!text) return std::nullopt;
  if (kind->type == vbide::vbext_ct_VBForm && CheckVBAorVBForm(*text) == 2)
    kind = KindOfCode("FRD");
  auto parts = SplitComponentText(*text, kind->marker);
  if (!parts) return std::nullopt;

  SnippetRecordUpdate record;
  record.CompObj = "";
  if (*kind->companion) {
    // Only the final extension changes: a folder named "x.frm" stays as it is.
    const std::string companionName =
        title + vb::AnsiLCase(kind->companion);  // ".frx", found without letter case
    const fs::path companion =
        vbide::ResolvePath(folder.empty() ? fs::current_path() : fs::path(vb::NativePath(folder)),
                           vb::NativePath(companionName));
    if (auto bytes = ReadIfThere(companion)) record.CompObj = std::move(*bytes);
  }
  record.TitleObj = std::move(parts->title);
  record.TextObj = std::move(parts->text);
  record.NameObj = title;
  record.ClassObj = kind->code;
  return record;
}

bool ImportRecordFileObjectToTblList(const CSQLTrees& trees, const std::string& connectionName,
                                     const std::string& path, int32_t id, StoreOutcome* outcome) {
  ProcGuard proc("mFunctions", "ImportRecordFileObjectToTblList");
  StoreOutcome result = StoreOutcome::Refused;
  std::optional<SnippetRecordUpdate> record;
  if (proc.Step(10, [&] { record = ReadRecordFile(path); })) {
    if (!record) {
      result = StoreOutcome::NothingToStore;
    } else {
      bool written = false;
      proc.Step(20, [&] {
        trees.item(connectionName)->UpdateListFragment(id, *record);
        written = true;
      });
      if (written) result = StoreOutcome::Stored;
    }
  }
  if (outcome) *outcome = result;
  return result == StoreOutcome::Stored;
}

bool FindComponentName(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name) {
  return mGlobals::CheckComponentName(vbe, name);
}

std::string InsertObjectInUserProject(const CSQLTrees& trees, const std::string& connectionName,
                                      const std::shared_ptr<vbide::VBE>& vbe, int32_t id,
                                      bool interactive) {
  ProcGuard proc("mFunctions", "InsertObjectInUserProject");
  std::string result;
  Record r;
  if (!proc.Step(10, [&] {
        trees.item(connectionName)
            ->GetRecordsetFromList(id, r.Text, r.TitleObj, r.TextObj, r.CompObj, r.NameObj,
                                   r.ClassObj, r.TextUserNotes);
      }))
    return result;
  if (r.ClassObj.empty()) return result;  // no component stored

  // Everything about the record is checked before anything is asked or written.
  std::string oldName = HeadComponentName(r.TitleObj);
  if (oldName.empty()) oldName = r.NameObj;
  const ComponentKind* kind = KindOfCode(r.ClassObj);
  if (!kind || !IsComponentName(oldName)) return NotValidComponentText(oldName);
  if (kind->type == vbide::vbext_ct_VBForm && CheckVBAorVBForm(r.TitleObj) == 1) {
    proc.Step(20, [&] { myBreak(17, r.NameObj, "", ""); });
    if (!interactive) result = "Click Yes to continue";
    return result;
  }

  std::string newName = oldName;
  if (!proc.Step(30, [&] {
        for (int32_t i = 1; FindComponentName(vbe, newName); ++i)
          newName = oldName + std::to_string(i);
      }))
    return result;
  if (!IsComponentName(newName)) return NotValidComponentText(newName);
  if (newName != oldName && interactive) {
    int answer = vb::vbNo;
    if (!proc.Step(40, [&] {
          answer = vb::person().MsgBox(
              "Name \"" + oldName + "\" is already used in the project.\r\nIt will be replaced " +
                  "with the name \"" + newName + "\".\r\nDo you agree ?",
              vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2, vb::App::Title());
        }))
      return result;
    if (answer != vb::vbYes) return result;
  }
  std::string head = newName == oldName ? r.TitleObj : RenameHead(r.TitleObj, oldName, newName);
  if (!PointHeadAtCompanion(*kind, newName, head, r.TextObj)) return NotValidComponentText(newName);

  std::optional<WorkFolder> folder;
  if (!proc.Step(50, [&] { folder.emplace(); })) return result;
  std::string mainFile;
  if (!proc.Step(60, [&] {
        mainFile = WriteComponentFiles(*folder, *kind, newName, head, r.TextObj, r.CompObj);
      }))
    return result;

  // The import step answers its own failures: they become the text for the user.
  OnErrorGoTo(
      [&] {
        auto components = vbide::Need(vbide::Need(vbe).ActiveVBProject()).VBComponents();
        vbide::Need(components).Import(mainFile);
        const auto component = components->Item(newName);
        vbide::Need(component).Activate();
        vbide::Need(vbide::Need(component->CodeModule()).CodePane()).Show();
      },
      [&](const vb::VbError& e) { result = ImportFailureText(newName, e); });
  return result;
}

}  // namespace mFunctions

}  // namespace zazav
