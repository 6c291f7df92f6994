#pragma once

// How a component's source files map onto the fields of a snippet record, as pure text functions:
// the kinds of component a record can hold, the split of a component file at its marker into the
// head (TitleObj) and the rest (TextObj), the tell-tale of a form's text, and the rename of a head
// when a record is inserted under another name. Nothing here touches a file, the IDE or a
// database (snippet_transfer.h does).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zazav {

// One kind of component a snippet record holds (its ClassObj), and everything the snippet
// windows show or write of it.
struct ComponentKind {
  const char* code;           // ClassObj: "BAS", "FRM" ...
  int32_t type;               // the IDE's component type
  const char* extension;      // the main file's extension as inserting writes it: ".FRM"; storing
                              // exports the component under the same one, without the point
  const char* companion;      // the companion's extension (".FRX"); "" when the kind has none
  const char* marker;         // where the head ends: the line holding this text
  bool companionAlways;       // inserting writes the companion even when CompObj is empty
  int32_t picture;            // the outline bitmap of its records
  const char* label;          // what the Snippet Manager calls a record of it ("Module")
  const char* pageCaption;    // the store wizard's heading over its components ("Modules")
  const char* folderCaption;  // the folder the store run puts its records in
  const char* droppedFile;    // the work copy's extension of a file of it dropped on the
                              // Snippet Manager (".Bas"); nullptr for a kind no drop makes
};

// The eight kinds: FRM, BAS, CLS, DSR, DOB, FRD (an MDI form, kept in a .frm file), CTL, PAG, in
// the order of the store wizard's headings and of the folders its run makes.
std::span<const ComponentKind> ComponentKinds();
// The kind of a ClassObj (exact comparison); nullptr for any other text.
const ComponentKind* KindOfCode(std::string_view code);
// The kind of an IDE component type; nullptr for a type no record holds.
const ComponentKind* KindOfType(int32_t type);

// A component file's text in two parts: TitleObj followed by TextObj is the whole file.
struct ComponentText {
  std::string title;  // TitleObj: up to and including the line break after the marker
  std::string text;   // TextObj: the rest
};

// Splits a component file's text: the marker is found without regard to letter case, then the
// first line break from 17 characters past the marker's start (17 is the length of
// "Attribute VB_Name"); the head runs through that line break. Nothing when the text holds no
// marker, no line break after it, or that break is a CR or a LF alone.
std::optional<ComponentText> SplitComponentText(std::string_view text, std::string_view marker);
// Why the text of a file of this kind does not split at the kind's marker, as the person reads it
// after the file's name: no marker line, no line break after it, or lines that end otherwise
// than in CR LF; "" when it splits.
std::string SplitProblem(std::string_view text, const ComponentKind& kind);
std::string JoinComponentText(const ComponentText& parts);

// What a form's text is, from where "Begin VB.Form " or "Begin VB.MDIForm " first occurs
// (letter case ignored): 0 a standard form (the first "Begin VB.Form " stands after the first
// character), else 2 an MDI form (the same for "Begin VB.MDIForm "), else 1 a form in another
// format, which the IDE cannot import.
int32_t CheckVBAorVBForm(std::string_view text);

// The component name a head gives in its "Attribute VB_Name" line: the text between the quotes
// that follow it; "" when the head has no such line.
std::string HeadComponentName(std::string_view head);

// True when the name is one a component can be stored and inserted under: the IDE's rule for the
// names its component files give (vbide::IsComponentFileName), so that whatever it loads from a
// file goes back in under its own name.
bool IsComponentName(std::string_view name);
// Why a component cannot be inserted under the name, as the person reads it after the name;
// "" when it can.
std::string ComponentNameProblem(std::string_view name);

// The head with oldName (exact letter case) replaced by newName wherever it stands as a whole
// name: an occurrence with a letter, digit or "_" right before or after it stays as it is. So
// "Begin VB.Form Form1", Attribute VB_Name = "Form1" and "Form1.frx" follow the new name, while
// a caption "Form10" and a control cmdForm1 do not.
std::string RenameHead(std::string_view head, std::string_view oldName, std::string_view newName);

// The extension, in capitals, of the companion of a component of this kind whose head calls its
// companion `reference` ("Page.dsx"): the reference's own when the kind's companion may carry
// it, else the kind's own (".DCA"); "" for a kind without companion.
std::string CompanionExtensionFor(const ComponentKind& kind, std::string_view reference);

// The companion references a head's designer block holds: quoted texts followed by ":" (as in
// "Form1.frx":0000), quotes taken in pairs along each line as the IDE reads them. Every such
// reference whose text differs from `target` (letter case ignored) is replaced by target; given
// `only`, just those of them whose text is `only`, letter case ignored (the same file). Text
// outside the references (a caption holding the old name) is never touched. Answers how many
// were replaced.
int32_t PointCompanionReferences(std::string& head, std::string_view target,
                                 std::string_view only = {});

}  // namespace zazav
