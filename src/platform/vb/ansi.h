#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

// Text inside the add-in is ANSI: one byte per character in the current code page, as the IDE
// holds it. These convert at the edge (Qt widgets, UTF-8 files of our own).

// ANSI bytes to UTF-8. Bytes the code page leaves undefined come out as the code point of the
// same number (0x81 -> U+0081), as Windows does, so that every byte survives a round trip.
std::string AnsiToUtf8(const std::string& ansi);

// UTF-8 to ANSI bytes. Characters the code page cannot hold, and malformed UTF-8, become '?'.
std::string Utf8ToAnsi(std::string_view utf8);

// Text in another encoding, by its iconv name (a locale's character set, for one), to ANSI
// bytes; nothing when the text is no well-formed text of that encoding (*wellFormed, when given,
// says which) or holds a character the code page has not. For text a person types, which must
// not change on its way in.
std::optional<std::string> EncodedToAnsi(std::string_view text, const std::string& encoding,
                                         bool* wellFormed = nullptr);

// Decodes one UTF-8 character at s[i]; advances i. Returns false (advancing one byte) on a
// malformed, overlong or surrogate sequence.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t& cp);

// UTF-8 to another encoding, by its iconv name; characters it has not become '?'.
std::string Utf8ToEncoded(std::string_view utf8, const std::string& encoding);

// The code page, by its iconv name. "WINDOWS-1252" until set. An unknown name raises error 5
// and leaves the code page as it was.
void SetCodePage(const std::string& iconvName);
std::string CodePage();

// UCase and LCase of ANSI text: the letters of the code page change case (é and É in
// Windows-1252), everything else stays. In a multi-byte code page only A-Z and a-z change.
std::string AnsiUCase(const std::string& ansi);
std::string AnsiLCase(const std::string& ansi);
// One byte; the same rules.
char AnsiUpper(char c);
char AnsiLower(char c);

// The case rules of the code page in use when it is made, held for a run of work that folds many
// characters (the keys of a large collection, the names of a module): no lock per character. It
// keeps its rules when the code page is changed meanwhile.
class AnsiCaseRules {
 public:
  AnsiCaseRules();
  // The rules of the code page in use now.
  static AnsiCaseRules InUse();
  char Upper(char c) const { return upper_[static_cast<unsigned char>(c)]; }
  char Lower(char c) const { return lower_[static_cast<unsigned char>(c)]; }
  // out = the text in upper case.
  void UpperInto(std::string_view text, std::string& out) const;

 private:
  std::shared_ptr<const void> state_;
  const char* upper_;
  const char* lower_;
};

}  // namespace vb
