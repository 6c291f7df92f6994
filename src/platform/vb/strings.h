#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

// VB's string functions and conversions on ANSI text. Text comparison ignores the case of the
// code page's letters (vb::AnsiUCase); binary comparison compares bytes.
namespace vb {

enum class CompareMethod { Binary = 0, Text = 1 };  // vbBinaryCompare, vbTextCompare

// Val: the number at the start of the text. Blanks, tabs and line feeds anywhere are skipped;
// '.' is the decimal point whatever the locale; E or D starts an exponent; &H and &O read hex
// and octal (a hex or octal number that fits 16 bits is an Integer: &HFFFF is -1).
// Error 6 when the number is too large for a Double.
double Val(const std::string& text);

// IsNumeric: Empty and numbers are numeric; a String when CDbl would take it; Null, Dates,
// arrays and objects without a numeric default are not.
bool IsNumeric(const Variant& v);

// Blanks (spaces) only; tabs and line breaks stay.
std::string Trim(const std::string& s);
std::string LTrim(const std::string& s);
std::string RTrim(const std::string& s);

// text Like pattern: ? one character, * any run, # one digit, [list] [!list] with ranges a-z.
// Error 93 for a bad pattern (an unclosed [ or a descending range).
bool Like(const std::string& text, const std::string& pattern,
          CompareMethod compare = CompareMethod::Binary);

// -1, 0 or 1.
int32_t StrComp(const std::string& a, const std::string& b,
                CompareMethod compare = CompareMethod::Binary);
// 1-based position of find in text at or after start, 0 when absent; an empty find answers
// start. Error 5 when start < 1.
int32_t InStr(int32_t start, const std::string& text, const std::string& find,
              CompareMethod compare = CompareMethod::Binary);
int32_t InStr(const std::string& text, const std::string& find,
              CompareMethod compare = CompareMethod::Binary);
// As VB's Replace: the result starts at start; count -1 replaces every match. Error 5 when
// start < 1 or count < -1.
std::string Replace(const std::string& expression, const std::string& find,
                    const std::string& replaceWith, int32_t start = 1, int32_t count = -1,
                    CompareMethod compare = CompareMethod::Binary);
std::string UCase(const std::string& s);
std::string LCase(const std::string& s);

// The conversions. Null raises 94, a value of no fitting type 13, an object without a default
// value 438, a number outside the target type's range 6. Whole-number targets round half to even.
std::string CStr(const Variant& v);
// The one Variant-to-text conversion for values read from the registry, a database or a
// control: CStr's text (1.5 reads "1.5", 12 "12", True "True", a date in the short date and long
// time), with Empty and Null read as "", as VB's  v & ""  gives it:
//
//   const std::string file = vb::TextOf(rs->Fields("FileName")->Value());   // Null -> ""
std::string TextOf(const Variant& v);
int32_t CLng(const Variant& v);
int16_t CInt(const Variant& v);
double CDbl(const Variant& v);
bool CBool(const Variant& v);
Currency CCur(const Variant& v);

}  // namespace vb
