#pragma once

// VB6 component files (.bas .cls .frm .ctl .pag .dob .dsr) read and written byte for byte: the
// header (VERSION, Object= lines, the designer's Begin...End block with its BeginProperty
// blocks, a class's BEGIN...END block), the Attribute lines, and the code.
// Also Windows-style path resolution for the references of project files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/vb/error.h"
#include "platform/vbide/code_text.h"
#include "platform/vbide/vbide.h"

namespace vbide {

// A malformed file: the line (from 1) and what is wrong there.
class FileFormatError : public std::runtime_error {
 public:
  FileFormatError(int line, const std::string& message)
      : std::runtime_error(message), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// One Begin...End block of a designer: the form itself or a control.
// A form of hundreds of controls holds thousands of property lines: their bytes live in one text
// per block, not in a string each, so that loading a large project costs little more memory than
// its files.
struct VBControl::Node {
  struct Item {
    enum Kind : uint8_t { kProperty, kRaw, kChild };
    Kind kind = kRaw;
    uint32_t off = 0;  // the line(s) with their breaks in text (kProperty, kRaw)
    uint32_t len = 0;
    uint32_t keyAt = 0;   // the property name (kProperty), property-block name (kRaw, may be ""),
    uint32_t keyLen = 0;  // within those lines
    std::shared_ptr<Node> child;
  };
  std::string indent;       // before "Begin"
  std::string progId;       // VB.CommandButton
  std::string name;         // Command1
  std::string beginPrefix;  // the Begin line up to the name ("   Begin VB.CommandButton ")
  std::string beginSuffix;  // the Begin line after the name, with its break
  std::string endRaw;       // the End line with its break
  std::vector<Item> items;
  std::string text;  // the items' lines; an edit appends the new line and leaves the old dead
  size_t deadBytes = 0;
  std::weak_ptr<Node> parent;
  std::weak_ptr<VBControl> control;  // the object handed out for it

  std::string_view Raw(const Item& it) const {
    return std::string_view(text).substr(it.off, it.len);
  }
  std::string_view Key(const Item& it) const { return Raw(it).substr(it.keyAt, it.keyLen); }
  // An item of lines (raw with their breaks); the key is keyLen bytes from keyAt in raw.
  Item MakeLines(Item::Kind kind, std::string_view raw, size_t keyAt, size_t keyLen);
  // Gives an item new lines; the key keeps its place in them.
  void SetRaw(Item& it, std::string_view raw);
  static Item ChildItem(std::shared_ptr<Node> child) {
    Item it;
    it.kind = Item::kChild;
    it.child = std::move(child);
    return it;
  }

  // Property text after "=" (comment removed, trimmed); "" when absent. has tells which.
  std::string PropertyText(const std::string& key, bool* has = nullptr) const;
  // Writes Key = value (value as it goes in the file); adds the line when missing.
  void SetPropertyText(const std::string& key, const std::string& valueText);
  void RemoveProperty(const std::string& key);
  std::vector<std::string> PropertyNames() const;
  // Children in order.
  std::vector<std::shared_ptr<Node>> Children() const;
  // Depth-first, this node's descendants (not itself), in file order.
  void Descendants(std::vector<std::shared_ptr<Node>>& out) const;
  int32_t Index() const;  // -1 without an Index property
  // Writes the block; `lines` (when given) rewrites each item's lines on their way out.
  void Serialize(std::string& out, const std::function<void(std::string&)>& lines = {}) const;
};

// A property value as written in a file, turned into a Variant, and back.
vb::Variant ParsePropertyValue(const std::string& text);
std::string FormatPropertyValue(const vb::Variant& v);

// Whether a component file may give its component the name: an identifier of any length. Real
// projects hold names longer than the 40 characters a person may type; loading a project and
// VBComponents.Import take them, and so does everything that writes such a file to be imported.
bool IsComponentFileName(std::string_view name);

class ComponentFile {
 public:
  // The type a file extension stands for (".frm" may still be an MDI form); 0 when none.
  static vbext_ComponentType TypeOfExtension(const std::string& ext);
  // The file extension of a type, lower case with the dot (".bas").
  static std::string ExtensionOf(vbext_ComponentType type);
  // The companion's extension (".frx"), "" for types without one.
  static std::string CompanionExtensionOf(const std::string& mainExt);
  // The same for a file whose head names its companion `reference` ("Page.dsx"): a designer's
  // companion keeps the kind its head names, a DHTML page's .dsx (as the reference spells it);
  // every other companion is the type's own.
  static std::string CompanionExtensionOf(const std::string& mainExt, std::string_view reference);

  // Reads the bytes of a component file. FileFormatError on a malformed file. givenName is the
  // name the project file gives a module or a class (Module=Module1; Plain.bas): a file without
  // Attribute VB_Name goes by it.
  static std::unique_ptr<ComponentFile> Parse(std::string bytes, vbext_ComponentType type,
                                              const std::string& givenName = {});
  // A file kept whole without looking inside (resource file, related document).
  static std::unique_ptr<ComponentFile> Opaque(std::string bytes, vbext_ComponentType type,
                                               const std::string& name);
  // A new component as the IDE makes it.
  static std::unique_ptr<ComponentFile> New(vbext_ComponentType type, const std::string& name);

  vbext_ComponentType Type() const { return type_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  bool HasCode() const { return hasCode_; }
  CodeText& Code() { return code_; }
  const CodeText& Code() const { return code_; }
  // The designer's root block (the form, the user control ...); null without designer.
  const std::shared_ptr<VBControl::Node>& Root() const { return root_; }
  // A class's BEGIN block properties and the like: a node without name (the first block, when a
  // damaged file has more).
  const std::shared_ptr<VBControl::Node>& ClassBlock() const { return classBlock_; }

  // Companion file (.frx ...): bytes and whether there is one.
  bool HasCompanion() const { return hasCompanion_; }
  const std::string& Companion() const { return companion_; }
  void SetCompanion(std::string bytes) {
    companion_ = std::move(bytes);
    hasCompanion_ = true;
  }
  // The companion's file name as the header's properties refer to it ("Form1.frx"); "" if none.
  std::string CompanionReference() const;
  // Points every property that refers to the old companion name at the new one.
  void RenameCompanionReferences(const std::string& oldName, const std::string& newName);

  bool Changed() const { return headerChanged_ || code_.Changed(); }
  void MarkHeaderChanged() { headerChanged_ = true; }
  // Written as it stands: a file once saved with changes keeps the CR LF line ends it got.
  void MarkSaved();
  // Back to unchanged without a save (an edit undone before anything was written).
  void ClearChanged() {
    headerChanged_ = false;
    code_.SetChanged(false);
  }

  // kWithName writes the name attribute also for a file read without it (an export).
  enum NameAttribute { kAsRead, kWithName };
  std::string Serialize(NameAttribute name = kAsRead) const;
  // The bytes Serialize gives, with the head's references to its companion naming `reference`
  // instead ("" keeps them): the file written under a new name, its companion beside it under
  // that name.
  std::string SerializeNamingCompanion(const std::string& reference,
                                       NameAttribute name = kAsRead) const;
  // The line (from 1) of the file Serialize writes that holds line `line` (from 1) of the code:
  // the lines of the head and the hidden attribute lines above it come first. Lines are counted
  // by their line feeds, as the file is read.
  int32_t FileLineOf(int32_t line) const;

 private:
  struct HeaderItem {
    enum Kind { kRaw, kNameAttribute, kDesigner, kClassBlock } kind;
    std::string raw;
    std::shared_ptr<VBControl::Node> block;  // kDesigner, kClassBlock
  };
  vbext_ComponentType type_ = vbext_ct_StdModule;
  std::string name_;
  bool nameChanged_ = false;
  bool nameMissing_ = false;  // read without Attribute VB_Name, and not yet saved with it
  bool hasCode_ = true;
  bool opaque_ = false;
  std::string opaqueBytes_;
  // Appends the head (everything above the code) as SerializeNamingCompanion writes it.
  void SerializeHead(std::string& out, const std::function<void(std::string&)>& lines, bool changed,
                     NameAttribute name) const;
  std::vector<HeaderItem> header_;
  std::shared_ptr<VBControl::Node> root_;
  std::shared_ptr<VBControl::Node> classBlock_;
  CodeText code_;
  bool hasCompanion_ = false;
  std::string companion_;
  bool headerChanged_ = false;
  bool crlf_ = false;  // every line break goes out as CR LF, as VB writes a file it saves
  std::string nameEol_ = "\r\n";
};

// Resolves file references of project files (backslashes or slashes, any letter case, relative to
// a folder) to the files on disk, the way Windows finds them: "." and ".." go by the text, then
// each name is matched without letter case, the code page's letters folded as VB's text comparison
// folds them (vb::NativeLCase), over names the file system holds in UTF-8. Where nothing matches,
// the rest of the reference is taken as written. The time is linear in the reference's length. A
// resolver lists each folder once and remembers it, so that loading a project of thousands of files
// lists each of its folders once; keep one only for as long as the folders are not expected to
// change.
class PathResolver {
 public:
  // What a name that nothing answers to, even without letter case, may still match.
  enum class LostCharacters {
    kNotMatched,
    // A name holding "?", what the code page made of a character it cannot hold when the path
    // became add-in text, is taken as the one entry of its folder whose name reads so in the code
    // page (letter case ignored); when several do, none is.
    kMatched,
  };
  PathResolver() = default;
  explicit PathResolver(LostCharacters lost) : lost_(lost) {}

  // The file a reference names; *missing (when given) tells that a folder on the way was listed
  // and holds no such name, so the file is known not to be there.
  // ref is a file-system path (UTF-8).
  std::filesystem::path Resolve(const std::filesystem::path& baseDir, const std::string& ref,
                                bool* missing = nullptr);
  // The same for a reference as the add-in and VB6's files hold it: ANSI text (see vb/path.h).
  std::filesystem::path ResolveReference(const std::filesystem::path& baseDir,
                                         const std::string& ref, bool* missing = nullptr);

 private:
  struct Folder {
    bool listed = false;
    std::unordered_set<std::string> names;
    std::unordered_map<std::string, std::string> byLowerName;  // the first in listing order
  };
  const Folder& Listing(const std::string& dir);
  // The one name of the folder that reads as `part` in the code page; null when none or several.
  static const std::string* OnlyNameReadingAs(const Folder& folder, std::string_view part);
  std::unordered_map<std::string, Folder> folders_;
  LostCharacters lost_ = LostCharacters::kNotMatched;
};

// How a load finds the files it reads: every reference through one resolver, so that a folder is
// listed once however many of its files the load names, and a look at each file it names (a
// component file, a companion) before it reads the file or takes it as not there. A caller that
// holds the folders of the files it reads against other writers holds the file's folder there;
// what it raises stops the load. Kept only as long as the folders are not expected to change.
struct FileFinding {
  PathResolver resolver;
  std::function<void(const std::filesystem::path&)> beforeReading;

  void Before(const std::filesystem::path& file) const {
    if (beforeReading) beforeReading(file);
  }
};

// One reference resolved with a resolver of its own (file-system path, and ANSI reference).
std::filesystem::path ResolvePath(const std::filesystem::path& baseDir, const std::string& ref);
std::filesystem::path ResolveReference(const std::filesystem::path& baseDir,
                                       const std::string& ref);

// The highest folder a relative reference passes through on its way from baseDir: baseDir, or
// the folder its ".." climb to before it goes down again ("..\P\Form1.frm" from P passes
// through the folder above P). Empty for an absolute reference; error 5 for one that climbs above
// the root, which no copy of its file can keep.
std::filesystem::path FolderReached(const std::filesystem::path& baseDir, const std::string& ref);

// A reference holding a control character names no file a project can have (a NUL would cut the
// name short where the system takes it).
bool HasControlCharacter(std::string_view ref);

// A line or a name quoted in a message: at most a short excerpt, control characters shown as
// spaces.
std::string Excerpt(std::string_view line);
// A file-system path as a message quotes it, ANSI text as every message is (vb::PathForMessage):
// whole up to the 260 characters Windows allows, else its first and last 120 around "...".
std::string PathForMessage(const std::filesystem::path& p);
// Error 53's text for a file that is not there.
std::string FileNotFoundText(const std::filesystem::path& p);

// One line of a project or group file, from pos: VB ends a line at CR LF, at a lone CR and at a
// lone LF. body is the line without its end, raw with it; pos moves past it. False at the end.
// A UTF-8 byte-order mark before the first line is in that line's raw bytes, not in its body.
bool NextProjectLine(std::string_view text, size_t& pos, std::string_view& body,
                     std::string_view& raw);
// Each line of a group file that names a project: its number (from 1), whether it names the
// start-up project, and its reference as written.
void ForEachGroupProject(std::string_view text,
                         const std::function<void(int, bool, const std::string&)>& each);
// A project or group file without a line of text: no byte at all, or only blanks and line ends,
// after a byte-order mark or not.
bool HoldsNoLine(std::string_view text);
// The reference a project file uses for file, relative to dir when it lies below it or beside
// it (with ..\), with backslashes, as ANSI text; a reference that resolves to the file again.
// Error 75 when the path holds a character that the code page cannot hold.
std::string RelativeReference(const std::filesystem::path& dir, const std::filesystem::path& file);

// A digest of a file's bytes: two files of other bytes have other digests.
size_t DigestOf(std::string_view bytes);
// Whether another program changed the file since it held the bytes of `digest` (as read or last
// written), to other bytes than `bytes` too, which a save would write over them. A file that is
// not there holds no change to lose.
bool ChangedSince(const std::filesystem::path& file, size_t digest, std::string_view bytes);

// Whole files as bytes. Error 53 for a missing file, 75 for one that cannot be read or written.
std::string ReadBytes(const std::filesystem::path& p);
void WriteBytes(const std::filesystem::path& p, const std::string& bytes);

// A symbolic link as it stands: the link itself (its device and inode, not those it leads to) and
// its text. Another link put in its place, or the same one given another text, is another.
struct LinkId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::string text;
  auto operator<=>(const LinkId&) const = default;
};
// The link at the path; none when the path names no link (or nothing).
std::optional<LinkId> LinkAt(const std::filesystem::path& p);

// A folder that a save writes beneath, held open by its caller (`fd`). Every file of the save lies
// below `path`, and is reached from the descriptor one folder at a time without following a link,
// but for those of `links` (the ones the caller checked, as they stood then), and through those
// only while they lead to a folder beneath it. So a link put on the way since the check leads no
// file of the save anywhere: the save stops at it (LinkInTheWay) and takes back what it wrote.
// A link at a file's own place is replaced by the file, and put back by a take-back.
struct HeldFolder {
  int fd = -1;
  std::filesystem::path path;  // as the save's files name it
  std::filesystem::path real;  // where it is, every link followed: an absolute link's text is read
                               // against it
  std::set<LinkId> links;
};

// A save beneath a held folder stopped at a link it may not follow, before it wrote anything
// through it: `link` names the link as the file's path passes it, `text` is what the link holds,
// `file` is the file it would have led. Error 75.
class LinkInTheWay : public vb::VbError {
 public:
  LinkInTheWay(std::filesystem::path link, std::string text, std::filesystem::path file);
  const std::filesystem::path& Link() const { return link_; }
  const std::string& Text() const { return text_; }
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path link_;
  std::string text_;
  std::filesystem::path file_;
};

// Several files written as one save. Nothing is written until the bytes of every file are made
// and every target is known to take them (no folder or device where a file goes, no read-only
// file where it would go over one, folders made); files whose bytes are already there are left
// alone, and so is a file to go back as it was read (kAsRead) into the very file it was read from
// (kWhereRead) that holds other bytes now: it was changed since, by the other project of a group
// that shares it or by another program. A file that goes elsewhere (a copy into another folder,
// an export) is written over whatever that place holds. When a
// write fails all the same, the files written before it are put back as they were, a new one
// removed with the folders made for it, and the error is raised as WriteBytes raises it; a file
// that no longer holds what the save wrote (another program has written there since) is left as
// that program left it. A stop asked for while it writes (vb::RequestWriteStop) is such a failure
// too, error 18, after the last write included.
// One file added twice (a module two projects of a group share, a companion two forms name) is
// written once. Added with other bytes, a change of the file wins over the file as it was read;
// any other two contents for one file (two changes, or a file written where another was read)
// raise error 75 when added, so that neither is lost without a word.
class FileBatch {
 public:
  enum Origin {
    kNew,      // written where the save read nothing
    kAsRead,   // the bytes read from one file, unchanged
    kChanged,  // those bytes, changed
  };
  enum Place {
    kElsewhere,  // into another file than the bytes were read from: a copy, an export
    kWhereRead,  // back into the very file they were read from: a save in place
  };
  void Add(std::filesystem::path file, std::string bytes, Origin origin = kNew,
           Place place = kElsewhere);
  // Writes the files; with `beneath`, every file lies below that folder and is written through it.
  void Commit(const HeldFolder* beneath = nullptr);

 private:
  struct Entry {
    std::filesystem::path file;
    std::string bytes;
    Origin origin;
    Place place;
  };
  struct PathHash {
    size_t operator()(const std::filesystem::path& p) const {
      return std::filesystem::hash_value(p);
    }
  };
  std::vector<Entry> files_;  // in the order added, the order they are written in
  std::unordered_map<std::filesystem::path, size_t, PathHash> index_;  // each file's entry
};

}  // namespace vbide
