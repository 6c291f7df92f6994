#include "platform/vb/names.h"

#include <algorithm>
#include <array>

#include "platform/vb/ansi.h"
#include "platform/vb/text_search.h"

namespace vb {

namespace {

// The language's keywords: its statements, operators, literals and types, in lower case and in
// order.
constexpr std::array<std::string_view, 107> kKeywords = {
    "and",     "as",         "boolean",    "byref",      "byte",     "byval",   "call",
    "case",    "close",      "const",      "currency",   "date",     "decimal", "declare",
    "defbool", "defbyte",    "defcur",     "defdate",    "defdbl",   "defdec",  "defint",
    "deflng",  "defobj",     "defsng",     "defstr",     "defvar",   "dim",     "do",
    "double",  "each",       "else",       "elseif",     "empty",    "end",     "endif",
    "enum",    "eqv",        "erase",      "event",      "exit",     "false",   "for",
    "friend",  "function",   "get",        "global",     "gosub",    "goto",    "if",
    "imp",     "implements", "in",         "input",      "integer",  "is",      "let",
    "like",    "lock",       "long",       "loop",       "lset",     "me",      "mod",
    "new",     "next",       "not",        "nothing",    "null",     "on",      "open",
    "option",  "optional",   "or",         "paramarray", "preserve", "print",   "private",
    "public",  "put",        "raiseevent", "redim",      "rem",      "resume",  "return",
    "rset",    "seek",       "select",     "set",        "single",   "static",  "stop",
    "string",  "sub",        "then",       "to",         "true",     "type",    "typeof",
    "unlock",  "until",      "variant",    "wend",       "while",    "with",    "withevents",
    "write",   "xor"};

// The other words the compiler reads itself (Len, CStr, Debug, Me's methods ...) or keeps from
// names, in lower case and in order.
constexpr std::array<std::string_view, 34> kIntrinsics = {
    "abs",   "addressof", "any",      "array",  "attribute", "cbool", "cbyte",  "ccur", "cdate",
    "cdbl",  "cdec",      "cdecl",    "cint",   "circle",    "clng",  "csng",   "cstr", "cvar",
    "cverr", "debug",     "doevents", "fix",    "inputb",    "int",   "lbound", "len",  "lenb",
    "pset",  "scale",     "sgn",      "shared", "spc",       "tab",   "ubound"};

template <size_t N>
constexpr bool Sorted(const std::array<std::string_view, N>& words) {
  for (size_t k = 1; k < N; ++k)
    if (!(words[k - 1] < words[k])) return false;
  return true;
}
static_assert(Sorted(kKeywords) && Sorted(kIntrinsics),
              "the words are looked up by halving: keep them in order");

// The longest word of either table (ParamArray, WithEvents ...).
constexpr size_t kLongest = 10;
template <size_t N>
constexpr bool FitLongest(const std::array<std::string_view, N>& words) {
  for (std::string_view w : words)
    if (w.size() > kLongest) return false;
  return true;
}
static_assert(FitLongest(kKeywords) && FitLongest(kIntrinsics));

// Whether the word, letter case ignored, is in the table. Every word of the tables is ASCII.
template <size_t N>
bool InTable(const std::array<std::string_view, N>& words, std::string_view word) {
  if (word.empty() || word.size() > kLongest) return false;
  char folded[kLongest];
  for (size_t k = 0; k < word.size(); ++k)
    folded[k] = FoldAscii(word[k]);
  return std::binary_search(words.begin(), words.end(), std::string_view(folded, word.size()));
}

bool IsLetter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c < 0x80) return false;
  const char b = static_cast<char>(c);
  return AnsiUpper(b) != AnsiLower(b) || c == 0xDF;
}

}  // namespace

bool IsIdentifier(std::string_view text) {
  return !text.empty() && FirstNonIdentifierChar(text) == std::string_view::npos;
}

size_t FirstNonIdentifierChar(std::string_view text) {
  for (size_t k = 0; k < text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (!IsLetter(c) && (k == 0 || !((c >= '0' && c <= '9') || c == '_'))) return k;
  }
  return std::string_view::npos;
}

bool IsKeyword(std::string_view word) {
  return InTable(kKeywords, word);
}

bool IsReservedWord(std::string_view word) {
  return IsKeyword(word) || InTable(kIntrinsics, word);
}

}  // namespace vb
