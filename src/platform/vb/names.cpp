#include "platform/vb/names.h"

#include <algorithm>
#include <array>

#include "platform/vb/ansi.h"
#include "platform/vb/text_search.h"

namespace vb {

namespace {

// The language's keywords, its operators and literals, the types, and the functions and
// statements the compiler reads itself (Len, CStr, Debug, Me ...), in lower case and in order.
constexpr std::array<std::string_view, 143> kReservedWords = {
    "abs",        "addressof", "and",        "any",        "array",      "as",      "attribute",
    "boolean",    "byref",     "byte",       "byval",      "call",       "case",    "cbool",
    "cbyte",      "ccur",      "cdate",      "cdbl",       "cdec",       "cdecl",   "cint",
    "circle",     "clng",      "close",      "const",      "csng",       "cstr",    "currency",
    "cvar",       "cverr",     "date",       "debug",      "decimal",    "declare", "defbool",
    "defbyte",    "defcur",    "defdate",    "defdbl",     "defdec",     "defint",  "deflng",
    "defobj",     "defsng",    "defstr",     "defvar",     "dim",        "do",      "doevents",
    "double",     "each",      "else",       "elseif",     "empty",      "end",     "endif",
    "enum",       "eqv",       "erase",      "event",      "exit",       "false",   "fix",
    "for",        "friend",    "function",   "get",        "global",     "gosub",   "goto",
    "if",         "imp",       "implements", "in",         "input",      "inputb",  "int",
    "integer",    "is",        "lbound",     "len",        "lenb",       "let",     "like",
    "lock",       "long",      "loop",       "lset",       "me",         "mod",     "new",
    "next",       "not",       "nothing",    "null",       "object",     "on",      "open",
    "option",     "optional",  "or",         "paramarray", "preserve",   "print",   "private",
    "property",   "pset",      "public",     "put",        "raiseevent", "redim",   "rem",
    "resume",     "return",    "rset",       "scale",      "seek",       "select",  "set",
    "sgn",        "shared",    "single",     "spc",        "static",     "stop",    "string",
    "sub",        "tab",       "then",       "to",         "true",       "type",    "typeof",
    "ubound",     "unlock",    "until",      "variant",    "wend",       "while",   "with",
    "withevents", "write",     "xor"};

constexpr bool Sorted() {
  for (size_t k = 1; k < kReservedWords.size(); ++k)
    if (!(kReservedWords[k - 1] < kReservedWords[k])) return false;
  return true;
}
static_assert(Sorted(), "the reserved words are looked up by halving: keep them in order");

// The longest reserved word (ParamArray, WithEvents ...).
constexpr size_t kLongest = 10;
constexpr bool FitLongest() {
  for (std::string_view w : kReservedWords)
    if (w.size() > kLongest) return false;
  return true;
}
static_assert(FitLongest());

bool IsLetter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c < 0x80) return false;
  const char b = static_cast<char>(c);
  return AnsiUpper(b) != AnsiLower(b) || c == 0xDF;
}

}  // namespace

bool IsIdentifier(std::string_view text) {
  if (text.empty() || !IsLetter(static_cast<unsigned char>(text[0]))) return false;
  return std::all_of(text.begin(), text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
  });
}

bool IsReservedWord(std::string_view word) {
  // Every reserved word is ASCII.
  if (word.empty() || word.size() > kLongest) return false;
  char folded[kLongest];
  for (size_t k = 0; k < word.size(); ++k)
    folded[k] = FoldAscii(word[k]);
  const std::string_view lower(folded, word.size());
  return std::binary_search(kReservedWords.begin(), kReservedWords.end(), lower);
}

}  // namespace vb
