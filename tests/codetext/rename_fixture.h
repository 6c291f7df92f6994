#pragma once

// The code update after a control rename, its rules written plainly for the tests: a model that
// reads the text the way the rules say, one rule after the other, and shares no code with the
// rewrite. The model holds for a control named by no word of the language, and reads With blocks
// only as generated forms write them (With and End With as statements of their own lines, not
// continued); the tests and the fuzz target check the rewrite against it.

#include <optional>
#include <string>
#include <vector>

namespace renametest {

// Whether the name at `at` of the text is a member of another object than the form: after "."
// or "!" (blanks, and the end of a line that " _" continues, between), of a name other than Me
// and `self`, of an expression ending in ")", or, with no object before the dot, outside any With
// block of Me or `self`.
bool MemberOfAnother(const std::string& text, size_t at, const std::string& self);
// So, With blocks aside: a member of a name other than Me and `self`, or of an expression.
bool MemberOfNamedOther(const std::string& text, size_t at, const std::string& self);

// The rename by the rules: the event procedures of `a` among `events` (in any letter case, as VB
// binds them) renamed as whole names in any letter case, each keeping its rest as written,
// the other objects' members put aside, seven Replace calls of VB (the delimiters "." ".",
// " " " ", "." " ", " " ".", CRLF CRLF, " " CRLF, "." CRLF), and the old name at the start of the
// text or of a line before "." or " ". None for a text that holds every control character, one of
// which must put the members aside.
std::optional<std::string> RulesRename(const std::string& text, const std::string& a,
                                       const std::string& b, const std::vector<std::string>& events,
                                       const std::string& self);

// The text as a C string literal would spell its line breaks, one line a line: for messages.
std::string Shown(const std::string& text);

}  // namespace renametest
