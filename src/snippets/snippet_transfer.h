#pragma once

// A component travels between a project and a snippet record only as component files in a
// private work folder: storing reads the files a component was exported to into the record's
// List row; inserting writes the record's files into a fresh work folder and imports them into
// the IDE's active project. The file-to-field mapping is component_record.h.
//
// Records come from any database the user opens, so a record's text never chooses a path: the
// files written are a fresh work folder joined to a bare file name made of a valid component
// name and the kind's extension, and the head's companion reference is pointed at that file.
//
// Used by the Insert Snippet dialog and the Store to Snippets wizard, and by the Snippet
// Manager:
//
//   // its "Load" button and its drop of a component: store, and say so when nothing was stored
//   mFunctions::StoreOutcome outcome;
//   std::string why;
//   if (!mFunctions::ImportRecordFileObjectToTblList(Trees, name, file, id, &outcome, &why) &&
//       outcome == mFunctions::StoreOutcome::NothingToStore)
//     mFunctions::myBreak(22, file, why, "");
//
//   // its Insert button: interactive, with a question before a rename
//   const std::string failure =
//       mFunctions::InsertObjectInUserProject(Trees, name, VBInstance, id, true);
//   if (!failure.empty()) vb::person().MsgBox(failure, vb::vbCritical, "ZazavUV6");

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "snippets/component_record.h"
#include "snippets/sql_tree.h"
#include "snippets/sql_trees.h"

namespace vbide {
class VBE;
}

namespace zazav {

// A work folder for one transfer: made fresh (inside this process's private work folder, mode
// 0700) when the object is made, deleted with its content when it goes; the deletion follows no
// link. Making it raises error 75 when the folder cannot be made.
class WorkFolder {
 public:
  WorkFolder();
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  // The folder (an add-in path).
  const std::string& Path() const { return path_; }
  // The folder joined to a bare file name. Error 75 for a name that holds a folder part, is "."
  // or "..", holds a control character, or resolves to a place outside the folder.
  std::string FileIn(const std::string& fileName) const;

 private:
  std::string path_;
};

namespace mFunctions {

// The record a file holds, by the file's extension (letter case ignored): a component file
// (.bas .cls .frm .dob .ctl .pag .dsr) gives the five component fields (TitleObj, TextObj and
// CompObj, NameObj the file's title (its first 50 characters, CSQLTree::FitNameObj), ClassObj
// the kind's code: "FRD" for a .frm holding an MDI form); a .txt file gives the code text
// (column Text), even when empty. Nothing when the file has another extension, or is a component
// file without its marker or without a line break after it, or one the IDE's import refuses (a
// NUL byte among its lines, a name line it does not read): no insertion could bring that back.
// CompObj is the component's own companion, the path with only the final extension replaced
// (.frx .dox .ctx .pgx .dca, or the .dsx a designer's head names), letter case ignored; when
// that is absent, the companion the head names in the same folder (a Task(Main).frm naming
// "Task.frx"); "" when neither is there and the head names none.
// A file is read by its own name: a name the code page cannot hold, which reaches the add-in
// with "?" for each such character, is found again as the one file of its folder that reads so.
// Error 53 naming the file when the file, or the companion its head names, is not there; 75
// when it cannot be read.
// When it answers nothing, `whyNothing` (if given) receives the reason, as the person reads it
// after the file's name. `shownPath`, when given, is the name the person knows the file by (the
// component file a work copy was exported from): the errors name it, and the companion beside
// it, instead of the file read.
std::optional<SnippetRecordUpdate> ReadRecordFile(const std::string& path,
                                                  std::string* whyNothing = nullptr,
                                                  const std::string& shownPath = {});

// The kind a file of `kind` holding the text is stored as: a .frm holding an MDI form is "FRD".
const ComponentKind* StoredKind(const ComponentKind* kind, std::string_view text);

// Where the companion of a component file of this kind is, as storing finds it: the file's own
// (its title with the companion extension the head uses, letter case ignored) when it is there,
// else the one the head names in the same folder (a Task(Main).frm naming "Task.frx"), found by
// its own name as the file is. `head` is the file's text, or its head; `shownPath` the file as the
// person knows it, beside which `shown` names the companion.
struct CompanionSource {
  std::filesystem::path path;  // the file to read; empty when there is none to take
  std::string shown;           // the companion as the person knows it
  bool missing = false;        // the head names a companion that is not there, or lies in
                               // another folder, where none is looked for
};
CompanionSource FindCompanion(const ComponentKind& kind, const std::filesystem::path& file,
                              const std::string& shownPath, const std::string& head);

// Writes a record's component into the folder as the IDE imports it: the companion first (when
// the kind has one and CompObj holds bytes, or always for a user document), then the main file
// (head followed by text), each named `name` and an extension: the kind's, or for the companion
// `companionExtension` when given (".DSX"). Answers the main file's path. Error 75 for a name
// that is no bare file name.
std::string WriteComponentFiles(const WorkFolder& folder, const ComponentKind& kind,
                                const std::string& name, const std::string& head,
                                const std::string& text, const std::string& companion,
                                std::string_view companionExtension = {});

// What ImportRecordFileObjectToTblList did.
enum class StoreOutcome {
  Stored,          // the record holds the file's content
  NothingToStore,  // the file yields nothing to store: nothing written, no List row made
  Unreadable,      // the file, or its companion, could not be read (reported through the error
                   // convention, naming it): nothing written, no List row made
  Refused,         // the database refused the write (reported through the error convention)
};

// Stores the file at path into the List row of the record `id` of the tree that `trees` holds
// under connectionName: every component field of a component file is written (an empty one
// clears its column), so a record stored again without a companion keeps no stale one; a text
// file writes only the code text. Answers True when stored, False otherwise; `outcome` tells why,
// and `whyNothing` why a file yields nothing to store. `shownPath` as for ReadRecordFile.
bool ImportRecordFileObjectToTblList(const CSQLTrees& trees, const std::string& connectionName,
                                     const std::string& path, int32_t id,
                                     StoreOutcome* outcome = nullptr,
                                     std::string* whyNothing = nullptr,
                                     const std::string& shownPath = {});

// Inserts the component of record `id` into the IDE's active project and answers "" or a text
// for the user. The name it goes in under is the head's Attribute VB_Name (NameObj when the head
// has none), followed by 1, 2 ... while the project takes that name (FindComponentName); the
// head is renamed to it. Interactive (the Snippet Manager) asks before a rename (naming the line
// of a missing file that alone takes the name, as no tree shows it) and a No inserts nothing; batch
// (the Insert Snippet dialog) asks nothing. The answers:
//   ""                       inserted (imported, activated, code pane shown); or the record
//                            holds no component (empty ClassObj); or a rename was refused; or,
//                            interactive, a form in another format (warning 17 shown)
//   "Click Yes to continue"  batch: a form in another format (warning 17 shown)
//   "Object : <name>\r\nNot a valid component: <reason>"
//                            ClassObj is no known kind, the name is none a component file may
//                            give (IsComponentName), or the head's companion reference cannot be
//                            pointed at the file written; nothing is written anywhere
//   "Object : <name>\r\n<description>"      the import step failed with error 50058 or 59999
//   "Object : <name>\r\nNumber : <n>\r\n<description>"   it failed with any other error
// The import step is the import, the lookup by the new name, the activation and the code pane.
// Where its description names the file it imported, the work copy, it names the snippet
// `snippetName` (the record's row as the person sees it; NameObj when "") and the component
// instead: 'Snippet "<snippet>", component <name>, line <n>: ...'.
// Every work folder is removed before the answer.
std::string InsertObjectInUserProject(const CSQLTrees& trees, const std::string& connectionName,
                                      const std::shared_ptr<vbide::VBE>& vbe, int32_t id,
                                      bool interactive, const std::string& snippetName = {});

// True when the IDE's active project takes that name from a component of `type` it would add
// (letter case ignored): a component bears it, or a line of the project file gives it or names
// the file the component would be saved to (mGlobals::ComponentNameTaken). When only a line
// whose file is missing or did not load takes it, *lineWhy gets the text that names that line.
bool FindComponentName(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name,
                       int32_t type, std::string* lineWhy = nullptr);

// The failure text of a record, or a component, that cannot be a component of that name, with
// the reason (ComponentNameProblem ...).
std::string NotValidComponentText(const std::string& name, const std::string& reason);

}  // namespace mFunctions

}  // namespace zazav
