#pragma once

// VB's rules for names: what an identifier is, and the words the language keeps for itself.

#include <cstddef>
#include <string_view>

namespace vb {

// The longest name VB lets a person give a project, a component or a control.
constexpr size_t kMaxNameLength = 40;
// The longest name VB takes in code: a procedure, a variable, an argument, an enum member.
constexpr size_t kMaxIdentifierLength = 255;

// Whether text is an identifier: a letter first, then letters, digits and "_". The code page's
// letters count (é, Ä, ß), as the IDE takes them in names. Any length: the cap on the names a
// person gives is kMaxNameLength.
bool IsIdentifier(std::string_view text);
// The place of the first character that keeps text from being an identifier (a first one that is
// no letter, a later one that is no letter, digit or "_"); npos when there is none.
size_t FirstNonIdentifierChar(std::string_view text);

// Whether a word is one of the language's keywords (If, Sub, End, Me, Dim, For, True ...), letter
// case ignored. Words VB reads as keywords only where a statement expects them (Error, Step,
// Property, Object) are not among them: real classes have Property Get Error() and Sub Step().
bool IsKeyword(std::string_view word);

// Whether a word is one VB never takes as a name in code (a procedure, property, variable,
// argument or enum member): a keyword, or a word the compiler reads itself (Len, CStr, Debug
// ...); letter case ignored. Components and controls are another matter: VB saves modules named
// Global or Else and controls named Exit or Print.
bool IsReservedWord(std::string_view word);

}  // namespace vb
