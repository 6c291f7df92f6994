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

// Whether a word is one of the language's keywords (If, Sub, End, Me, Dim, For, True, Step ...),
// letter case ignored: none starts a line label.
bool IsKeyword(std::string_view word);

// Whether a word is one of VB's reserved words: a keyword, or a word the compiler reads itself
// (Len, CStr, Debug ...), which no variable or control may bear; letter case ignored.
bool IsReservedWord(std::string_view word);

}  // namespace vb
