#pragma once

// The code of one component as the IDE holds it: its lines, the procedure scanner over them, the
// procedure index kept in step with every edit, and the hidden attribute lines of the file.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/vbide/vbide.h"

namespace vbide {

namespace scan {

enum LineKind : uint8_t {
  kBlank,
  kComment,
  kStatement,  // any other statement (a declaration outside procedures)
  kDirective,  // #If, #Else, #End If, #Const
  kHeader,     // Sub, Function, Property Get/Let/Set with their modifiers
  kEnd,        // End Sub, End Function, End Property
};

enum LineFlags : uint8_t {
  kContinued = 1,  // ends with " _" (or is "_" alone): the statement goes on in the next line
  kHasEnd = 2,     // a later statement of the line (after ":") is End Sub/Function/Property
};

struct LineClass {
  uint8_t kind = kBlank;
  uint8_t procKind = 0;  // vbext_ProcKind of a header
  uint8_t flags = 0;
  uint8_t nameAt = 0;  // a header: where its name starts (1..127), 0 when not known
};

// The procedure name that starts at pos of a header line ("" when there is none).
std::string_view HeaderNameAt(std::string_view line, size_t pos);

// Where the line's indentation (spaces and tabs) ends.
inline size_t SkipIndent(const char* s, size_t n) {
  size_t i = 0;
  while (i < n && (s[i] == ' ' || s[i] == '\t'))
    ++i;
  return i;
}

// Classifies one physical line (without its line break). mayHaveColon false tells that the line
// holds no ":" (the loader knows it from one search over the whole text).
LineClass Classify(std::string_view line, bool mayHaveColon = true);
// The same for a line whose indentation ends at `indent`, short of its end.
LineClass ClassifyAfterIndent(std::string_view line, size_t indent, bool mayHaveColon);

// Whether the line after a line of class `c` is still a comment's text: a comment line, or a line
// a comment went on onto (`inComment`), that ends in " _" takes the next line, whatever it holds.
inline bool CommentGoesOn(bool inComment, const LineClass& c) {
  return (inComment || c.kind == kComment) && (c.flags & kContinued);
}

// Whether the word at i (its first letter an E) can be End followed by Sub, Function or
// Property: "end", a space or tab, and a word starting with one of their letters.
inline bool MayEndProcedure(const char* s, size_t i, size_t n) {
  if (i + 4 >= n || (s[i + 1] | 0x20) != 'n' || (s[i + 2] | 0x20) != 'd') return false;
  size_t p = i + 3;
  if (s[p] != ' ' && s[p] != '\t') return false;
  while (p < n && (s[p] == ' ' || s[p] == '\t'))
    ++p;
  const char w = p < n ? static_cast<char>(s[p] | 0x20) : '\0';
  return w == 's' || w == 'f' || w == 'p';
}

// The common case without a call: an indented ordinary statement (its first letter starts no
// keyword that matters, no colon, no continuation). Anything else goes to Classify.
inline LineClass ClassifyFast(std::string_view line, bool mayHaveColon) {
  const char* s = line.data();
  const size_t n = line.size();
  const size_t i = SkipIndent(s, n);
  if (i == n) return LineClass{kBlank, 0, 0};
  const char last = s[n - 1];
  const bool plainEnd = last != '_' && last != ' ' && last != '\t';
  if (s[i] == '\'') {
    if (plainEnd) return LineClass{kComment, 0, 0};
  } else if (!mayHaveColon && plainEnd) {
    // Only these first three letters can start Sub, Function, Property, their modifiers, End
    // or Rem; For, Set, Exit, Err, GoTo and the like are plain statements. End makes more of the
    // line only before Sub, Function or Property: End If, End Select and End With do not.
    const char c = static_cast<char>(s[i] | 0x20);
    const char c1 = i + 1 < n ? static_cast<char>(s[i + 1] | 0x20) : '\0';
    const char c2 = i + 2 < n ? static_cast<char>(s[i + 2] | 0x20) : '\0';
    bool maybe;
    switch (c) {
      case 'e':
        maybe = MayEndProcedure(s, i, n);
        break;
      case 'p':
        maybe = (c1 == 'u' && c2 == 'b') || (c1 == 'r' && (c2 == 'i' || c2 == 'o'));
        break;
      case 'f':
        maybe = (c1 == 'r' && c2 == 'i') || (c1 == 'u' && c2 == 'n');
        break;
      case 's':
        maybe = (c1 == 'u' && c2 == 'b') || (c1 == 't' && c2 == 'a');
        break;
      case 'g':
        maybe = c1 == 'l' && c2 == 'o';
        break;
      case 'r':
        maybe = c1 == 'e' && c2 == 'm';
        break;
      default:
        if (c >= '0' && c <= '9') {
          // A line number: only End Sub & co. after it make the line more than a statement
          // (the error-handler engine numbers every line of a procedure).
          size_t p = i + 1;
          while (p < n && s[p] >= '0' && s[p] <= '9')
            ++p;
          p += SkipIndent(s + p, n - p);  // the engine pads its numbers with spaces
          maybe = p < n && (s[p] | 0x20) == 'e' && MayEndProcedure(s, p, n);
        } else {
          maybe = c == '#';
        }
        break;
    }
    if (!maybe) return LineClass{kStatement, 0, 0};
  }
  return ClassifyAfterIndent(line, i, mayHaveColon);
}

// The name and kind of a procedure header (a logical line, continuations joined); false when the
// text is no header.
bool ParseHeader(std::string_view text, std::string& name, vbext_ProcKind& kind);

}  // namespace scan

// The lines of a code module: spans into a few text buffers, each with its line break and its
// classification. Edits append new text to the last buffer, so a rewrite copies only the new
// lines; a buffer whose lines are all gone is given back at once, so that the next rewrite reuses
// its memory instead of touching fresh pages. When the buffers run out, the live lines are
// compacted into one. The spans of the lines have a gap where the last edit was: a run that
// rewrites the procedures of a module from top to bottom moves only the spans between two
// procedures, not every span below the edit twice.
class LineStore {
 public:
  enum Eol : uint8_t { kCrLf = 0, kLf = 1, kNone = 2 };

  size_t Count() const { return lines_.size() - gapLen_; }
  std::string_view Line(size_t i) const {
    const Span& s = At(i);
    return std::string_view(chunks_[s.off >> kOffsetBits].text.data() + (s.off & kOffsetMask),
                            Length(s));
  }
  Eol LineEol(size_t i) const { return static_cast<Eol>((At(i).bits >> 4) & 3); }
  scan::LineClass Class(size_t i) const {
    const Span& s = At(i);
    return scan::LineClass{static_cast<uint8_t>(s.kind & 7), static_cast<uint8_t>(s.bits & 3),
                           static_cast<uint8_t>((s.bits >> 2) & 3),
                           static_cast<uint8_t>((s.kind >> 3) | ((s.bits >> 6) << 5))};
  }

  // Takes buffer and makes its bytes from begin on into lines (split at LF; a CR before the LF
  // belongs to the line break). When keep is given, it decides for each line whether it is a
  // line of the store (false: the caller takes the line, with its break, elsewhere).
  template <class Keep>
  void Assign(std::string buffer, size_t begin, Keep&& keep);
  void Assign(std::string buffer, size_t begin) {
    Assign(std::move(buffer), begin, [](std::string_view, size_t) { return true; });
  }

  // Inserts the lines of text before index at (0-based; Count() appends) and answers how many.
  // CR LF and lone LF break lines, as in a file read (a lone CR is a character of its line); a
  // final break adds no empty line; an empty text is one empty line.
  size_t Insert(size_t at, std::string_view text);
  void Erase(size_t at, size_t n);
  // A line that had no line break (the file's last) gets CR LF once a line follows it.
  void EnsureBreak(size_t i) {
    if (LineEol(i) == kNone) At(i).bits = static_cast<uint8_t>(At(i).bits & 0xCF);
  }

  // The first line in [from, to) that a scan for procedures must look at: a header, an End
  // line, or a line continued or ended by a later End statement; `to` when there is none.
  size_t NextMarked(size_t from, size_t to) const;

  // The text of lines [start, start+count) joined by CR LF.
  std::string Join(size_t start, size_t count) const;
  // All lines with their own line breaks, as they go into a file.
  void AppendTo(std::string& out, size_t i) const;
  size_t Bytes() const { return live_; }

 private:
  // Eight bytes a line: a project of a million lines keeps them in 8 MB.
  struct Span {
    uint32_t off;  // the buffer (top bits) and the offset in it
    uint16_t len;  // kLong: the length is in longLengths_ (lines of 64 KB and more)
    uint8_t kind;  // scan::LineKind (bits 0-2), nameAt bits 0-4 (bits 3-7)
    uint8_t bits;  // procKind (bits 0-1), flags (bits 2-3), Eol (bits 4-5), nameAt bits 5-6
  };
  static constexpr uint16_t kLong = 0xFFFF;
  // The span of line i, past the gap.
  const Span& At(size_t i) const { return lines_[i < gapAt_ ? i : i + gapLen_]; }
  Span& At(size_t i) { return lines_[i < gapAt_ ? i : i + gapLen_]; }
  // Moves the gap to stand before line `at`; makes it hold at least `room` spans.
  void MoveGap(size_t at);
  void WidenGap(size_t room);
  // Every live span, in line order.
  template <class F>
  void ForEachSpan(F&& f) {
    for (size_t k = 0; k < gapAt_; ++k)
      f(lines_[k]);
    for (size_t k = gapAt_ + gapLen_; k < lines_.size(); ++k)
      f(lines_[k]);
  }
  size_t Length(const Span& s) const { return s.len == kLong ? longLengths_.at(s.off) : s.len; }
  Span MakeSpan(size_t off, size_t len, scan::LineClass c, uint8_t eol) {
    uint16_t shortLen = len >= kLong ? kLong : static_cast<uint16_t>(len);
    if (shortLen == kLong) longLengths_[static_cast<uint32_t>(off)] = len;
    const unsigned at = c.nameAt < 128 ? c.nameAt : 0;
    return Span{static_cast<uint32_t>(off), shortLen, static_cast<uint8_t>(c.kind | (at << 3)),
                static_cast<uint8_t>(c.procKind | (c.flags << 2) | (eol << 4) | ((at >> 5) << 6))};
  }
  // Sixteen buffers of up to 256 MB each; a VB module holds far less.
  static constexpr unsigned kOffsetBits = 28;
  static constexpr uint32_t kOffsetMask = (uint32_t{1} << kOffsetBits) - 1;
  static constexpr size_t kChunks = 16;
  struct Chunk {
    std::string text;
    size_t lines = 0;  // live lines in it
    size_t live = 0;   // their bytes
  };
  // Makes room for `bytes` more bytes in the buffer that edits append to; true when that
  // compacted the store.
  bool Reserve(size_t bytes);
  // Moves the lines of buffer k to the buffer edits append to and frees it; true when that
  // compacted the store instead.
  bool Evacuate(size_t k);
  // Copies the live lines into one fresh buffer with room for `extra` more bytes.
  void Compact(size_t extra);
  std::vector<Chunk> chunks_;
  size_t tail_ = 0;          // the buffer edits append to
  size_t stored_ = 0;        // bytes the buffers hold, dead ones included
  std::vector<Span> lines_;  // the spans, with the gap's unused ones among them
  size_t gapAt_ = 0;         // the gap's first span
  size_t gapLen_ = 0;
  std::unordered_map<uint32_t, size_t> longLengths_;
  size_t live_ = 0;
};

// The procedure index: the declarations section and each procedure's range.
struct ProcIndex {
  struct Proc {
    std::string name;
    vbext_ProcKind kind;
    int32_t start;       // first line of the range
    int32_t body;        // the header's first line
    int32_t headerLast;  // the header's last line (continued headers span several)
    int32_t end;         // the End line (the range's last line when the End is missing)
    int32_t count;       // lines from start: to the End line, for the last one to the module end
  };
  // The lines of one procedure as they stand.
  struct Lines {
    int32_t start, body, headerLast, end, count;
  };
  int32_t declLines = 0;
  // In module order. While CodeText edits the index, the list has a gap where the last edit was
  // and the procedures past it lag behind their lines (see Size and LinesOf); the index that
  // CodeText::Index answers has neither.
  std::vector<Proc> procs;

  // The procedure of that name (case ignored) and kind; -1 when there is none.
  int Find(std::string_view name, vbext_ProcKind kind) const;
  // Every procedure of that name and kind, in module order (a module being edited can hold two).
  std::vector<int> FindAll(std::string_view name, vbext_ProcKind kind) const;
  // The procedure whose range holds the line; -1 in the declarations or past the last range.
  int AtLine(int32_t line) const;

  // The number of procedures, and procedure k (in module order) with its lines as they stand,
  // also in the middle of edits.
  size_t Size() const { return procs.size() - gapLen_; }
  const Proc& ProcAt(size_t k) const { return procs[Slot(k)]; }
  Lines LinesOf(size_t k) const {
    const Proc& p = procs[Slot(k)];
    const int32_t d = k < gapAt_ ? 0 : shift_;
    return Lines{p.start + d, p.body + d, p.headerLast + d, p.end + d, p.count};
  }

 private:
  friend class CodeText;
  // An edit moves the procedures below it: those past the gap lag behind by shift_ lines, so an
  // edit moves the gap to itself and changes shift_, and a run that rewrites the procedures from
  // top to bottom moves each procedure once, not every later one at every edit.
  size_t Slot(size_t k) const { return k < gapAt_ ? k : k + gapLen_; }
  // Moves the gap to stand before procedure `at`, and makes it hold at least `room` entries.
  void MoveGap(size_t at);
  void WidenGap(size_t room);
  // Procedures put in before the gap, at its place; procedure `at` taken out.
  void InsertAtGap(std::vector<Proc>&& added);
  void EraseAt(size_t at);
  // No gap left, no lag.
  void Settle();
  size_t gapAt_ = 0;
  size_t gapLen_ = 0;
  int32_t shift_ = 0;

  // The number of a name (case ignored), given to it when first seen; kNoName for a name no
  // procedure has had.
  static constexpr uint32_t kNoName = UINT32_MAX;
  uint32_t NameNumber(std::string_view name, bool add) const;
  void Map() const;
  void Count(size_t slot, int by) const;
  // The procedure of that name number and kind nearest the gap, when it is the only one.
  int NearGap(uint32_t number, vbext_ProcKind kind) const;
  // Each entry's name number, entry for entry with procs (the gap's are kNoName): an edit that
  // adds or drops a procedure sets or clears one number, and no other procedure's entry changes.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  mutable std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> numbers_;
  // The name last looked up, as it was spelt, and its number: the IDE's callers ask for a
  // procedure's start, body and count one after the other.
  mutable std::string lastName_;
  mutable uint32_t lastNumber_ = kNoName;
  mutable std::vector<uint32_t> named_;
  // How many procedures have each name number and kind (number * 4 + kind): a name that only
  // one has is looked for near the last edit, where a run's next procedure stands.
  mutable std::vector<uint32_t> counts_;
  mutable bool mapped_ = false;
  // The last answer of Find, kept while no procedure is put in or taken out: the IDE's callers
  // ask for a procedure's start, body and count one after the other.
  mutable uint32_t foundNumber_ = kNoName;
  mutable vbext_ProcKind foundKind_ = vbext_pk_Proc;
  mutable int found_ = -1;
};

// The first LF in [p, end), or null; sets colon when a ":" comes before it.
inline const char* FindNewline(const char* p, const char* end, bool& colon) {
  colon = false;
  for (; p < end; ++p) {
    if (*p == '\n') return p;
    if (*p == ':') colon = true;
  }
  return nullptr;
}

// Builds the index of the lines of a store.
ProcIndex BuildIndex(const LineStore& store);
// The index of the store's lines [begin, end) alone, numbered from 1 at begin.
ProcIndex BuildIndex(const LineStore& store, size_t begin, size_t end);

// A hidden attribute line of the code section (Attribute X.VB_UserMemId = 0 and the like). As
// the IDE keeps it, it belongs to the declaration it follows: to a procedure (after the last line
// of its header) or to a variable of the declarations section (after the last line of its
// declaration), whatever rewrites the code; elsewhere it stays with its line.
struct HiddenAttribute {
  std::string raw;  // the whole line with its break
  bool member = false;
  std::string procName;  // member: the procedure it belongs to
  vbext_ProcKind procKind = vbext_pk_Proc;
  // The code line it follows (0: before the first), moved along with edits. It tells apart two
  // declarations of one name: the attribute goes with the one nearest to it.
  int32_t afterLine = 0;
  // Not member: the variable whose declaration it follows (Attribute mItems.VB_VarHelpID after
  // Private WithEvents mItems ...).
  std::string varName;
  // Where in the lines deleted by the last edit its line stood (1 for the first), or 0: lines
  // put back at once in their place (a module's text written back whole) take it back, as do
  // lines put in just before the deleted ones (a procedure written anew ahead of its old text).
  int32_t deletedAt = 0;
};

// The code of a component: lines, index and hidden attributes; the edits of CodeModule.
class CodeText {
 public:
  LineStore& Store() { return store_; }
  const LineStore& Store() const { return store_; }
  std::vector<HiddenAttribute>& Hidden() { return hidden_; }
  const std::vector<HiddenAttribute>& Hidden() const { return hidden_; }

  int32_t Count() const { return static_cast<int32_t>(store_.Count()); }
  // The index with no edit under way in it, for readers of its list.
  const ProcIndex& Index() const;
  // The index as edits keep it, for look-ups through Find, AtLine and LinesOf: reading it
  // leaves the place of the last edit as it is.
  const ProcIndex& Live() const;

  // 1-based, before line. Lines put in after the first line of NUL bytes that pads the end of
  // the file go in front of it instead: a file with code after such a line reads as binary.
  void Insert(int32_t line, std::string_view text);
  void Delete(int32_t start, int32_t count);
  void Replace(int32_t line, std::string_view text);

  bool Changed() const { return changed_; }
  void SetChanged(bool c) { changed_ = c; }
  // Counts the edits: a view of the text needs redrawing only when it moved on.
  uint64_t Revision() const { return revision_; }

  // Gives each hidden attribute, read with the line it follows, the declaration it belongs to.
  void AnchorHidden();
  // Appends the code section, with the hidden attributes in their places, to out.
  void Serialize(std::string& out) const;
  // How many hidden attribute lines Serialize writes above code line `line` (from 1).
  int32_t HiddenLinesBefore(int32_t line) const;

 private:
  void ShiftAnchors(int32_t from, int32_t delta, int32_t deletedEnd);
  // The first line (1-based) of NUL bytes among the lines of NUL bytes and blanks that end the
  // code; Count() + 1 when none does.
  int32_t PaddingLine() const;
  // The last line (1-based) of each procedure header that starts among lines [from, to)
  // (0-based), by the key of its name and kind, in file order.
  std::unordered_map<std::string, std::vector<int32_t>> HeadersIn(size_t from, size_t to) const;
  // Lines [start, last] about to be deleted right after the lines written in their place: each
  // member attribute among them that follows the n-th header of its member there, and the line
  // of the n-th header of that member among the lines written.
  std::vector<std::pair<size_t, int32_t>> MembersRewritten(int32_t start, int32_t last) const;
  // For each hidden attribute, the line it goes after (0: before the first; -1: its declaration
  // is gone, and it with it).
  std::vector<int32_t> PlaceHidden() const;
  bool TrySpliceInsert(int32_t line, int32_t added);
  bool TrySpliceDelete(int32_t start, int32_t last);
  void RecountIndex(int32_t total, size_t first, size_t last);
  bool TryShiftIndex(int32_t line, int32_t delta, int32_t deletedEnd);
  LineStore store_;
  std::vector<HiddenAttribute> hidden_;
  mutable ProcIndex index_;
  mutable bool indexValid_ = false;
  bool changed_ = false;
  uint64_t revision_ = 0;
  // The edit that deleted lines and marked the hidden attributes among them, and its first line.
  uint64_t deletedRevision_ = 0;
  int32_t deletedFrom_ = 0;
  // The edit that inserted lines, its first line and how many.
  uint64_t insertedRevision_ = 0;
  int32_t insertedFrom_ = 0;
  int32_t insertedCount_ = 0;
};

// ---------------------------------------------------------------------------------------------

template <class Keep>
void LineStore::Assign(std::string buffer, size_t begin, Keep&& keep) {
  if (buffer.size() > kOffsetMask) vb::Raise(vb::err::kOutOfMemory, "VBIDE");
  chunks_.clear();
  chunks_.push_back(Chunk{std::move(buffer), 0, 0});
  tail_ = 0;
  stored_ = chunks_[0].text.size();
  lines_.clear();
  gapAt_ = gapLen_ = 0;
  longLengths_.clear();
  live_ = 0;
  const char* base = chunks_[0].text.data();
  const size_t n = chunks_[0].text.size();
  lines_.reserve((n - begin) / 28 + 16);
  size_t pos = begin;
  while (pos < n) {
    bool colon;
    const void* nl = FindNewline(base + pos, base + n, colon);
    size_t lineEnd, next;
    uint8_t eol;
    if (nl) {
      size_t at = static_cast<size_t>(static_cast<const char*>(nl) - base);
      next = at + 1;
      if (at > pos && base[at - 1] == '\r') {
        lineEnd = at - 1;
        eol = kCrLf;
      } else {
        lineEnd = at;
        eol = kLf;
      }
    } else {
      lineEnd = n;
      next = n;
      eol = kNone;
    }
    std::string_view text(base + pos, lineEnd - pos);
    if (keep(text, next - pos)) {
      scan::LineClass c = scan::ClassifyFast(text, colon);
      lines_.push_back(MakeSpan(pos, lineEnd - pos, c, eol));
      live_ += lineEnd - pos;
    }
    pos = next;
  }
  chunks_[0].lines = lines_.size();
  chunks_[0].live = live_;
}

}  // namespace vbide
