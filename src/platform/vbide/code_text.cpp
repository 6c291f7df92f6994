#include "platform/vbide/code_text.h"

#include <algorithm>
#include <cstdlib>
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

// Whether the line's first word can start a header: a modifier, Sub, Function or Property.
bool MayStartHeader(std::string_view s) {
  size_t p = 0;
  SkipSpace(s, p);
  if (p == s.size()) return false;
  const char c = static_cast<char>(s[p] | 0x20);
  return c == 'p' || c == 'f' || c == 's' || c == 'g';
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
    if (s[e - 1] == '_' && e >= 2 && IsSpace(s[e - 2])) flags = kContinued;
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

size_t LineStore::Insert(size_t at, std::string_view text) {
  // One list for every insertion: its memory stays warm from one module to the next.
  struct Found {
    size_t start, len;
    scan::LineClass cls;
  };
  thread_local std::vector<Found> list;
  std::vector<Found>& found = list;  // one look-up of the thread's list, not one per line
  found.clear();
  found.reserve(text.size() / 32 + 1);
  size_t bytes = 0;
  auto add = [&](size_t start, size_t end, bool colon) {
    const std::string_view l(text.data() + start, end - start);
    const scan::LineClass cls = scan::ClassifyFast(l, colon);
    // Field by field: a whole record built on the stack and copied stalls on every line.
    Found& f = found.emplace_back();
    f.start = start;
    f.len = l.size();
    f.cls = cls;
    bytes += l.size();
  };
  // CR LF, lone CR and lone LF break lines; a final break adds no empty line; an empty text is
  // one empty line.
  const char* p = text.data();
  const size_t n = text.size();
  size_t start = 0;
  size_t k = 0;
  bool colon = false;
  while (k < n) {
#if defined(__SSE2__)
    // Sixteen bytes at a time to the next CR or LF, noting colons on the way: inserted text is
    // whole procedures, and a line without a colon classifies faster.
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), co = _mm_set1_epi8(':');
    while (n - k >= 16) {
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
      const unsigned mask = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(w, cr), _mm_cmpeq_epi8(w, lf))));
      const unsigned cm = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, co)));
      if (mask) {
        colon = colon || (cm & ((mask & (0u - mask)) - 1)) != 0;
        k += static_cast<size_t>(__builtin_ctz(mask));
        break;
      }
      colon = colon || cm != 0;
      k += 16;
    }
    if (k >= n) break;
#endif
    const char ch = p[k];
    if (ch == '\r' || ch == '\n') {
      add(start, k, colon);
      colon = false;
      if (ch == '\r' && k + 1 < n && p[k + 1] == '\n') ++k;
      start = k + 1;
    } else if (ch == ':') {
      colon = true;
    }
    ++k;
  }
  if (start < n || found.empty()) add(start, n, colon);
  // The lines go in without their breaks: the store then takes no more memory than the lines
  // hold (a rewritten module's text fits where its file's text was).
  Reserve(bytes);
  Chunk& c = chunks_[tail_];
  const uint32_t chunkBits = static_cast<uint32_t>(tail_) << kOffsetBits;
  const size_t added = found.size();
  MoveGap(at);
  WidenGap(added);
  Span* span = lines_.data() + at;
  gapAt_ += added;
  gapLen_ -= added;
  // The buffer has the room (Reserve): it grows once, and each line is copied into place.
  size_t off = c.text.size();
  c.text.resize(off + bytes);
  char* to = c.text.data() + off;
  for (const Found& f : found) {
    std::memcpy(to, p + f.start, f.len);
    to += f.len;
    *span++ = MakeSpan(chunkBits | static_cast<uint32_t>(off), f.len, f.cls, kCrLf);
    off += f.len;
  }
  c.lines += added;
  c.live += bytes;
  live_ += bytes;
  stored_ += bytes;
  if (found.capacity() > 65536) std::vector<Found>().swap(found);  // a huge paste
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
  unsigned touched = 0;
  for (size_t k = 0; k < chunks_.size(); ++k) {
    if (!lines[k]) continue;
    chunks_[k].lines -= lines[k];
    chunks_[k].live -= bytes[k];
    live_ -= bytes[k];
    touched |= 1u << k;
  }
  gapLen_ += n;
  // A buffer that no line uses any more goes back to the heap now, while its memory is warm;
  // the buffer edits append to keeps its room.
  for (size_t k = 0; k < chunks_.size(); ++k) {
    Chunk& c = chunks_[k];
    if (!(touched & (1u << k)) || c.lines != 0) continue;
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
    if ((touched & (1u << k)) && k != tail_ && c.lines != 0 && c.text.size() >= 16384 &&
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
// true; the place it stopped at, or -1. Eight places a step: a module of thousands of
// procedures is looked through in a few microseconds.
template <class Each>
int ForEachNamed(const std::vector<uint32_t>& named, uint32_t number, Each&& each) {
  const uint32_t* p = named.data();
  const size_t n = named.size();
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    unsigned hit = 0;
    for (unsigned b = 0; b < 8; ++b)
      hit |= static_cast<unsigned>(p[k + b] == number) << b;
    while (hit) {
      const size_t at = k + static_cast<size_t>(__builtin_ctz(hit));
      hit &= hit - 1;
      if (each(static_cast<int>(at))) return static_cast<int>(at);
    }
  }
  for (; k < n; ++k)
    if (p[k] == number && each(static_cast<int>(k))) return static_cast<int>(k);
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

ProcIndex BuildIndex(const LineStore& store, size_t begin, size_t n) {
  ProcIndex idx;
  // A whole module's procedures are counted first, so that their list grows once; a few lines
  // (a procedure written back) need no second pass for that.
  if (n - begin > 1024) {
    size_t headers = 0;
    for (size_t k = begin; k < n; ++k)
      headers += store.Class(k).kind == scan::kHeader;
    idx.procs.reserve(headers);
  }
  int32_t declEnd = 0;
  int32_t boundary = 0;
  int open = -1;
  bool anyProc = false;
  std::string_view block;  // the word of the Type or Enum block the scan is in
  std::string joined;
  size_t i = begin;
  while (i < n) {
    // Inside a procedure only headers, End lines and continued or colon lines matter.
    if (open >= 0 && (i = store.NextMarked(i, n)) == n) break;
    scan::LineClass c = store.Class(i);
    size_t j = i;
    bool hasEnd = (c.flags & scan::kHasEnd) != 0;
    // A comment continued with " _" takes the next lines into it: an End in them ends nothing.
    // The lines are looked at for a comment only when a later one has an End.
    bool inComment = false;
    size_t looked = i;  // the lines before it were looked at
    while (j + 1 < n && (store.Class(j).flags & scan::kContinued)) {
      ++j;
      if (hasEnd || !(store.Class(j).flags & scan::kHasEnd)) continue;
      for (; looked < j && !inComment; ++looked)
        inComment = HoldsComment(store.Line(looked));
      if (!inComment) hasEnd = true;
    }
    const int32_t first = static_cast<int32_t>(i - begin) + 1;
    const int32_t last = static_cast<int32_t>(j - begin) + 1;
    uint8_t kind = c.kind;
    std::string name;
    vbext_ProcKind procKind = static_cast<vbext_ProcKind>(c.procKind);
    if (!block.empty()) {
      // A member of a Type or an Enum declares nothing, even one named like a keyword
      // (sUB As Long, Function As Long).
      if (EndsBlock(store.Line(i), block)) block = {};
      kind = scan::kStatement;
      hasEnd = false;
    } else if (open < 0 && kind == scan::kStatement) {
      block = BlockOpenedBy(store.Line(i));
      if (!block.empty()) hasEnd = false;
    }
    if (kind == scan::kHeader) {
      if (c.nameAt) {  // where Classify found the name: no second look at the keywords
        name.assign(scan::HeaderNameAt(store.Line(i), c.nameAt));
      } else {
        scan::ParseHeader(store.Line(i), name, procKind);
      }
    } else if (kind == scan::kStatement && block.empty() && j > i &&
               MayStartHeader(store.Line(i))) {
      // A header whose keywords or name are split over continued lines.
      joined.clear();
      for (size_t k = i; k <= j; ++k) {
        std::string_view l = store.Line(k);
        if (k < j) {
          size_t e = l.size();
          while (e > 0 && IsSpace(l[e - 1]))
            --e;
          if (e > 0) --e;  // the "_"
          l = l.substr(0, e);
        }
        joined.append(l);
      }
      if (scan::ParseHeader(joined, name, procKind)) kind = scan::kHeader;
    }
    auto close = [&](int32_t endLine) {
      idx.procs[open].end = endLine;
      boundary = endLine;
      open = -1;
    };
    switch (kind) {
      case scan::kBlank:
      case scan::kComment:
        break;
      case scan::kHeader: {
        if (open >= 0 && OtherBranchOf(store, begin, i, idx.procs[open], name, procKind)) {
          if (hasEnd) close(last);
          break;
        }
        if (open >= 0) close(first - 1);
        ProcIndex::Proc p;
        p.name = std::move(name);
        p.kind = procKind;
        p.start = (anyProc ? boundary : declEnd) + 1;
        p.body = first;
        p.headerLast = last;
        p.end = last;
        p.count = 0;
        anyProc = true;
        idx.procs.push_back(std::move(p));
        open = static_cast<int>(idx.procs.size()) - 1;
        if (hasEnd) close(last);
        break;
      }
      case scan::kEnd:
        if (open >= 0) {
          close(last);
        } else if (!anyProc) {
          declEnd = last;
        }
        break;
      default:
        if (!anyProc) {
          declEnd = last;
        } else if (open >= 0 && hasEnd) {
          close(last);
        }
        break;
    }
    i = j + 1;
  }
  const int32_t total = static_cast<int32_t>(n - begin);
  if (open >= 0) idx.procs[open].end = total;
  for (auto& p : idx.procs)
    p.count = p.end - p.start + 1;
  if (!idx.procs.empty()) idx.procs.back().count = total - idx.procs.back().start + 1;
  idx.declLines = declEnd;
  return idx;
}

// ---------------------------------------------------------------------------------------------

bool ContainsWord(std::string_view line, std::string_view word) {
  if (word.empty() || word.size() > line.size()) return false;
  for (size_t k = 0; k + word.size() <= line.size(); ++k) {
    if (k > 0 && IsIdentChar(line[k - 1])) continue;
    size_t e = k + word.size();
    if (e < line.size() && IsIdentChar(line[e])) continue;
    if (vb::SameText(line.substr(k, word.size()), word)) return true;
  }
  return false;
}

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
  for (auto& h : hidden_) {
    if (delta > 0) {
      if (h.afterLine >= from) h.afterLine += delta;
    } else if (h.afterLine >= from) {
      h.afterLine = h.afterLine <= deletedEnd ? from - 1 : h.afterLine + delta;
    }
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

void CodeText::Insert(int32_t line, std::string_view text) {
  if (line > Count()) line = Count() + 1;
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
  bool kept = TryShiftIndex(start, -count, last) || TrySpliceDelete(start, last);
  store_.Erase(static_cast<size_t>(start) - 1, static_cast<size_t>(count));
  if (!kept) indexValid_ = false;
  ShiftAnchors(start, -count, last);
  changed_ = true;
  ++revision_;
}

void CodeText::Replace(int32_t line, std::string_view text) {
  std::string copy(text);
  Delete(line, 1);
  Insert(line, copy);
}

// Member attributes come in groups, one per header they were read after. Each group goes to a
// procedure of its name and kind: the one whose header is nearest the group's line, among those
// no nearer group took. A group whose procedure is gone is dropped with it.
void CodeText::PlaceMemberAttributes(
    const ProcIndex& idx, std::vector<std::vector<const HiddenAttribute*>>& byProc) const {
  struct Group {
    std::vector<const HiddenAttribute*> lines;
    std::vector<int> candidates;
  };
  std::vector<Group> groups;
  const HiddenAttribute* last = nullptr;
  for (const auto& h : hidden_) {
    if (!h.member) continue;
    if (!last || last->afterLine != h.afterLine || last->procKind != h.procKind ||
        last->procName != h.procName)
      groups.push_back({{}, idx.FindAll(h.procName, h.procKind)});
    groups.back().lines.push_back(&h);
    last = &h;
  }
  // (distance, group, procedure), nearest first; file order breaks ties.
  std::vector<std::tuple<int64_t, size_t, int>> pairs;
  for (size_t g = 0; g < groups.size(); ++g) {
    const int32_t at = groups[g].lines.front()->afterLine;
    for (int p : groups[g].candidates)
      pairs.emplace_back(std::abs(int64_t{idx.procs[static_cast<size_t>(p)].headerLast} - at), g,
                         p);
  }
  std::sort(pairs.begin(), pairs.end());
  std::vector<bool> placed(groups.size(), false);
  std::vector<bool> taken(idx.procs.size(), false);
  for (const auto& [distance, g, p] : pairs) {
    if (placed[g] || taken[static_cast<size_t>(p)]) continue;
    placed[g] = true;
    taken[static_cast<size_t>(p)] = true;
    auto& into = byProc[static_cast<size_t>(p)];
    into.insert(into.end(), groups[g].lines.begin(), groups[g].lines.end());
  }
}

void CodeText::Serialize(std::string& out) const {
  const size_t n = store_.Count();
  out.reserve(out.size() + store_.Bytes() + 2 * n + 64);

  // Member attributes go after the last line of their procedure's header.
  std::vector<std::vector<const HiddenAttribute*>> byProc;
  std::vector<const HiddenAttribute*> positional;
  bool anyMember = false;
  for (const auto& h : hidden_) {
    if (h.member) {
      anyMember = true;
    } else {
      positional.push_back(&h);
    }
  }
  const ProcIndex* idx = nullptr;
  if (anyMember) {
    idx = &Index();
    byProc.resize(idx->procs.size());
    PlaceMemberAttributes(*idx, byProc);
  }
  // An attribute of a declared variable follows its declaration; when edits moved it away, it
  // goes after the declaration of that name, and with the declaration gone it goes too.
  std::vector<std::pair<int32_t, const HiddenAttribute*>> placed;
  for (const HiddenAttribute* h : positional) {
    int32_t at = h->afterLine;
    if (!h->varName.empty()) {
      const int32_t count = static_cast<int32_t>(n);
      if (at < 1 || at > count ||
          !ContainsWord(store_.Line(static_cast<size_t>(at) - 1), h->varName)) {
        at = -1;
        const int32_t decl = Index().declLines;
        for (int32_t l = 1; l <= decl && at < 0; ++l)
          if (ContainsWord(store_.Line(static_cast<size_t>(l) - 1), h->varName)) at = l;
        if (at < 0) continue;
      }
    }
    placed.emplace_back(at, h);
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t pos = 0;
  size_t proc = 0;
  auto emitPositional = [&](int32_t after) {
    while (pos < placed.size() && placed[pos].first <= after)
      out.append(placed[pos++].second->raw);
  };
  emitPositional(0);
  for (size_t i = 0; i < n; ++i) {
    const int32_t line = static_cast<int32_t>(i) + 1;
    store_.AppendTo(out, i);
    const std::vector<const HiddenAttribute*>* members = nullptr;
    if (idx) {
      while (proc < idx->procs.size() && idx->procs[proc].headerLast < line)
        ++proc;
      if (proc < idx->procs.size() && idx->procs[proc].headerLast == line && !byProc[proc].empty())
        members = &byProc[proc];
    }
    // A last line without a line break gets one when hidden lines follow it.
    if (store_.LineEol(i) == LineStore::kNone && (members || pos < placed.size()))
      out.append("\r\n");
    if (members)
      for (const HiddenAttribute* h : *members)
        out.append(h->raw);
    emitPositional(line);
  }
  emitPositional(INT32_MAX);
}

}  // namespace vbide
