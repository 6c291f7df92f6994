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

// A name that stays inside the folder it is joined to.
bool IsBareFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/") == std::string_view::npos && !vbide::HasControlCharacter(name);
}

// The bytes of the regular file at `nativePath`, which the person knows as `shownPath`;
// nothing when it is not there. Error 75 naming it when it is there and cannot be read.
std::optional<std::string> ReadIfThere(const fs::path& nativePath, const std::string& shownPath) {
  std::string bytes;
  const vb::ReadFileResult r = vb::ReadRegularFile(nativePath, kMaxRecordFile, bytes);
  if (r == vb::ReadFileResult::kOk) return bytes;
  if (r == vb::ReadFileResult::kMissing) return std::nullopt;
  vb::Raise(vb::err::kPathFileAccessError, "mFunctions",
            "Cannot read '" + shownPath + "': " + vb::ReadFileProblem(r, kMaxRecordFile, errno));
}

// The same for a file that has to be there: error 53 naming it when it is not.
std::string ReadNeeded(const fs::path& nativePath, const std::string& shownPath) {
  if (auto bytes = ReadIfThere(nativePath, shownPath)) return std::move(*bytes);
  std::string text = "File not found: '" + shownPath + "'";
  if (shownPath.find('?') != std::string::npos)
    text +=
        " (each \"?\" stands for a character the code page cannot hold: give the file a "
        "name without them)";
  vb::Raise(vb::err::kFileNotFound, "mFunctions", text);
}

// The companion reference the IDE reads in a component's text ("Form1.frx"); "" when there is
// none, or when the IDE cannot read the text (it then reads no companion either).
std::string CompanionReferenceIn(const ComponentKind& kind, const std::string& text) {
  std::string reference;
  LeaveQuietly([&] {
    const auto type = vbide::ComponentFile::TypeOfExtension(kind.extension);
    reference = vbide::ComponentFile::Parse(text, type)->CompanionReference();
  });
  return reference;
}

// Why the IDE's import refuses a file of this kind holding the text, with the line, as the person
// reads it after the file's name; "" when it takes it.
std::string ImportProblem(const ComponentKind& kind, const std::string& text) {
  try {
    vbide::ComponentFile::Parse(text, vbide::ComponentFile::TypeOfExtension(kind.extension));
  } catch (const vbide::FileFormatError& e) {
    return "VB's import refuses it at line " + std::to_string(e.Line()) + ": " + e.what();
  }
  return "";
}

// The companion stored with the component file `file` (the person's `shownPath`, whose head is
// `head`): as FindCompanion finds it, "" when there is none to take. Error 53 naming the file the
// head names when neither is there.
std::string ReadCompanion(const ComponentKind& kind, const fs::path& file,
                          const std::string& shownPath, const std::string& head) {
  const mFunctions::CompanionSource source = mFunctions::FindCompanion(kind, file, shownPath, head);
  if (source.path.empty()) {
    if (source.missing)
      vb::Raise(vb::err::kFileNotFound, "mFunctions", "File not found: '" + source.shown + "'");
    return "";
  }
  return ReadNeeded(source.path, source.shown);
}

// The seven texts of a List row.
struct Record {
  std::string Text, TitleObj, TextObj, CompObj, NameObj, ClassObj, TextUserNotes;
};

// The import step's failure, as the user reads it. The import names the file it read: the
// private work copy (`workCopy`) under the temporary folder, which the person never saw. The text
// names the snippet and its component there instead, with the line ("<file>(<line>): ").
std::string ImportFailureText(const std::string& name, const vb::VbError& e,
                              const std::string& workCopy, const std::string& snippet) {
  std::string text = "Object : " + name + "\r\n";
  if (e.Number() != 50058 && e.Number() != 59999)
    text += "Number : " + std::to_string(e.Number()) + "\r\n";
  std::string description = e.Description();
  const std::string shown = "Snippet \"" + snippet + "\", component " + name;
  for (const std::string& path : {vb::NativePath(workCopy), workCopy}) {
    if (path.empty()) continue;  // no work copy was written: nothing names it
    for (size_t at; (at = description.find(path)) != std::string::npos;) {
      size_t end = at + path.size();
      std::string replacement = shown;
      const size_t close = description.find(')', end);
      if (end < description.size() && description[end] == '(' && close != std::string::npos &&
          close > end + 1 && description.find_first_not_of("0123456789", end + 1) == close) {
        replacement += ", line " + description.substr(end + 1, close - end - 1);
        end = close + 1;
      }
      description.replace(at, end - at, replacement);
    }
  }
  return text + description;
}

// Points the head at the companion file written under `name`, and answers that file's
// extension. The reference the IDE reads as the companion names the companion being written: it
// keeps its own extension where the kind's companion may carry it (a DHTML page's .dsx), and
// follows the file's name when it differs. Other references stay as they are, and so does that
// one when no companion is written and it stays inside the work folder. Nothing when what the
// IDE would read as the companion is still another file.
std::optional<std::string> PointHeadAtCompanion(const ComponentKind& kind, const std::string& name,
                                                bool writesCompanion, std::string& title,
                                                const std::string& code) {
  if (!*kind.companion) return "";  // the IDE reads no companion for this kind
  const std::string reference = CompanionReferenceIn(kind, title + code);
  const std::string extension = CompanionExtensionFor(kind, reference);
  const std::string target = name + vb::AnsiLCase(extension);
  const auto leftAlone = [&](const std::string& ref) {
    return ref.empty() || vb::SameText(ref, target) || (!writesCompanion && IsBareFileName(ref));
  };
  if (leftAlone(reference)) return extension;
  PointCompanionReferences(title, target, reference);
  // What the IDE itself will take as the companion when it reads these bytes. A text it cannot
  // read fails at the import, having read no companion.
  if (!leftAlone(CompanionReferenceIn(kind, title + code))) return std::nullopt;
  return extension;
}

}  // namespace

WorkFolder::WorkFolder() : path_(mFunctions::MakeWorkFolder()) {}

WorkFolder::~WorkFolder() {
  mVBScript::DeleteAFolder(path_);
}

std::string WorkFolder::FileIn(const std::string& fileName) const {
  if (!IsBareFileName(fileName)) RefusePath("'" + fileName + "' is no bare file name");
  const std::string path = path_ + "/" + fileName;
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(vb::NativePath(path_), ec);
  const fs::path file = fs::weakly_canonical(vb::NativePath(path), ec);
  if (ec || file.parent_path() != folder || !mVBScript::IsInsideWorkBase(path))
    RefusePath("'" + fileName + "' lies outside the work folder");
  return path;
}

namespace mFunctions {

const ComponentKind* StoredKind(const ComponentKind* kind, std::string_view text) {
  if (kind && kind->type == vbide::vbext_ct_VBForm && CheckVBAorVBForm(text) == 2)
    return KindOfCode("FRD");
  return kind;
}

CompanionSource FindCompanion(const ComponentKind& kind, const fs::path& file,
                              const std::string& shownPath, const std::string& head) {
  if (!*kind.companion) return {};
  const std::string reference = CompanionReferenceIn(kind, head);
  const std::string extension = vb::AnsiLCase(CompanionExtensionFor(kind, reference));
  const size_t sep = shownPath.find_last_of("\\/");
  const std::string shownFolder = sep == std::string::npos ? "" : shownPath.substr(0, sep + 1);
  const size_t dot = shownPath.find_last_of('.');
  // A name the code page cannot hold, which reached the add-in with "?" in its place, is found
  // among the names of the folder, as the file itself is.
  vbide::PathResolver resolver(vbide::PathResolver::LostCharacters::kMatched);
  // Only the final extension changes: a folder named "x.frm" stays as it is.
  const fs::path own = resolver.Resolve(file.parent_path(), file.stem().string() + extension);
  // Whatever stands there, and whatever cannot be looked at, is read, and the read tells.
  const auto there = [](const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec) || (ec && ec != std::errc::no_such_file_or_directory);
  };
  if (there(own)) return {own, shownPath.substr(0, dot) + extension, false};
  if (reference.empty()) return {};
  const std::string shownNamed = shownFolder + reference;
  if (!IsBareFileName(reference)) return {{}, shownNamed, true};  // another folder is not looked in
  const fs::path named = resolver.ResolveReference(file.parent_path(), reference);
  return {named, shownNamed, !there(named)};
}

std::string NotValidComponentText(const std::string& name, const std::string& reason) {
  return "Object : " + name + "\r\nNot a valid component: " + reason;
}

std::string WriteComponentFiles(const WorkFolder& folder, const ComponentKind& kind,
                                const std::string& name, const std::string& head,
                                const std::string& text, const std::string& companion,
                                std::string_view companionExtension) {
  if (companionExtension.empty()) companionExtension = kind.companion;
  if (*kind.companion && (kind.companionAlways || !companion.empty()))
    vb::WriteFileAtomically(vb::NativePath(folder.FileIn(name + std::string(companionExtension))),
                            companion, vb::NewFileAccess::Private, vb::Durability::Transient);
  const std::string file = folder.FileIn(name + kind.extension);
  std::string bytes;
  bytes.reserve(head.size() + text.size());
  bytes.append(head).append(text);
  vb::WriteFileAtomically(vb::NativePath(file), bytes, vb::NewFileAccess::Private,
                          vb::Durability::Transient);
  return file;
}

std::optional<SnippetRecordUpdate> ReadRecordFile(const std::string& path, std::string* whyNothing,
                                                  const std::string& shownPath) {
  const std::string& shown = shownPath.empty() ? path : shownPath;
  const auto nothing = [&](const std::string& why) -> std::optional<SnippetRecordUpdate> {
    if (whyNothing) *whyNothing = why;
    return std::nullopt;
  };
  const size_t dot = path.find_last_of('.');
  const size_t sep = path.find_last_of("\\/");
  const ComponentKind* kind = nullptr;
  std::string title, ext;
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) {
    title = path.substr(sep == std::string::npos ? 0 : sep + 1,
                        dot - (sep == std::string::npos ? 0 : sep + 1));
    ext = vb::AnsiUCase(path.substr(dot + 1));
    kind = ext == "FRD" ? nullptr : KindOfCode(ext);
  }
  if (!kind && ext != "TXT")
    return nothing(
        "a snippet is stored from a .bas, .cls, .frm, .ctl, .pag, .dob, .dsr or .txt file");

  // The file is read by its own name. A name that is not there as written is looked for as
  // Windows looks: without letter case, and a name the code page could not hold, which reached
  // the add-in with "?" in its place, among the names of its folder.
  vbide::PathResolver resolver(vbide::PathResolver::LostCharacters::kMatched);
  fs::path file = vb::NativePath(path);
  std::optional<std::string> there = ReadIfThere(file, shown);
  if (!there) {
    file = resolver.ResolveReference({}, path);
    there = ReadNeeded(file, shown);
  }
  std::string text = std::move(*there);
  if (!kind) {
    SnippetRecordUpdate record;
    record.TextModule = std::move(text);
    return record;
  }
  kind = StoredKind(kind, text);
  auto parts = SplitComponentText(text, kind->marker);
  if (!parts) return nothing(SplitProblem(text, *kind));
  // Inserting imports these bytes: what the import refuses is never stored.
  if (std::string problem = ImportProblem(*kind, text); !problem.empty())
    return nothing(std::move(problem));

  SnippetRecordUpdate record;
  record.CompObj = ReadCompanion(*kind, file, shown, parts->title);
  record.TitleObj = std::move(parts->title);
  record.TextObj = std::move(parts->text);
  // A title longer than the record's name holds is cut: the head keeps the component's whole
  // name, which inserting goes by.
  record.NameObj = CSQLTree::FitNameObj(title);
  record.ClassObj = kind->code;
  return record;
}

bool ImportRecordFileObjectToTblList(const CSQLTrees& trees, const std::string& connectionName,
                                     const std::string& path, int32_t id, StoreOutcome* outcome,
                                     std::string* whyNothing, const std::string& shownPath) {
  ProcGuard proc("mFunctions", "ImportRecordFileObjectToTblList");
  StoreOutcome result = StoreOutcome::Unreadable;
  std::optional<SnippetRecordUpdate> record;
  bool read = false;
  proc.Step(10, [&] {
    record = ReadRecordFile(path, whyNothing, shownPath);
    read = true;
  });
  if (read && !record) {
    result = StoreOutcome::NothingToStore;
  } else if (read) {
    result = StoreOutcome::Refused;
    bool written = false;
    proc.Step(20, [&] {
      trees.item(connectionName)->UpdateListFragment(id, *record);
      written = true;
    });
    if (written) result = StoreOutcome::Stored;
  }
  if (outcome) *outcome = result;
  return result == StoreOutcome::Stored;
}

bool FindComponentName(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name,
                       int32_t type, std::string* lineWhy) {
  return mGlobals::ComponentNameTaken(vbe, name, type, lineWhy);
}

std::string InsertObjectInUserProject(const CSQLTrees& trees, const std::string& connectionName,
                                      const std::shared_ptr<vbide::VBE>& vbe, int32_t id,
                                      bool interactive, const std::string& snippetName) {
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
  if (!kind)
    return NotValidComponentText(oldName,
                                 "the record's kind \"" + r.ClassObj + "\" is no component kind");
  if (const std::string problem = ComponentNameProblem(oldName); !problem.empty())
    return NotValidComponentText(oldName, problem);
  if (kind->type == vbide::vbext_ct_VBForm && CheckVBAorVBForm(r.TitleObj) == 1) {
    proc.Step(20, [&] { myBreak(17, r.NameObj, "", ""); });
    if (!interactive) result = "Click Yes to continue";
    return result;
  }

  std::string newName = oldName;
  std::string lineWhy;  // the line of a missing file that alone takes the name, which no tree shows
  if (!proc.Step(30, [&] {
        for (int32_t i = 1;
             FindComponentName(vbe, newName, kind->type, i == 1 ? &lineWhy : nullptr); ++i)
          newName = oldName + std::to_string(i);
      }))
    return result;
  if (newName != oldName && interactive) {
    int answer = vb::vbNo;
    if (!proc.Step(40, [&] {
          answer = vb::person().MsgBox(
              "Name \"" + oldName + "\" is already used in the project.\r\n" +
                  (lineWhy.empty() ? "" : lineWhy + "\r\n") + "It will be replaced " +
                  "with the name \"" + newName + "\".\r\nDo you agree ?",
              vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2, vb::App::Title());
        }))
      return result;
    if (answer != vb::vbYes) return result;
  }
  std::string head = newName == oldName ? r.TitleObj : RenameHead(r.TitleObj, oldName, newName);
  const bool writesCompanion = kind->companionAlways || !r.CompObj.empty();
  const auto companionExtension =
      PointHeadAtCompanion(*kind, newName, writesCompanion, head, r.TextObj);
  if (!companionExtension)
    return NotValidComponentText(
        newName, "the companion its head names cannot be pointed at the companion written");

  std::optional<WorkFolder> folder;
  if (!proc.Step(50, [&] { folder.emplace(); })) return result;
  std::string mainFile;
  if (!proc.Step(60, [&] {
        mainFile = WriteComponentFiles(*folder, *kind, newName, head, r.TextObj, r.CompObj,
                                       *companionExtension);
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
      [&](const vb::VbError& e) {
        result =
            ImportFailureText(newName, e, mainFile, snippetName.empty() ? r.NameObj : snippetName);
      });
  return result;
}

}  // namespace mFunctions

}  // namespace zazav
