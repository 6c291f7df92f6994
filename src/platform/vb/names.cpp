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

// The words VB's statements read as their own only where they expect them, and takes as names
// elsewhere (Property Get Error(), a control named Line), in lower case and in order: the
// statements of its language that are no keywords, the words of Option, Open, Declare and On
// Error, Step, and the type Object.
constexpr std::array<std::string_view, 42> kStatementWords = {
    "access",  "alias",    "appactivate", "append",      "base",        "beep",
    "binary",  "chdir",    "chdrive",     "compare",     "database",    "deletesetting",
    "error",   "explicit", "filecopy",    "kill",        "lib",         "line",
    "load",    "local",    "mid",         "midb",        "mkdir",       "module",
    "name",    "object",   "output",      "property",    "random",      "randomize",
    "read",    "reset",    "rmdir",       "savepicture", "savesetting", "sendkeys",
    "setattr", "step",     "text",        "time",        "unload",      "width"};

template <size_t N>
constexpr bool Sorted(const std::array<std::string_view, N>& words) {
  for (size_t k = 1; k < N; ++k)
    if (!(words[k - 1] < words[k])) return false;
  return true;
}
static_assert(Sorted(kKeywords) && Sorted(kIntrinsics) && Sorted(kStatementWords),
              "the words are looked up by halving: keep them in order");

template <size_t N, size_t M>
constexpr bool Apart(const std::array<std::string_view, N>& a,
                     const std::array<std::string_view, M>& b) {
  for (std::string_view x : a)
    for (std::string_view y : b)
      if (x == y) return false;
  return true;
}
static_assert(Apart(kStatementWords, kKeywords) && Apart(kStatementWords, kIntrinsics) &&
                  Apart(kKeywords, kIntrinsics),
              "a word stands in one table");

// The longest word of the tables (DeleteSetting, ParamArray ...).
constexpr size_t kLongest = 13;
template <size_t N>
constexpr bool FitLongest(const std::array<std::string_view, N>& words) {
  for (std::string_view w : words)
    if (w.size() > kLongest) return false;
  return true;
}
static_assert(FitLongest(kKeywords) && FitLongest(kIntrinsics) && FitLongest(kStatementWords));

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

bool IsLanguageWord(std::string_view word) {
  return IsReservedWord(word) || InTable(kStatementWords, word);
}

bool IsEventProcedureOf(std::string_view procedureName, std::string_view objectName) {
  const size_t underscore = procedureName.rfind('_');
  return underscore == objectName.size() &&
         SameText(procedureName.substr(0, underscore), objectName);
}

}  // namespace vb
