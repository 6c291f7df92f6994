#include "platform/vbide/code_text.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "platform/vb/ansi.h"
#include "platform/vb/text_search.h"

namespace vbide {

namespace {

inline bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

inline bool IsIdentChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u >= 0x80;
}

// The word at pos, compared with a lower-case keyword; true (and pos past it) when it matches
// as a whole word.
inline bool MatchWord(std::string_view s, size_t& pos, std::string_view lowerWord) {
  size_t n = lowerWord.size();
  if (pos + n > s.size()) return false;
  for (size_t k = 0; k < n; ++k)  // keywords are letters: | 0x20 folds their case
    if (static_cast<char>(s[pos + k] | 0x20) != lowerWord[k]) return false;
  if (pos + n < s.size() && IsIdentChar(s[pos + n])) return false;
  pos += n;
  return true;
}

inline void SkipSpace(std::string_view s, size_t& pos) {
  while (pos < s.size() && IsSpace(s[pos]))
    ++pos;
}

// "End Sub", "End Function" or "End Property" at pos.
bool MatchEndProc(std::string_view s, size_t pos) {
  if (!MatchWord(s, pos, "end")) return false;
  size_t before = pos;
  SkipSpace(s, pos);
  if (pos == before) return false;
  return MatchWord(s, pos, "sub") || MatchWord(s, pos, "function") || MatchWord(s, pos, "property");
}

// The modifiers and the procedure keyword of a header at pos; pos ends before the name.
bool MatchHeaderKeywords(std::string_view s, size_t& pos, vbext_ProcKind& kind) {
  for (int modifiers = 0; modifiers < 3; ++modifiers) {
    size_t p = pos;
    if (MatchWord(s, p, "public") || MatchWord(s, p, "private") || MatchWord(s, p, "friend") ||
        MatchWord(s, p, "static") || MatchWord(s, p, "global")) {
      size_t before = p;
      SkipSpace(s, p);
      if (p == before) return false;
      pos = p;
      continue;
    }
    break;
  }
  size_t p = pos;
  if (MatchWord(s, p, "sub") || MatchWord(s, p, "function")) {
    kind = vbext_pk_Proc;
  } else if (MatchWord(s, p, "property")) {
    size_t before = p;
    SkipSpace(s, p);
    if (p == before) return false;
    if (MatchWord(s, p, "get")) {
      kind = vbext_pk_Get;
    } else if (MatchWord(s, p, "let")) {
      kind = vbext_pk_Let;
    } else if (MatchWord(s, p, "set")) {
      kind = vbext_pk_Set;
    } else {
      return false;
    }
  } else {
    return false;
  }
  size_t before = p;
  SkipSpace(s, p);
  if (p == before) return false;
  pos = p;
  return true;
}

// The procedure name at pos; "" when there is none (or only the continuation mark).
std::string_view HeaderName(std::string_view s, size_t pos) {
  if (pos >= s.size()) return {};
  if (s[pos] == '[') {
    size_t close = s.find(']', pos + 1);
    if (close == std::string_view::npos) return {};
    return s.substr(pos + 1, close - pos - 1);
  }
  size_t e = pos;
  while (e < s.size() && IsIdentChar(s[e]))
    ++e;
  std::string_view name = s.substr(pos, e - pos);
  if (name == "_") {
    size_t rest = e;
    SkipSpace(s, rest);
    if (rest == s.size()) return {};
  }
  return name;
}

// A later statement of the line (after ":", outside strings and comments) is End Sub & co.
// Most colons end labels or sit in strings: each is first checked for a following End.
bool HasEndAfterColon(std::string_view s, size_t pos) {
  const char* b = s.data();
  size_t from = pos;
  for (;;) {
    const void* hit = std::memchr(b + from, ':', s.size() - from);
    if (!hit) return false;
    size_t colon = static_cast<size_t>(static_cast<const char*>(hit) - b);
    size_t p = colon + 1;
    SkipSpace(s, p);
    if (MatchEndProc(s, p)) {
      // Only a colon outside strings and before any comment separates statements; a comment
      // starts with ' or with a Rem statement after an earlier colon.
      bool inString = false;
      bool comment = false;
      for (size_t k = pos; k < colon && !comment; ++k) {
        if (b[k] == '"') inString = !inString;
        if (inString) continue;
        if (b[k] == '\'') comment = true;
        if (b[k] == ':') {
          size_t r = k + 1;
          SkipSpace(s, r);
          comment = MatchWord(s, r, "rem");
        }
      }
      if (comment) return false;
      if (!inString) return true;
    }
    from = colon + 1;
  }
}

// Whether a line holds a comment: an apostrophe outside strings, or a Rem statement at its start
// or after a colon.
bool HoldsComment(std::string_view s) {
  size_t p = 0;
  SkipSpace(s, p);
  if (MatchWord(s, p, "rem")) return true;
  bool inString = false;
  for (size_t k = 0; k < s.size(); ++k) {
    if (s[k] == '"') inString = !inString;
    if (inString) continue;
    if (s[k] == '\'') return true;
    if (s[k] == ':') {
      size_t r = k + 1;
      SkipSpace(s, r);
      if (MatchWord(s, r, "rem")) return true;
    }
  }
  return false;
}

// The word of a Type or Enum block that the line opens ("type" or "enum"), or "".
std::string_view BlockOpenedBy(std::string_view s) {
  size_t p = 0;
  SkipSpace(s, p);
  size_t q = p;
  if (MatchWord(s, q, "public") || MatchWord(s, q, "private")) {
    const size_t before = q;
    SkipSpace(s, q);
    if (q == before) return {};
    p = q;
  }
  for (std::string_view word : {std::string_view("type"), std::string_view("enum")}) {
    size_t r = p;
    if (!MatchWord(s, r, word)) continue;
    const size_t before = r;
    SkipSpace(s, r);
    if (r > before && r < s.size() && (IsIdentChar(s[r]) || s[r] == '[')) return word;
  }
  return {};
}

// End Type or End Enum, as `word` says.
bool EndsBlock(std::string_view s, std::string_view word) {
  size_t p = 0;
  SkipSpace(s, p);
  if (!MatchWord(s, p, "end")) return false;
  const size_t before = p;
  SkipSpace(s, p);
  return p > before && MatchWord(s, p, word);
}

// The first letter of a line after its indentation, in lower case ('\0' for none).
char FirstLetter(std::string_view s) {
  size_t p = 0;
  SkipSpace(s, p);
  return p < s.size() ? static_cast<char>(s[p] | 0x20) : '\0';
}

// End Sub, End Function or End Property, after the indentation.
bool EndsProcedure(std::string_view s) {
  size_t p = 0;
  SkipSpace(s, p);
  return MatchEndProc(s, p);
}

// Whether the line's first word can start a header: a modifier, Sub, Function or Property.
bool MayStartHeader(std::string_view s) {
  const char c = FirstLetter(s);
  return c == 'p' || c == 'f' || c == 's' || c == 'g';
}

// Lines [first, last] of a store joined into out, each continuation mark dropped.
void JoinStatement(const LineStore& store, size_t first, size_t last, std::string& out) {
  out.clear();
  for (size_t k = first; k <= last; ++k) {
    std::string_view l = store.Line(k);
    if (k < last) {
      size_t e = l.size();
      while (e > 0 && IsSpace(l[e - 1]))
        --e;
      if (e > 0) --e;  // the "_"
      l = l.substr(0, e);
    }
    out.append(l);
  }
}

// The first line of the statement that ends at line `last`.
size_t StatementFirst(const LineStore& store, size_t last) {
  size_t first = last;
  while (first > 0 && (store.Class(first - 1).flags & scan::kContinued))
    --first;
  return first;
}

// The key that tells one declaration from another: its name in any case, and a procedure's kind
// (-1 for a variable).
std::string DeclarationKey(std::string_view name, int kind) {
  return std::to_string(kind) + ":" + vb::AnsiLCase(std::string(name));
}

// The last line of the statement that starts at line `first`.
size_t StatementLast(const LineStore& store, size_t first) {
  size_t last = first;
  while (last + 1 < store.Count() && (store.Class(last).flags & scan::kContinued))
    ++last;
  return last;
}

// Whether the statement of lines [first, last] is a procedure header; its name and kind.
bool HeaderStatement(const LineStore& store, size_t first, size_t last, std::string& name,
                     vbext_ProcKind& kind, std::string& joined) {
  const std::string_view line = store.Line(first);
  const scan::LineClass c = store.Class(first);
  if (c.kind == scan::kHeader) {
    kind = static_cast<vbext_ProcKind>(c.procKind);
    if (c.nameAt) {
      name.assign(scan::HeaderNameAt(line, c.nameAt));
      return !name.empty();
    }
    return scan::ParseHeader(line, name, kind);
  }
  if (last == first || !MayStartHeader(line)) return false;
  JoinStatement(store, first, last, joined);
  return scan::ParseHeader(joined, name, kind);
}

// Calls each(name) for every name a declaration declares: the variables of Dim, Private,
// Public, Global and Static (WithEvents ones too), constants, an event, a Declare'd procedure.
// A statement of any other kind declares none.
template <class Each>
void ForEachDeclared(std::string_view s, Each&& each) {
  size_t p = 0;
  SkipSpace(s, p);
  auto word = [&](std::string_view w) {
    size_t q = p;
    if (!MatchWord(s, q, w)) return false;
    p = q;
    SkipSpace(s, p);
    return true;
  };
  bool declares = word("public") || word("private") || word("global") || word("dim") ||
                  word("static") || word("friend");
  if (word("event")) return each(HeaderName(s, p));
  if (word("declare")) {
    word("ptrsafe");
    if (word("sub") || word("function")) each(HeaderName(s, p));
    return;
  }
  declares = word("const") || declares;
  if (!declares || word("sub") || word("function") || word("property") || word("type") ||
      word("enum"))
    return;
  for (;;) {
    word("withevents");
    const std::string_view name = HeaderName(s, p);
    if (name.empty()) return;
    each(name);
    // On to the next name: past a comma outside parentheses and strings; a comment or the
    // next statement ends the list.
    int depth = 0;
    bool inString = false;
    for (; p < s.size(); ++p) {
      const char c = s[p];
      if (inString) {
        inString = c != '"';
        continue;
      }
      if (c == '"') {
        inString = true;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')') {
        --depth;
      } else if (c == '\'' || c == ':') {
        return;
      } else if (c == ',' && depth <= 0) {
        break;
      }
    }
    if (p >= s.size()) return;
    ++p;
    SkipSpace(s, p);
  }
}

// Whether a declaration declares the name (letter case ignored).
bool Declares(std::string_view statement, std::string_view name) {
  bool found = false;
  ForEachDeclared(statement, [&](std::string_view n) { found = found || vb::SameText(n, name); });
  return found;
}

// The name an attribute line is about: "mItems" of "Attribute mItems.VB_VarHelpID = -1"; "" for
// an attribute of the module itself.
std::string_view AttributeTarget(std::string_view line) {
  constexpr std::string_view kWord = "Attribute ";
  if (line.substr(0, kWord.size()) != kWord) return {};
  std::string_view rest = line.substr(kWord.size());
  const size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return {};
  rest = rest.substr(0, dot);
  size_t b = 0;
  SkipSpace(rest, b);
  size_t e = rest.size();
  while (e > b && IsSpace(rest[e - 1]))
    --e;
  return rest.substr(b, e - b);
}

}  // namespace

namespace scan {

LineClass Classify(std::string_view line, bool mayHaveColon) {
  const size_t i = SkipIndent(line.data(), line.size());
  if (i == line.size()) return LineClass{kBlank, 0, 0};
  return ClassifyAfterIndent(line, i, mayHaveColon);
}

LineClass ClassifyAfterIndent(std::string_view line, size_t i, bool mayHaveColon) {
  // Runs once for every line of every module a project loads: locals only, cheap tests first.
  const char* s = line.data();
  const size_t n = line.size();

  uint8_t flags = 0;
  const char lastChar = s[n - 1];
  if (lastChar == '_' || IsSpace(lastChar)) {
    size_t e = n;
    while (e > i && IsSpace(s[e - 1]))
      --e;
    // "_" alone at the margin goes on too: on a continued line it follows the join's blank.
    if (s[e - 1] == '_' && (e == 1 || IsSpace(s[e - 2]))) flags = kContinued;
  }

  const char ch = s[i];
  switch (ch) {
    case '\'':
      return LineClass{kComment, 0, flags};
    case '#':
      return LineClass{kDirective, 0, flags};
    case 'R':
    case 'r': {
      size_t p = i;
      if (MatchWord(line, p, "rem")) return LineClass{kComment, 0, flags};
      break;
    }
    case 'E':
    case 'e':
      if (MatchEndProc(line, i)) return LineClass{kEnd, 0, flags};
      break;
    case 'P':
    case 'p':
    case 'F':
    case 'f':
    case 'S':
    case 's':
    case 'G':
    case 'g': {
      size_t p = i;
      vbext_ProcKind kind;
      if (MatchHeaderKeywords(line, p, kind) && !HeaderName(line, p).empty()) {
        if (mayHaveColon && HasEndAfterColon(line, p)) flags |= kHasEnd;
        return LineClass{kHeader, static_cast<uint8_t>(kind), flags,
                         static_cast<uint8_t>(p < 128 ? p : 0)};
      }
      break;
    }
    default:
      if (ch >= '0' && ch <= '9') {  // a line number in front of End Sub
        size_t p = i;
        while (p < n && s[p] >= '0' && s[p] <= '9')
          ++p;
        SkipSpace(line, p);
        if (MatchEndProc(line, p)) return LineClass{kEnd, 0, flags};
      }
      break;
  }
  if (mayHaveColon && HasEndAfterColon(line, i)) flags |= kHasEnd;
  return LineClass{kStatement, 0, flags};
}

std::string_view HeaderNameAt(std::string_view line, size_t pos) {
  return HeaderName(line, pos);
}

bool ParseHeader(std::string_view text, std::string& name, vbext_ProcKind& kind) {
  size_t p = 0;
  SkipSpace(text, p);
  if (!MatchHeaderKeywords(text, p, kind)) return false;
  std::string_view n = HeaderName(text, p);
  if (n.empty()) return false;
  name.assign(n);
  return true;
}

}  // namespace scan

// ---------------------------------------------------------------------------------------------

namespace {

// Calls f(start, end) for each line of text: its bytes [start, end) without the break. A line
// ends at LF, a CR before it belonging to the break, as a file's lines do when it is read: a lone
// CR is a character of its line, so that text read from the module and written back holds the
// same lines. A final break adds no empty line; an empty text is one empty line.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
  size_t start = 0;
  for (size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', start)) {
    f(start, lf > start && text[lf - 1] == '\r' ? lf - 1 : lf);
    start = lf + 1;
  }
  if (start < text.size() || start == 0) f(start, text.size());
}

}  // namespace

size_t LineStore::Insert(size_t at, std::string_view text) {
  // Two walks over the text: the first counts the lines and their bytes, so that the buffer and
  // the spans make room once; the second copies and classifies each line into place.
  size_t added = 0;
  size_t bytes = 0;
  ForEachLine(text, [&](size_t start, size_t end) {
    ++added;
    bytes += end - start;
  });
  // The lines go in without their breaks: the store then takes no more memory than the lines
  // hold (a rewritten module's text fits where its file's text was).
  Reserve(bytes);
  Chunk& c = chunks_[tail_];
  const uint32_t chunkBits = static_cast<uint32_t>(tail_) << kOffsetBits;
  MoveGap(at);
  WidenGap(added);
  Span* span = lines_.data() + at;
  gapAt_ += added;
  gapLen_ -= added;
  // The buffer has the room (Reserve): it does not grow while the lines go in.
  ForEachLine(text, [&](size_t start, size_t end) {
    const std::string_view line = text.substr(start, end - start);
    const size_t off = c.text.size();
    c.text.append(line);
    *span++ = MakeSpan(chunkBits | static_cast<uint32_t>(off), line.size(),
                       scan::ClassifyFast(line, line.find(':') != std::string_view::npos), kCrLf);
  });
  c.lines += added;
  c.live += bytes;
  live_ += bytes;
  stored_ += bytes;
  return added;
}

void LineStore::Erase(size_t at, size_t n) {
  // Counted per buffer in locals first: a rewrite deletes thousands of lines at once.
  // The lines go into the gap: with the gap before them, they are the spans right after it.
  MoveGap(at);
  const size_t first = gapAt_ + gapLen_;
  size_t lines[kChunks] = {}, bytes[kChunks] = {};
  for (size_t k = first; k < first + n; ++k) {
    const Span& s = lines_[k];
    const size_t chunk = s.off >> kOffsetBits;
    ++lines[chunk];
    if (s.len == kLong) {
      bytes[chunk] += longLengths_.at(s.off);
      longLengths_.erase(s.off);
    } else {
      bytes[chunk] += s.len;
    }
  }
  for (size_t k = 0; k < chunks_.size(); ++k) {
    chunks_[k].lines -= lines[k];
    chunks_[k].live -= bytes[k];
    live_ -= bytes[k];
  }
  gapLen_ += n;
  // A buffer that no line uses any more goes back to the heap now, while its memory is warm;
  // the buffer edits append to keeps its room.
  for (size_t k = 0; k < chunks_.size(); ++k) {
    Chunk& c = chunks_[k];
    if (lines[k] == 0 || c.lines != 0) continue;
    stored_ -= c.text.size();
    if (k == tail_)
      c.text.clear();
    else
      std::string().swap(c.text);
  }
  // A big buffer with a few lines left (a file's declarations once its procedures were
  // rewritten) gives them to the buffer edits append to, and goes back to the heap.
  for (size_t k = 0; k < chunks_.size(); ++k) {
    const Chunk& c = chunks_[k];
    if (lines[k] != 0 && k != tail_ && c.lines != 0 && c.text.size() >= 16384 &&
        c.live * 8 < c.text.size() && Evacuate(k))
      return;  // compacted: every buffer is new
  }
}

bool LineStore::Evacuate(size_t k) {
  const size_t moved = chunks_[k].live;
  if (Reserve(moved)) return true;
  Chunk& from = chunks_[k];
  Chunk& to = chunks_[tail_];
  const uint32_t toBits = static_cast<uint32_t>(tail_) << kOffsetBits;
  ForEachSpan([&](Span& s) {
    if ((s.off >> kOffsetBits) != k) return;
    const size_t len = Length(s);
    const uint32_t off = toBits | static_cast<uint32_t>(to.text.size());
    to.text.append(from.text, s.off & kOffsetMask, len);
    if (s.len == kLong) {
      longLengths_.erase(s.off);
      longLengths_[off] = len;
    }
    s.off = off;
  });
  to.lines += from.lines;
  to.live += moved;
  stored_ = stored_ + moved - from.text.size();
  from = Chunk{};
  return false;
}

bool LineStore::Reserve(size_t bytes) {
  if (chunks_.empty()) chunks_.emplace_back();
  Chunk& tail = chunks_[tail_];
  if (tail.text.size() + bytes <= tail.text.capacity() && tail.text.size() + bytes <= kOffsetMask)
    return false;
  // Mostly dead text, or no buffer left: one buffer with the live lines.
  if (stored_ > 65536 && stored_ > 3 * live_) return Compact(bytes), true;
  // Room for the new lines and a share of the module's size, so that a module rewritten
  // piece by piece takes a new buffer only now and then.
  const size_t room = std::max({bytes, live_ / 4, size_t{4096}});
  for (size_t k = 0; k < chunks_.size(); ++k) {
    if (chunks_[k].lines != 0) continue;
    Chunk& c = chunks_[k];
    stored_ -= c.text.size();
    c.text.clear();
    c.live = 0;
    c.text.reserve(room);
    tail_ = k;
    return false;
  }
  if (chunks_.size() == kChunks) return Compact(bytes), true;
  chunks_.emplace_back();
  chunks_.back().text.reserve(room);
  tail_ = chunks_.size() - 1;
  return false;
}

void LineStore::Compact(size_t extra) {
  const size_t needed = live_ + extra;
  if (needed > kOffsetMask) vb::Raise(vb::err::kOutOfMemory, "VBIDE");
  Chunk fresh;
  fresh.text.reserve(std::min<size_t>(needed + std::max<size_t>(needed / 2, 4096), kOffsetMask));
  std::unordered_map<uint32_t, size_t> longLengths;
  ForEachSpan([&](Span& s) {
    const size_t len = Length(s);
    const uint32_t off = static_cast<uint32_t>(fresh.text.size());
    fresh.text.append(chunks_[s.off >> kOffsetBits].text, s.off & kOffsetMask, len);
    if (s.len == kLong) longLengths[off] = len;
    s.off = off;
  });
  fresh.lines = Count();
  fresh.live = live_;
  chunks_.clear();
  chunks_.push_back(std::move(fresh));
  tail_ = 0;
  stored_ = live_;
  longLengths_.swap(longLengths);
}

std::string LineStore::Join(size_t start, size_t count) const {
  std::string out;
  if (count == 0) return out;
  // The spans of the lines, walked in place: those before the gap, then those past it.
  const size_t end = start + count;
  const size_t split = std::clamp(gapAt_, start, end);
  const Span* const stretches[2][2] = {
      {lines_.data() + start, lines_.data() + split},
      {lines_.data() + split + gapLen_, lines_.data() + end + gapLen_}};
  size_t total = 2 * (count - 1);
  for (const auto& [from, to] : stretches)
    for (const Span* s = from; s < to; ++s)
      total += Length(*s);
  // Sized once and filled in place: a procedure's lines are read before each rewrite.
  out.resize(total);
  char* to = out.data();
  // Lines that follow each other in a buffer with CR LF between them (a file as loaded) go out in
  // one copy.
  const char* run = nullptr;
  size_t runLen = 0;
  uint32_t runChunk = 0;
  for (const auto& [from, last] : stretches) {
    for (const Span* s = from; s < last; ++s) {
      const uint32_t chunk = s->off >> kOffsetBits;
      const char* line = chunks_[chunk].text.data() + (s->off & kOffsetMask);
      const size_t len = Length(*s);
      if (run) {
        if (chunk == runChunk && line == run + runLen + 2 && line[-2] == '\r' && line[-1] == '\n') {
          runLen += 2 + len;
          continue;
        }
        std::memcpy(to, run, runLen);
        to += runLen;
        *to++ = '\r';
        *to++ = '\n';
      }
      run = line;
      runLen = len;
      runChunk = chunk;
    }
  }
  std::memcpy(to, run, runLen);
  return out;
}

size_t LineStore::NextMarked(size_t from, size_t to) const {
  // On the spans themselves, around the gap: most lines of a procedure are looked past.
  auto marked = [](const Span& s) {
    const unsigned kind = s.kind & 7;
    return kind == scan::kHeader || kind == scan::kEnd || (s.bits & 0x0C) != 0;
  };
  size_t k = from;
  for (const size_t stop = std::min(to, gapAt_); k < stop; ++k)
    if (marked(lines_[k])) return k;
  for (k = std::max(k, gapAt_); k < to; ++k)
    if (marked(lines_[k + gapLen_])) return k;
  return to;
}

void LineStore::MoveGap(size_t at) {
  if (at < gapAt_) {
    Span* d = lines_.data();
    std::memmove(d + at + gapLen_, d + at, (gapAt_ - at) * sizeof(Span));
  } else if (at > gapAt_) {
    Span* d = lines_.data();
    std::memmove(d + gapAt_, d + gapAt_ + gapLen_, (at - gapAt_) * sizeof(Span));
  }
  gapAt_ = at;
}

void LineStore::WidenGap(size_t room) {
  if (gapLen_ >= room) return;
  // Room for the lines and some more, so that the next edits nearby find the gap wide enough.
  const size_t more = room - gapLen_ + std::max<size_t>(64, Count() / 16);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(gapAt_ + gapLen_), more, Span{});
  gapLen_ += more;
}

void LineStore::AppendTo(std::string& out, size_t i) const {
  out.append(Line(i));
  switch (LineEol(i)) {
    case kCrLf:
      out.append("\r\n");
      break;
    case kLf:
      out.push_back('\n');
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------

namespace {

// ASCII letters fold here; the code page's own letters through its table.
inline char FoldedChar(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c | 0x20);
  if (static_cast<unsigned char>(c) >= 0x80) return vb::AnsiLower(c);
  return c;
}

std::string LowerName(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = FoldedChar(c);
  return out;
}

}  // namespace

uint32_t ProcIndex::NameNumber(std::string_view name, bool add) const {
  // The name last looked up, as it was spelt, has its number (an engine looks a procedure up,
  // then writes it back, and the new header's name is looked up again).
  if (lastNumber_ != kNoName && name == lastName_) return lastNumber_;
  // Names are short: folded on the stack.
  char small[64];
  std::string large;
  std::string_view lower;
  if (name.size() <= sizeof small) {
    for (size_t k = 0; k < name.size(); ++k)
      small[k] = FoldedChar(name[k]);
    lower = std::string_view(small, name.size());
  } else {
    large = LowerName(name);
    lower = large;
  }
  auto it = numbers_.find(lower);
  if (it == numbers_.end()) {
    if (!add) return kNoName;
    it = numbers_.emplace(std::string(lower), static_cast<uint32_t>(numbers_.size())).first;
  }
  lastName_.assign(name);
  lastNumber_ = it->second;
  return lastNumber_;
}

void ProcIndex::Map() const {
  if (mapped_) return;
  numbers_.clear();
  lastNumber_ = kNoName;
  counts_.clear();
  named_.assign(procs.size(), kNoName);
  for (size_t k = 0; k < Size(); ++k) {
    const size_t slot = Slot(k);
    named_[slot] = NameNumber(procs[slot].name, true);
    Count(slot, 1);
  }
  mapped_ = true;
  foundNumber_ = kNoName;
}

void ProcIndex::Count(size_t slot, int by) const {
  const size_t key = size_t{named_[slot]} * 4 + (static_cast<unsigned>(procs[slot].kind) & 3u);
  if (key >= counts_.size()) counts_.resize(key + 1 + counts_.size() / 2, 0);
  counts_[key] = static_cast<uint32_t>(static_cast<int64_t>(counts_[key]) + by);
}

void ProcIndex::MoveGap(size_t at) {
  // The procedures that cross the gap take up or drop the lag of those past it.
  if (at < gapAt_) {
    for (size_t k = gapAt_; k-- > at;) {
      const size_t to = k + gapLen_;
      if (to != k) {
        procs[to] = std::move(procs[k]);
        if (mapped_) named_[to] = std::exchange(named_[k], kNoName);
      }
      Proc& p = procs[to];
      p.start -= shift_;
      p.body -= shift_;
      p.headerLast -= shift_;
      p.end -= shift_;
    }
  } else if (at > gapAt_) {
    for (size_t k = gapAt_; k < at; ++k) {
      const size_t from = k + gapLen_;
      if (from != k) {
        procs[k] = std::move(procs[from]);
        if (mapped_) named_[k] = std::exchange(named_[from], kNoName);
      }
      Proc& p = procs[k];
      p.start += shift_;
      p.body += shift_;
      p.headerLast += shift_;
      p.end += shift_;
    }
  }
  gapAt_ = at;
}

void ProcIndex::WidenGap(size_t room) {
  if (gapLen_ >= room) return;
  // Room for some more, so that the next edits find the gap wide enough.
  const size_t more = room - gapLen_ + std::max<size_t>(16, Size() / 16);
  const auto at = static_cast<std::ptrdiff_t>(gapAt_ + gapLen_);
  procs.insert(procs.begin() + at, more, Proc{});
  if (mapped_) named_.insert(named_.begin() + at, more, kNoName);
  gapLen_ += more;
}

void ProcIndex::InsertAtGap(std::vector<Proc>&& added) {
  WidenGap(added.size());
  for (Proc& p : added) {
    const size_t slot = gapAt_++;
    procs[slot] = std::move(p);
    --gapLen_;
    if (mapped_) {
      named_[slot] = NameNumber(procs[slot].name, true);
      Count(slot, 1);
    }
  }
  foundNumber_ = kNoName;
}

void ProcIndex::EraseAt(size_t at) {
  MoveGap(at);
  const size_t slot = gapAt_ + gapLen_;
  if (mapped_) {
    Count(slot, -1);
    named_[slot] = kNoName;
  }
  procs[slot] = Proc{};
  ++gapLen_;
  foundNumber_ = kNoName;
}

void ProcIndex::Settle() {
  MoveGap(Size());
  procs.resize(gapAt_);
  if (mapped_) named_.resize(gapAt_);
  gapLen_ = 0;
  shift_ = 0;
}

namespace {

// The places in `named` that hold `number`, in order, each given to `each` until it answers
// true; the place it stopped at, or -1.
template <class Each>
int ForEachNamed(const std::vector<uint32_t>& named, uint32_t number, Each&& each) {
  for (size_t k = 0; k < named.size(); ++k)
    if (named[k] == number && each(static_cast<int>(k))) return static_cast<int>(k);
  return -1;
}

}  // namespace

int ProcIndex::NearGap(uint32_t number, vbext_ProcKind kind) const {
  size_t below = gapAt_, above = gapAt_ + gapLen_;
  const size_t n = procs.size();
  while (below > 0 || above < n) {
    if (below > 0) {
      --below;
      if (named_[below] == number && procs[below].kind == kind) return static_cast<int>(below);
    }
    if (above < n) {
      if (named_[above] == number && procs[above].kind == kind)
        return static_cast<int>(above - gapLen_);
      ++above;
    }
  }
  return -1;
}

int ProcIndex::Find(std::string_view name, vbext_ProcKind kind) const {
  Map();
  const uint32_t number = NameNumber(name, false);
  if (number == kNoName) return -1;
  if (number == foundNumber_ && kind == foundKind_) return found_;
  const size_t key = size_t{number} * 4 + (static_cast<unsigned>(kind) & 3u);
  const uint32_t count = key < counts_.size() ? counts_[key] : 0;
  if (count == 0) {
    found_ = -1;
  } else if (count == 1) {
    found_ = NearGap(number, kind);
  } else {  // the first in module order
    found_ = ForEachNamed(named_, number,
                          [&](int k) { return procs[static_cast<size_t>(k)].kind == kind; });
    if (found_ >= static_cast<int>(gapAt_)) found_ -= static_cast<int>(gapLen_);
  }
  foundNumber_ = number;
  foundKind_ = kind;
  return found_;
}

std::vector<int> ProcIndex::FindAll(std::string_view name, vbext_ProcKind kind) const {
  std::vector<int> out;
  if (Find(name, kind) < 0) return out;  // also numbers the names
  ForEachNamed(named_, NameNumber(name, false), [&](int k) {
    if (procs[static_cast<size_t>(k)].kind == kind)
      out.push_back(k >= static_cast<int>(gapAt_) ? k - static_cast<int>(gapLen_) : k);
    return false;
  });
  return out;
}

int ProcIndex::AtLine(int32_t line) const {
  const size_t n = Size();
  if (line <= declLines || n == 0) return -1;
  // The last procedure that starts at or before the line.
  size_t lo = 0, hi = n;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (LinesOf(mid).start <= line)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == 0) return -1;
  const Lines at = LinesOf(lo - 1);
  if (line >= at.start + at.count) return -1;
  return static_cast<int>(lo - 1);
}

ProcIndex BuildIndex(const LineStore& store) {
  return BuildIndex(store, 0, store.Count());
}

namespace {

// A declaration of the procedure still open, in another branch of an #If: the same name and
// kind, with a directive between the two. It is one procedure, which ends at its one End line.
bool OtherBranchOf(const LineStore& store, size_t begin, size_t header, const ProcIndex::Proc& open,
                   std::string_view name, vbext_ProcKind kind) {
  if (kind != open.kind || !vb::SameText(name, open.name)) return false;
  for (size_t k = begin + static_cast<size_t>(open.headerLast); k < header; ++k)
    if (store.Class(k).kind == scan::kDirective) return true;
  return false;
}

}  // namespace

namespace {

// One statement of the scan: lines [first, last] of the store, the last ones continuing it.
struct Statement {
  size_t first = 0;
  size_t last = 0;
  uint8_t kind = scan::kBlank;
  vbext_ProcKind procKind = vbext_pk_Proc;
  bool hasEnd = false;  // a later part of it is End Sub & co., outside a comment
  std::string name;     // a header's procedure name
};

// The scan of lines [begin, end) of a store into a procedure index, one statement at a time.
class IndexBuilder {
 public:
  IndexBuilder(const LineStore& store, size_t begin, size_t end)
      : store_(store), begin_(begin), end_(end) {}

  ProcIndex Run() {
    ReserveProcedures();
    size_t i = begin_;
    while (i < end_) {
      // Inside a procedure only headers, End lines and continued or colon lines matter.
      if (open_ >= 0 && (i = store_.NextMarked(i, end_)) == end_) break;
      Statement st = StatementAt(i);
      TakeBlock(st);
      NameHeader(st);
      Apply(st);
      i = st.last + 1;
    }
    return Finish();
  }

 private:
  // A whole module's procedures are counted first, so that their list grows once; a few lines
  // (a procedure written back) need no second pass for that.
  void ReserveProcedures() {
    if (end_ - begin_ <= 1024) return;
    size_t headers = 0;
    for (size_t k = begin_; k < end_; ++k)
      headers += store_.Class(k).kind == scan::kHeader;
    idx_.procs.reserve(headers);
  }

  // The statement that starts at line i, with the lines that continue it.
  Statement StatementAt(size_t i) const {
    const scan::LineClass c = store_.Class(i);
    Statement st;
    st.first = i;
    st.kind = c.kind;
    st.procKind = static_cast<vbext_ProcKind>(c.procKind);
    st.hasEnd = (c.flags & scan::kHasEnd) != 0;
    // A comment continued with " _" takes the next lines into it: an End in them ends nothing.
    // The lines are looked at for a comment only when a later one has an End.
    bool inComment = false;
    size_t looked = i;  // the lines before it were looked at
    size_t j = i;
    while (j + 1 < end_ && (store_.Class(j).flags & scan::kContinued)) {
      ++j;
      if (st.hasEnd || !(store_.Class(j).flags & scan::kHasEnd)) continue;
      for (; looked < j && !inComment; ++looked)
        inComment = HoldsComment(store_.Line(looked));
      if (!inComment) st.hasEnd = true;
    }
    st.last = j;
    return st;
  }

  // A member of a Type or an Enum declares nothing, even one named like a keyword
  // (sUB As Long, Function As Long). The words that open and close a block, and End Sub & co.,
  // may be split over continued lines (End _ / Enum): the statement is read whole.
  void TakeBlock(Statement& st) {
    if (!block_.empty()) {
      if (EndsBlock(Text(st), block_)) block_ = {};
      st.kind = scan::kStatement;
      st.hasEnd = false;
      return;
    }
    if (st.kind != scan::kStatement) return;
    if (st.last > st.first && FirstLetter(store_.Line(st.first)) == 'e' &&
        EndsProcedure(Joined(st))) {
      st.kind = scan::kEnd;
    } else if (open_ < 0) {
      block_ = BlockOpenedBy(Text(st));
      if (!block_.empty()) st.hasEnd = false;
    }
  }

  // The statement's text: its one line, or its lines joined.
  std::string_view Text(const Statement& st) {
    return st.last == st.first ? store_.Line(st.first) : std::string_view(Joined(st));
  }

  // The name of a header; a header whose keywords or name are split over continued lines is
  // found here too.
  void NameHeader(Statement& st) {
    const std::string_view line = store_.Line(st.first);
    if (st.kind == scan::kHeader) {
      const uint8_t nameAt = store_.Class(st.first).nameAt;
      if (nameAt) {  // where Classify found the name: no second look at the keywords
        st.name.assign(scan::HeaderNameAt(line, nameAt));
      } else {
        scan::ParseHeader(line, st.name, st.procKind);
      }
    } else if (st.kind == scan::kStatement && block_.empty() && st.last > st.first &&
               MayStartHeader(line)) {
      if (scan::ParseHeader(Joined(st), st.name, st.procKind)) st.kind = scan::kHeader;
    }
  }

  // The statement's lines joined, each continuation mark dropped.
  const std::string& Joined(const Statement& st) {
    JoinStatement(store_, st.first, st.last, joined_);
    return joined_;
  }

  void Apply(Statement& st) {
    const int32_t first = static_cast<int32_t>(st.first - begin_) + 1;
    const int32_t last = static_cast<int32_t>(st.last - begin_) + 1;
    switch (st.kind) {
      case scan::kBlank:
      case scan::kComment:
        break;
      case scan::kHeader:
        OpenProcedure(st, first, last);
        break;
      case scan::kEnd:
        if (open_ >= 0) {
          Close(last);
        } else if (!anyProc_) {
          declEnd_ = last;
        }
        break;
      default:
        if (!anyProc_) {
          declEnd_ = last;
        } else if (open_ >= 0 && st.hasEnd) {
          Close(last);
        }
        break;
    }
  }

  void OpenProcedure(Statement& st, int32_t first, int32_t last) {
    if (open_ >= 0 &&
        OtherBranchOf(store_, begin_, st.first, idx_.procs[open_], st.name, st.procKind)) {
      if (st.hasEnd) Close(last);
      return;
    }
    if (open_ >= 0) Close(first - 1);
    ProcIndex::Proc p;
    p.name = std::move(st.name);
    p.kind = st.procKind;
    p.start = (anyProc_ ? boundary_ : declEnd_) + 1;
    p.body = first;
    p.headerLast = last;
    p.end = last;
    p.count = 0;
    anyProc_ = true;
    idx_.procs.push_back(std::move(p));
    open_ = static_cast<int>(idx_.procs.size()) - 1;
    if (st.hasEnd) Close(last);
  }

  void Close(int32_t endLine) {
    idx_.procs[open_].end = endLine;
    boundary_ = endLine;
    open_ = -1;
  }

  // The counts: each procedure to its End line, the last one to the end.
  ProcIndex Finish() {
    const int32_t total = static_cast<int32_t>(end_ - begin_);
    if (open_ >= 0) idx_.procs[open_].end = total;
    for (auto& p : idx_.procs)
      p.count = p.end - p.start + 1;
    if (!idx_.procs.empty()) idx_.procs.back().count = total - idx_.procs.back().start + 1;
    idx_.declLines = declEnd_;
    return std::move(idx_);
  }

  const LineStore& store_;
  const size_t begin_;
  const size_t end_;
  ProcIndex idx_;
  int32_t declEnd_ = 0;
  int32_t boundary_ = 0;  // the last line of the procedure closed last
  int open_ = -1;         // the procedure still open, or -1
  bool anyProc_ = false;
  std::string_view block_;  // the word of the Type or Enum block the scan is in
  std::string joined_;
};

}  // namespace

ProcIndex BuildIndex(const LineStore& store, size_t begin, size_t n) {
  return IndexBuilder(store, begin, n).Run();
}

// ---------------------------------------------------------------------------------------------

const ProcIndex& CodeText::Live() const {
  if (!indexValid_) {
    index_ = BuildIndex(store_);
    indexValid_ = true;
  }
  return index_;
}

const ProcIndex& CodeText::Index() const {
  Live();
  index_.Settle();
  return index_;
}

void CodeText::ShiftAnchors(int32_t from, int32_t delta, int32_t deletedEnd) {
  // Lines put back where the last edit deleted them (a module's text written back whole, a line
  // replaced) give the attributes that followed a deleted line their places among them.
  // Lines deleted right after the lines inserted just above them (a procedure written anew
  // ahead of its old text) give theirs too, so two copies of one member keep their own.
  const bool putBack = delta > 0 && deletedRevision_ == revision_ && from == deletedFrom_;
  const bool replaced =
      delta < 0 && insertedRevision_ == revision_ && from == insertedFrom_ + insertedCount_;
  for (auto& h : hidden_) {
    if (delta > 0) {
      if (h.afterLine >= from) h.afterLine += delta;
      if (putBack && h.deletedAt > 0 && h.deletedAt <= delta) h.afterLine = from - 1 + h.deletedAt;
      h.deletedAt = 0;
    } else if (h.afterLine >= from && h.afterLine <= deletedEnd) {
      h.deletedAt = h.afterLine - from + 1;
      h.afterLine = from - 1;
      if (replaced && h.deletedAt <= insertedCount_) {
        h.afterLine = insertedFrom_ - 1 + h.deletedAt;
        h.deletedAt = 0;
      }
    } else {
      h.deletedAt = 0;
      if (h.afterLine >= from) h.afterLine += delta;
    }
  }
  if (delta < 0) {
    deletedRevision_ = revision_ + 1;  // the revision this edit makes
    deletedFrom_ = from;
  } else {
    insertedRevision_ = revision_ + 1;
    insertedFrom_ = from;
    insertedCount_ = delta;
  }
}

namespace {

// Every procedure from index `from` on moves by delta lines (an index with no gap).
void MoveProcs(ProcIndex& idx, size_t from, int32_t delta) {
  for (size_t k = from; k < idx.procs.size(); ++k) {
    ProcIndex::Proc& q = idx.procs[k];
    q.start += delta;
    q.body += delta;
    q.headerLast += delta;
    q.end += delta;
  }
}

// Whether a procedure whose range ends at line `end` ends with an End line of its own (one that
// continues no line above).
bool Closed(const LineStore& store, int32_t end) {
  const size_t last = static_cast<size_t>(end) - 1;
  if (last > 0 && (store.Class(last - 1).flags & scan::kContinued)) return false;
  const scan::LineClass c = store.Class(last);
  return c.kind == scan::kEnd || (c.flags & scan::kHasEnd);
}

// The procedure whose declaration begins at the line, or -1.
int ProcWithHeaderAt(const ProcIndex& idx, int32_t line) {
  size_t lo = 0, hi = idx.Size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (idx.LinesOf(mid).body < line)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == idx.Size() || idx.LinesOf(lo).body != line) return -1;
  return static_cast<int>(lo);
}

}  // namespace

// Edits inside one procedure's body that bring no header, End or continued line keep every
// range; the procedures below only move. So do blank and comment lines put in or taken out of
// the lines that lead into a header (a scheme marker above it): the header moves with them.
// That keeps big edits from rescanning the module.
bool CodeText::TryShiftIndex(int32_t line, int32_t delta, int32_t deletedEnd) {
  if (!indexValid_) return false;
  ProcIndex& idx = index_;
  const int p = idx.AtLine(line);
  if (p < 0) return false;
  const auto k = static_cast<size_t>(p);
  const ProcIndex::Lines proc = idx.LinesOf(k);
  const bool leading = line <= proc.body && (delta > 0 || deletedEnd < proc.body);
  // Below a procedure left open, the lines that lead into a header run on in that procedure.
  if (leading && k > 0 && !Closed(store_, idx.LinesOf(k - 1).end)) return false;
  if (!leading && (line <= proc.headerLast || line > proc.end)) return false;
  if (delta < 0 && deletedEnd >= proc.end) return false;
  // The line before must end its statement, or the new lines would continue it.
  if (line > 1 && (store_.Class(static_cast<size_t>(line) - 2).flags & scan::kContinued))
    return false;
  // Leading lines stay out of the declarations only as blank or comment lines.
  auto plain = [leading](scan::LineClass c) {
    if (c.flags != 0) return false;
    // A directive may join or part the declarations of two #If branches (OtherBranchOf).
    return leading ? c.kind == scan::kBlank || c.kind == scan::kComment
                   : c.kind != scan::kHeader && c.kind != scan::kEnd && c.kind != scan::kDirective;
  };
  // New lines are looked at once the store holds them, lines to delete while it still does.
  const int32_t last = delta > 0 ? line + delta - 1 : deletedEnd;
  for (int32_t l = line; l <= last; ++l)
    if (!plain(store_.Class(static_cast<size_t>(l) - 1))) return false;
  // The procedure before the gap, the ones below it past the gap, moved by the lag.
  idx.MoveGap(k + 1);
  ProcIndex::Proc& q = idx.procs[k];
  if (leading) {
    q.body += delta;
    q.headerLast += delta;
  }
  q.end += delta;
  idx.shift_ += delta;
  RecountIndex(delta > 0 ? Count() : Count() + delta, k, k);
  return true;
}

// Whole procedures put in at a procedure's header line (as an engine that rewrites procedures
// does: the new text first, the old one deleted after it), once the store holds them: the new
// procedures are indexed on their own and spliced in; the procedures below only move. The new
// lines must hold complete procedures (each closed by its End line), with nothing but blank and
// comment lines after the last one, and start no statement that the line above continues.
bool CodeText::TrySpliceInsert(int32_t line, int32_t n) {
  if (!indexValid_ || n <= 0) return false;
  ProcIndex& idx = index_;
  const int found = ProcWithHeaderAt(idx, line);
  if (found < 0) return false;
  const size_t p = static_cast<size_t>(found);
  // Below a procedure left open, the new block's leading lines would run on in it.
  if (p > 0 && !Closed(store_, idx.LinesOf(p - 1).end)) return false;
  const size_t begin = static_cast<size_t>(line) - 1;
  const size_t end = begin + static_cast<size_t>(n);
  if (line > 1 && (store_.Class(begin - 1).flags & scan::kContinued)) return false;
  // A last line that runs on would join the line below it.
  if (store_.Class(end - 1).flags & scan::kContinued) return false;
  ProcIndex mini = BuildIndex(store_, begin, end);
  if (mini.procs.empty() || mini.declLines != 0) return false;
  for (const ProcIndex::Proc& q : mini.procs) {
    const scan::LineClass last = store_.Class(begin + static_cast<size_t>(q.end) - 1);
    if (last.kind != scan::kEnd && !(last.flags & scan::kHasEnd)) return false;  // not closed
  }
  for (size_t k = begin + static_cast<size_t>(mini.procs.back().end); k < end; ++k) {
    const scan::LineClass c = store_.Class(k);
    if (c.flags || (c.kind != scan::kBlank && c.kind != scan::kComment)) return false;
  }
  const int32_t leading = idx.LinesOf(p).start;
  MoveProcs(mini, 0, line - 1);
  mini.procs.front().start = leading;
  // Procedure p and the ones below move down past the gap; the block's trailing lines lead
  // into p.
  idx.MoveGap(p);
  idx.shift_ += n;
  idx.procs[idx.Slot(p)].start = mini.procs.back().end + 1 - idx.shift_;
  const size_t added = mini.procs.size();
  idx.InsertAtGap(std::move(mini.procs));
  RecountIndex(Count(), p, p + added);
  return true;
}

// One whole procedure deleted, from its header line to its End line (the last one: to the
// module's end). The procedure after it takes over the lines that led into the deleted one.
bool CodeText::TrySpliceDelete(int32_t start, int32_t last) {
  if (!indexValid_) return false;
  ProcIndex& idx = index_;
  const int found = ProcWithHeaderAt(idx, start);
  if (found < 0) return false;
  const size_t q = static_cast<size_t>(found);
  // The first procedure stays with the full rebuild: what stood between it and the next one
  // could become declarations.
  if (q == 0) return false;
  const bool lastProc = q + 1 == idx.Size();
  const ProcIndex::Lines proc = idx.LinesOf(q);
  // Both it and the procedure above must end with their End lines: an open one above would run
  // on into what follows.
  if (!Closed(store_, proc.end) || !Closed(store_, idx.LinesOf(q - 1).end)) return false;
  if (last != (lastProc ? Count() : proc.end)) return false;
  if (store_.Class(static_cast<size_t>(start) - 2).flags & scan::kContinued) return false;
  const int32_t count = last - start + 1;
  idx.EraseAt(q);
  idx.shift_ -= count;
  if (q < idx.Size()) idx.procs[idx.Slot(q)].start = proc.start - idx.shift_;
  RecountIndex(Count() - count, q - 1, q);  // q - 1 may have become the last
  return true;
}

// The line counts of the procedures [first, last] from their ranges, and the last procedure's
// to the module's end. The others only moved, each with its count.
void CodeText::RecountIndex(int32_t total, size_t first, size_t last) {
  ProcIndex& idx = index_;
  const size_t n = idx.Size();
  for (size_t k = first; k <= last && k < n; ++k) {
    const ProcIndex::Lines l = idx.LinesOf(k);
    idx.procs[idx.Slot(k)].count = l.end - l.start + 1;
  }
  if (n > 0) idx.procs[idx.Slot(n - 1)].count = total - idx.LinesOf(n - 1).start + 1;
}

int32_t CodeText::PaddingLine() const {
  int32_t padding = Count() + 1;
  for (int32_t i = Count(); i >= 1; --i) {
    const std::string_view l = store_.Line(static_cast<size_t>(i) - 1);
    if (!vb::NulPaddingOrBlank(l)) break;
    if (l.find('\0') != std::string_view::npos) padding = i;
  }
  return padding;
}

void CodeText::Insert(int32_t line, std::string_view text) {
  line = std::min(line, PaddingLine());
  if (line == Count() + 1 && Count() > 0) store_.EnsureBreak(static_cast<size_t>(Count()) - 1);
  const bool within = line <= Count();
  const auto n = static_cast<int32_t>(store_.Insert(static_cast<size_t>(line) - 1, text));
  const bool kept = within && (TryShiftIndex(line, n, 0) || TrySpliceInsert(line, n));
  if (!kept) indexValid_ = false;
  ShiftAnchors(line, n, 0);
  changed_ = true;
  ++revision_;
}

void CodeText::Delete(int32_t start, int32_t count) {
  if (count <= 0) return;
  const int32_t last = start + count - 1;
  const std::vector<std::pair<size_t, int32_t>> members = MembersRewritten(start, last);
  bool kept = TryShiftIndex(start, -count, last) || TrySpliceDelete(start, last);
  store_.Erase(static_cast<size_t>(start) - 1, static_cast<size_t>(count));
  if (!kept) indexValid_ = false;
  ShiftAnchors(start, -count, last);
  for (const auto& [k, line] : members) {
    hidden_[k].afterLine = line;
    hidden_[k].deletedAt = 0;
  }
  changed_ = true;
  ++revision_;
}

std::unordered_map<std::string, std::vector<int32_t>> CodeText::HeadersIn(size_t from,
                                                                          size_t to) const {
  std::unordered_map<std::string, std::vector<int32_t>> headers;
  std::string joined, name;
  for (size_t i = store_.NextMarked(from, to); i < to; i = store_.NextMarked(i, to)) {
    const size_t last = StatementLast(store_, i);
    vbext_ProcKind kind;
    if (HeaderStatement(store_, i, last, name, kind, joined))
      headers[DeclarationKey(name, kind)].push_back(static_cast<int32_t>(last) + 1);
    i = last + 1;
  }
  return headers;
}

// Nearness alone cannot tell two copies of one member apart once their lines are written anew
// with other line counts (a whole module formatted): their order can.
std::vector<std::pair<size_t, int32_t>> CodeText::MembersRewritten(int32_t start,
                                                                   int32_t last) const {
  std::vector<std::pair<size_t, int32_t>> moved;
  if (insertedRevision_ != revision_ || start != insertedFrom_ + insertedCount_) return moved;
  const auto inRange = [&](const HiddenAttribute& h) {
    return h.member && h.afterLine >= start && h.afterLine <= last;
  };
  if (std::none_of(hidden_.begin(), hidden_.end(), inRange)) return moved;
  const auto before = HeadersIn(static_cast<size_t>(start) - 1, static_cast<size_t>(last));
  const auto after =
      HeadersIn(static_cast<size_t>(insertedFrom_) - 1, static_cast<size_t>(start) - 1);
  for (size_t k = 0; k < hidden_.size(); ++k) {
    const HiddenAttribute& h = hidden_[k];
    if (!inRange(h)) continue;
    const std::string key = DeclarationKey(h.procName, h.procKind);
    const auto old = before.find(key);
    const auto fresh = after.find(key);
    if (old == before.end() || fresh == after.end()) continue;
    const auto nth =
        static_cast<size_t>(std::upper_bound(old->second.begin(), old->second.end(), h.afterLine) -
                            old->second.begin());
    if (nth > 0 && nth <= fresh->second.size()) moved.emplace_back(k, fresh->second[nth - 1]);
  }
  return moved;
}

void CodeText::Replace(int32_t line, std::string_view text) {
  std::string copy(text);
  Delete(line, 1);
  Insert(line, copy);
}

void CodeText::AnchorHidden() {
  std::string joined;
  for (HiddenAttribute& h : hidden_) {
    h.member = false;
    h.varName.clear();
    // The attribute follows the statement that ends at the line before it; a line that goes on
    // into the attribute's place ends none.
    const auto k = static_cast<size_t>(h.afterLine);
    if (k == 0 || k > store_.Count() || (store_.Class(k - 1).flags & scan::kContinued)) continue;
    const size_t first = StatementFirst(store_, k - 1);
    if (HeaderStatement(store_, first, k - 1, h.procName, h.procKind, joined)) {
      h.member = true;
      continue;
    }
    const std::string_view line = std::string_view(h.raw).substr(0, h.raw.find_first_of("\r\n"));
    const std::string_view target = AttributeTarget(line);
    if (target.empty()) continue;
    JoinStatement(store_, first, k - 1, joined);
    if (Declares(joined, target) && h.afterLine <= Live().declLines) h.varName.assign(target);
  }
}

// A member attribute goes after the header of a procedure of its name and kind, a variable's
// after a declaration of the declarations section that declares its name. The attributes read
// after one line about one name form a group, which goes to the declaration nearest the group's
// line among those that no nearer group of the same name took. A group whose declaration is gone
// is dropped with it. The others stay after their lines.
std::vector<int32_t> CodeText::PlaceHidden() const {
  std::vector<int32_t> at(hidden_.size());
  const size_t n = store_.Count();
  bool anyMember = false, anyVariable = false;
  for (size_t k = 0; k < hidden_.size(); ++k) {
    at[k] = hidden_[k].afterLine;
    anyMember = anyMember || hidden_[k].member;
    anyVariable = anyVariable || !hidden_[k].varName.empty();
  }
  if (!anyMember && !anyVariable) return at;

  // The declarations, by name (and a procedure's kind): the last line of each.
  std::unordered_map<std::string, std::vector<int32_t>> declarations;
  if (anyMember) declarations = HeadersIn(0, n);
  constexpr int kVariable = -1;
  std::string joined;
  if (anyVariable) {
    const auto end = static_cast<size_t>(Index().declLines);
    for (size_t i = 0; i < end && i < n;) {
      const size_t last = StatementLast(store_, i);
      JoinStatement(store_, i, last, joined);
      ForEachDeclared(joined, [&](std::string_view declared) {
        declarations[DeclarationKey(declared, kVariable)].push_back(static_cast<int32_t>(last) + 1);
      });
      i = last + 1;
    }
  }

  // The attributes read after one line about one declaration form a group.
  struct Group {
    std::vector<size_t> members;
    const std::vector<int32_t>* candidates;
    int32_t from;
  };
  std::vector<Group> groups;
  std::map<std::pair<int32_t, std::string>, size_t> groupOf;
  for (size_t k = 0; k < hidden_.size(); ++k) {
    const HiddenAttribute& h = hidden_[k];
    if (!h.member && h.varName.empty()) continue;
    std::string name =
        h.member ? DeclarationKey(h.procName, h.procKind) : DeclarationKey(h.varName, kVariable);
    const auto [it, fresh] = groupOf.try_emplace({h.afterLine, name}, groups.size());
    if (fresh) {
      const auto found = declarations.find(name);
      groups.push_back({{}, found == declarations.end() ? nullptr : &found->second, h.afterLine});
    }
    groups[it->second].members.push_back(k);
  }
  // (distance, group, line), nearest first; file order breaks ties.
  std::vector<std::tuple<int64_t, size_t, int32_t>> pairs;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (!groups[g].candidates) continue;
    for (int32_t line : *groups[g].candidates)
      pairs.emplace_back(std::abs(int64_t{line} - groups[g].from), g, line);
  }
  std::sort(pairs.begin(), pairs.end());
  std::vector<bool> placed(groups.size(), false);
  std::set<std::pair<const std::vector<int32_t>*, int32_t>> taken;
  for (const auto& [distance, g, line] : pairs) {
    if (placed[g] || !taken.emplace(groups[g].candidates, line).second) continue;
    placed[g] = true;
    for (size_t k : groups[g].members)
      at[k] = line;
  }
  for (size_t g = 0; g < groups.size(); ++g)
    if (!placed[g])
      for (size_t k : groups[g].members)
        at[k] = -1;
  return at;
}

int32_t CodeText::HiddenLinesBefore(int32_t line) const {
  int32_t above = 0;
  for (const int32_t after : PlaceHidden())
    above += after >= 0 && after < line;
  return above;
}

void CodeText::Serialize(std::string& out) const {
  const size_t n = store_.Count();
  out.reserve(out.size() + store_.Bytes() + 2 * n + 64);
  // The attributes in the order they go out: by the line they follow, then as read.
  const std::vector<int32_t> at = PlaceHidden();
  std::vector<size_t> order;
  order.reserve(hidden_.size());
  for (size_t k = 0; k < hidden_.size(); ++k)
    if (at[k] >= 0) order.push_back(k);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return at[a] < at[b]; });
  // A line without a line break (the file's last, read so) gets one when lines follow it.
  bool open = false;
  auto close = [&] {
    if (open) out.append("\r\n");
    open = false;
  };
  size_t pos = 0;
  auto emit = [&](int64_t after) {
    while (pos < order.size() && at[order[pos]] <= after) {
      close();
      const std::string& raw = hidden_[order[pos++]].raw;
      out.append(raw);
      open = !raw.ends_with('\n');
    }
  };
  emit(0);
  for (size_t i = 0; i < n; ++i) {
    close();
    store_.AppendTo(out, i);
    open = store_.LineEol(i) == LineStore::kNone;
    emit(static_cast<int64_t>(i) + 1);
  }
  emit(INT64_MAX);
}

}  // namespace vbide
