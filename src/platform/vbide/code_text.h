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
  kContinued = 1,  // ends with " _": the statement goes on in the next line
  kHasEnd = 2,     // a later statement of the line (after ":") is End Sub/Function/Property
};

struct LineClass {
  uint8_t kind = kBlank;
  uint8_t procKind = 0;  // vbext_ProcKind of a header
  uint8_t flags = 0;
};

// Classifies one physical line (without its line break).
LineClass Classify(std::string_view line);

// The name and kind of a procedure header (a logical line, continuations joined); false when the
// text is no header.
bool ParseHeader(std::string_view text, std::string& name, vbext_ProcKind& kind);

}  // namespace scan

// The lines of a code module: spans into one text buffer, each with its line break and its
// classification. Edits append new text to the buffer; the buffer is compacted when most of it
// is dead.
class LineStore {
 public:
  enum Eol : uint8_t { kCrLf = 0, kLf = 1, kNone = 2 };

  size_t Count() const { return lines_.size(); }
  std::string_view Line(size_t i) const {
    const Span& s = lines_[i];
    return std::string_view(buf_.data() + s.off, s.len);
  }
  Eol LineEol(size_t i) const { return static_cast<Eol>(lines_[i].eol); }
  scan::LineClass Class(size_t i) const {
    const Span& s = lines_[i];
    return scan::LineClass{s.kind, s.procKind, s.flags};
  }

  // Takes buffer and makes its bytes from begin on into lines (split at LF; a CR before the LF
  // belongs to the line break). When keep is given, it decides for each line whether it is a
  // line of the store (false: the caller takes the line, with its break, elsewhere).
  template <class Keep>
  void Assign(std::string buffer, size_t begin, Keep&& keep);
  void Assign(std::string buffer, size_t begin) {
    Assign(std::move(buffer), begin, [](std::string_view, size_t) { return true; });
  }

  // Inserts lines before index at (0-based; Count() appends).
  void Insert(size_t at, const std::vector<std::string_view>& lines);
  void Erase(size_t at, size_t n);
  // A line that had no line break (the file's last) gets CR LF once a line follows it.
  void EnsureBreak(size_t i) {
    if (lines_[i].eol == kNone) lines_[i].eol = kCrLf;
  }

  // The text of lines [start, start+count) joined by CR LF.
  std::string Join(size_t start, size_t count) const;
  // All lines with their own line breaks, as they go into a file.
  void AppendTo(std::string& out, size_t i) const;
  size_t Bytes() const { return live_; }

 private:
  struct Span {
    uint32_t off;
    uint32_t len;
    uint8_t kind, procKind, flags, eol;
  };
  void Compact();
  std::string buf_;
  std::vector<Span> lines_;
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
  int32_t declLines = 0;
  std::vector<Proc> procs;

  // The procedure of that name (case ignored) and kind; -1 when there is none.
  int Find(std::string_view name, vbext_ProcKind kind) const;
  // The procedure whose range holds the line; -1 in the declarations or past the last range.
  int AtLine(int32_t line) const;

 private:
  friend class CodeText;
  mutable std::unordered_map<std::string, std::vector<int>> byName_;
  mutable bool mapped_ = false;
};

// Builds the index of the lines of a store.
ProcIndex BuildIndex(const LineStore& store);

// A hidden attribute line of the code section (Attribute X.VB_UserMemId = 0 and the like). It
// stays with the procedure whose header it follows, or, elsewhere, with its line.
struct HiddenAttribute {
  std::string raw;  // the whole line with its break
  bool member = false;
  std::string procName;  // member: the procedure it belongs to
  vbext_ProcKind procKind = vbext_pk_Proc;
  int32_t afterLine = 0;  // not member: the code line it follows (0: before the first)
};

// The code of a component: lines, index and hidden attributes; the edits of CodeModule.
class CodeText {
 public:
  LineStore& Store() { return store_; }
  const LineStore& Store() const { return store_; }
  std::vector<HiddenAttribute>& Hidden() { return hidden_; }
  const std::vector<HiddenAttribute>& Hidden() const { return hidden_; }

  int32_t Count() const { return static_cast<int32_t>(store_.Count()); }
  const ProcIndex& Index() const;

  void Insert(int32_t line, std::string_view text);  // 1-based, before line
  void Delete(int32_t start, int32_t count);
  void Replace(int32_t line, std::string_view text);

  bool Changed() const { return changed_; }
  void SetChanged(bool c) { changed_ = c; }

  // Appends the code section, with the hidden attributes in their places, to out.
  void Serialize(std::string& out) const;

 private:
  void ShiftAnchors(int32_t from, int32_t delta, int32_t deletedEnd);
  bool TryShiftIndex(int32_t line, int32_t delta, const std::vector<std::string_view>& added,
                     int32_t deletedEnd);
  LineStore store_;
  std::vector<HiddenAttribute> hidden_;
  mutable ProcIndex index_;
  mutable bool indexValid_ = false;
  bool changed_ = false;
};

// Splits text for InsertLines: CR LF, lone CR and lone LF break lines; a final break adds no
// empty line; an empty text is one empty line.
std::vector<std::string_view> SplitInsertText(std::string_view text);

// ---------------------------------------------------------------------------------------------

template <class Keep>
void LineStore::Assign(std::string buffer, size_t begin, Keep&& keep) {
  buf_ = std::move(buffer);
  lines_.clear();
  live_ = 0;
  const char* base = buf_.data();
  const size_t n = buf_.size();
  lines_.reserve((n - begin) / 28 + 16);
  size_t pos = begin;
  while (pos < n) {
    const void* nl = std::memchr(base + pos, '\n', n - pos);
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
      scan::LineClass c = scan::Classify(text);
      lines_.push_back(Span{static_cast<uint32_t>(pos), static_cast<uint32_t>(lineEnd - pos),
                            c.kind, c.procKind, c.flags, eol});
      live_ += lineEnd - pos;
    }
    pos = next;
  }
}

}  // namespace vbide
