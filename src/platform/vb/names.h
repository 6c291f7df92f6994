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

// Whether VB may read a word as its own somewhere in code, letter case ignored: every reserved
// word, and the words its statements read only where they expect them, which it takes as names
// elsewhere (On Error, Line Input, Name a As b, Step, End Property, As Object, Option Compare
// Text, Open ... For Binary Access Read, Width #1, Kill, Load, Time = ...). Where a word is in
// doubt it is among them: what goes by this (the code update after a control's rename) only
// grows more careful with a word too many.
bool IsLanguageWord(std::string_view word);

// Whether `procedureName` is an event procedure of the object `objectName` (a control, Form,
// Class, UserControl ...): the part before its last "_" is the object's name, letter case
// ignored, as VB binds a handler to its object (CmdGo_Click is the Click of cmdGo).
bool IsEventProcedureOf(std::string_view procedureName, std::string_view objectName);

}  // namespace vb
