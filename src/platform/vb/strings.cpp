/*
 * Implements VB's string functions and Variant conversions over ANSI text. Text becomes a number
 * in two ways. ParseNumber, used by conversions and IsNumeric, needs the whole text to be a
 * number; Val reads a leading number and ignores the rest. NumberOf is the common path from a
 * Variant to a double, and CDbl, CBool, CLng, CInt and CStr of an object build on it. With the
 * Text compare method, Like, StrComp, InStr and Replace fold letters by the code page's case
 * rules; otherwise they compare bytes.
 */
#include "platform/vb/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "platform/vb/ansi.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/rounding.h"
#include "platform/vb/text_search.h"

namespace vb {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// strtod of a plain decimal text ("-12.5E3"); error 6 beyond a Double.
double ToDouble(const std::string& plain) {
  // Only an infinite result raises, so text like 1E400 overflows, while a value that underflows
  // comes back as strtod gives it.
  if (plain.empty()) return 0;
  const double v = std::strtod(plain.c_str(), nullptr);
  if (std::isinf(v)) Raise(err::kOverflow);
  return v;
}

// Digits of a &H or &O number starting at s[i]; the value as VB types it (16 bits: Integer).
double RadixNumber(const std::string& s, size_t& i, int radix) {
  uint64_t v = 0;
  size_t digits = 0;
  for (; i < s.size(); ++i) {
    const int d = HexValue(s[i]);
    if (d < 0 || d >= radix) break;
    v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
    // The running value is capped at 32 bits, so a ninth hex digit raises overflow rather than
    // wrapping.
    if (v > 0xFFFFFFFFull) Raise(err::kOverflow);
    ++digits;
  }
  // No digits gives 0. ParseNumber tells this case apart because i did not move; Val accepts it.
  if (digits == 0) return 0;
  // Up to four hex digits read as a 16-bit Integer, so &HFFFF is -1 and &H8000 is -32768. Larger
  // values read as a 32-bit Long, so &H10000 is 65536 and &HFFFFFFFF is -1.
  if (v <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(v));
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// A text as a number, the way a String converts to one (US number format): blanks around,
// a sign, a currency sign, parentheses for negative, thousands separators, a decimal point,
// an E or D exponent, or &H / &O. False when the text is no number.
bool ParseNumber(const std::string& s, double& out) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t i = 0;
  while (i < s.size() && isSpace(s[i]))
    ++i;
  bool paren = false;
  // A '(' and a '$' may each come before the sign, and a '$' after it. For "($-1,234.5)" the '-'
  // sets negative and the closing ')' flips it back, giving 1234.5.
  if (i < s.size() && s[i] == '(') paren = true, ++i;
  if (i < s.size() && s[i] == '$') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i < s.size() && s[i] == '$') ++i;
  double value = 0;
  if (i + 1 < s.size() && s[i] == '&' &&
      (s[i + 1] == 'H' || s[i + 1] == 'h' || s[i + 1] == 'O' || s[i + 1] == 'o')) {
    const int radix = (s[i + 1] == 'H' || s[i + 1] == 'h') ? 16 : 8;
    i += 2;
    const size_t start = i;
    value = RadixNumber(s, i, radix);
    if (i == start) return false;
  } else {
    std::string plain;
    size_t digits = 0;
    // A comma is skipped only after at least one digit, so "1,,2" reads as 12 and ",5" is no
    // number.
    while (i < s.size() && (IsDigit(s[i]) || (s[i] == ',' && digits > 0))) {
      if (s[i] != ',') plain += s[i], ++digits;
      ++i;
    }
    if (i < s.size() && s[i] == '.') {
      plain += s[i++];
      while (i < s.size() && IsDigit(s[i]))
        plain += s[i++], ++digits;
    }
    // A lone "." has no digits and is rejected, while "5." and ".5" pass.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
      plain += 'E';
      ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
      // An exponent letter needs digits after its optional sign, or the whole text is no number. D
      // is passed to strtod as E.
      if (i >= s.size() || !IsDigit(s[i])) return false;
      while (i < s.size() && IsDigit(s[i]))
        plain += s[i++];
    }
    value = ToDouble(plain);
  }
  if (paren) {
    if (i >= s.size() || s[i] != ')') return false;
    ++i;
    negative = !negative;
  }
  while (i < s.size() && isSpace(s[i]))
    ++i;
  // Anything besides blanks left after the number makes the text no number.
  if (i != s.size()) return false;
  out = negative ? -value : value;
  return true;
}

// The number a Variant stands for in arithmetic.
double NumberOf(const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty:
      return 0;
    case VarType::Null:
      Raise(err::kInvalidUseOfNull);
    case VarType::Integer:
      return v.GetInteger();
    case VarType::Long:
      return v.GetLong();
    case VarType::Double:
      return v.GetDouble();
    case VarType::Currency:
      return v.GetCurrency().ToDouble();
    case VarType::Date:
      return v.GetDate().serial;
    case VarType::Boolean:
      // True counts as -1 in arithmetic.
      return v.GetBoolean() ? -1 : 0;
    case VarType::String: {
      double d;
      if (!ParseNumber(v.GetString(), d)) Raise(err::kTypeMismatch);
      return d;
    }
    case VarType::Object: {
      const auto& obj = v.GetObject();
      if (!obj) Raise(err::kObjectNotSet);
      // Object doesn't support this property or method: it has no default value.
      if (!obj->HasDefaultValue()) Raise(438);
      return obj->DefaultValue();
    }
    default:
      Raise(err::kTypeMismatch);
  }
}

// Currency to a whole number, half to even, without going through a Double.
int64_t RoundCurrency(Currency c) {
  // C++ division truncates toward zero, so q and r share the sign of scaled. Scaled 25000 (2.5)
  // gives q 2 and r 5000; q is even, so the result stays 2. Scaled -35000 gives q -3 and r -5000;
  // q is odd, so the result becomes -4.
  int64_t q = c.scaled / 10000;
  const int64_t r = c.scaled % 10000;
  if (r > 5000 || (r == 5000 && (q & 1))) ++q;
  if (r < -5000 || (r == -5000 && (q & 1))) --q;
  return q;
}

std::string DoubleText(double d) {
  // Gives "0" for -0.0 too, since -0.0 == 0.
  if (d == 0) return "0";  // no negative zero
  char buf[40];
  // Fifteen significant digits. %G switches to exponent form when the exponent is below -4 or at
  // least 15, so 1e15 prints as 1E+15.
  std::snprintf(buf, sizeof buf, "%.15G", d);
  return buf;
}

std::string CurrencyText(Currency c) {
  const bool negative = c.scaled < 0;
  // The negation is done in unsigned arithmetic, so the smallest int64 also gets a magnitude.
  const uint64_t mag =
      negative ? 0 - static_cast<uint64_t>(c.scaled) : static_cast<uint64_t>(c.scaled);
  std::string out = (negative ? "-" : "") + std::to_string(mag / 10000);
  uint64_t frac = mag % 10000;
  if (frac) {
    char buf[8];
    // Prints four places, then drops trailing zeros: scaled 12500 gives "1.25", and scaled 10000
    // prints no fraction at all.
    std::snprintf(buf, sizeof buf, "%04u", static_cast<unsigned>(frac));
    std::string f = buf;
    while (f.back() == '0')
      f.pop_back();
    out += "." + f;
  }
  return out;
}

// The short date, and the long time when there is one; a bare time alone.
std::string DateText(Date d) {
  const double whole = std::trunc(d.serial);
  const bool hasTime = d.serial != whole;
  // A serial whose whole part truncates to zero shows only the time, for example 0.5 or -0.5.
  if (whole == 0 && hasTime) return FormatLongTime(d);
  if (!hasTime) return FormatShortDate(d);
  return FormatShortDate(d) + " " + FormatLongTime(d);
}

}  // namespace

double Val(const std::string& text) {
  std::string s;
  // Removes spaces, tabs and line feeds anywhere in the text, so "1 2 3" gives 123. A carriage
  // return stays and ends the number.
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  size_t i = 0;
  // &H and &O take no sign, and digits are not required after them: "&H" alone and "&HZ" both give
  // 0.
  if (s.size() >= 2 && s[0] == '&') {
    i = 2;
    if (s[1] == 'H' || s[1] == 'h') return RadixNumber(s, i, 16);
    if (s[1] == 'O' || s[1] == 'o') return RadixNumber(s, i, 8);
    i = 0;
  }
  std::string plain;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i]))
    plain += s[i++], ++digits;
  if (i < s.size() && s[i] == '.') {
    plain += s[i++];
    while (i < s.size() && IsDigit(s[i]))
      plain += s[i++], ++digits;
  }
  // Text with no leading digits, such as "abc" or "-", gives 0 instead of failing.
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    std::string exponent = "E";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
    // An E with no digits after it is ignored rather than failing, so "12E" is 12 and "1E+" is 1.
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j]))
        exponent += s[j++];
      plain += exponent;
    }
  }
  return ToDouble(plain);
}

bool IsNumeric(const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Boolean:
      return true;
    case VarType::String: {
      double d;
      try {
        return ParseNumber(v.GetString(), d);
      } catch (const VbError&) {
        // A &H or &O number beyond 32 bits also raises inside ParseNumber and lands here.
        return false;  // too large for a Double
      }
    }
    case VarType::Object:
      // An object counts only when it is set and has a default value. Null, Date and all other
      // types fall to the default case and are not numeric.
      return v.GetObject() && v.GetObject()->HasDefaultValue();
    default:
      return false;
  }
}

std::string LTrim(const std::string& s) {
  // Only spaces are trimmed; tabs and other blanks stay.
  const size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b);
}

std::string RTrim(const std::string& s) {
  const size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? "" : s.substr(0, e + 1);
}

std::string Trim(const std::string& s) {
  return LTrim(RTrim(s));
}

// ---- Like ----

namespace {

struct LikeToken {
  enum Kind { kAny, kStar, kDigit, kSet, kChar };
  explicit LikeToken(Kind k, char ch = 0) : kind(k), c(ch) {}
  Kind kind;
  char c;
  bool negate = false;
  std::vector<std::pair<unsigned char, unsigned char>> ranges;
};

std::vector<LikeToken> ParsePattern(const std::string& p) {
  std::vector<LikeToken> out;
  for (size_t i = 0; i < p.size(); ++i) {
    switch (p[i]) {
      case '?':
        out.emplace_back(LikeToken::kAny);
        break;
      case '*':
        // Consecutive stars collapse into one token, which keeps the backtracking in Like from
        // revisiting them.
        if (out.empty() || out.back().kind != LikeToken::kStar) out.emplace_back(LikeToken::kStar);
        break;
      case '#':
        out.emplace_back(LikeToken::kDigit);
        break;
      case '[': {
        // The set ends at the first ']', so a ']' cannot be a member. A '[' with no closing ']'
        // raises error 93.
        const size_t close = p.find(']', i + 1);
        if (close == std::string::npos) Raise(93);  // Invalid pattern string
        std::string list = p.substr(i + 1, close - i - 1);
        i = close;
        LikeToken t(LikeToken::kSet);
        if (!list.empty() && list[0] == '!') {
          t.negate = true;
          list.erase(0, 1);
        } else if (list.empty()) {
          // "[]" adds no token at all, while "[!]" becomes a negated empty set that matches any
          // one character.
          break;  // [] matches the empty string
        }
        for (size_t k = 0; k < list.size(); ++k) {
          const auto lo = static_cast<unsigned char>(list[k]);
          // A '-' forms a range only between two characters. A leading or trailing '-' is a member
          // itself, so "[a-]" holds 'a' and '-'. Ranges compare as unsigned bytes, and a reversed
          // range such as z-a raises 93.
          if (k + 2 < list.size() && list[k + 1] == '-') {
            const auto hi = static_cast<unsigned char>(list[k + 2]);
            if (hi < lo) Raise(93);
            t.ranges.emplace_back(lo, hi);
            k += 2;
          } else {
            t.ranges.emplace_back(lo, lo);
          }
        }
        out.push_back(std::move(t));
        break;
      }
      default:
        out.emplace_back(LikeToken::kChar, p[i]);
    }
  }
  return out;
}

bool InRanges(const LikeToken& t, unsigned char c) {
  for (const auto& [lo, hi] : t.ranges)
    if (c >= lo && c <= hi) return true;
  return false;
}

// `rules` folds the letters in a text comparison; null in a binary one.
bool MatchOne(const LikeToken& t, char c, const AnsiCaseRules* rules) {
  switch (t.kind) {
    case LikeToken::kAny:
      return true;
    case LikeToken::kDigit:
      return IsDigit(c);
    case LikeToken::kChar:
      // In a text comparison both sides are upper-cased before they are compared.
      return rules ? rules->Upper(c) == rules->Upper(t.c) : c == t.c;
    case LikeToken::kSet: {
      bool in = InRanges(t, static_cast<unsigned char>(c));
      // In a text comparison a character also matches when its upper or lower form is in the set,
      // so [a-z] matches 'Q'.
      if (rules && !in)
        in = InRanges(t, static_cast<unsigned char>(rules->Upper(c))) ||
             InRanges(t, static_cast<unsigned char>(rules->Lower(c)));
      return in != t.negate;
    }
    default:
      return false;
  }
}

}  // namespace

bool Like(const std::string& text, const std::string& pattern, CompareMethod compare) {
  const std::vector<LikeToken> toks = ParsePattern(pattern);
  std::optional<AnsiCaseRules> rules;
  if (compare == CompareMethod::Text) rules = AnsiCaseRules::InUse();
  const AnsiCaseRules* fold = rules ? &*rules : nullptr;
  // starP and starT remember the last star and the text position it was last tried from. On a
  // mismatch the star takes one more character, and matching resumes just after the star. For
  // "abc" Like "*c", the star takes 'a', then 'b', and then 'c' matches.
  size_t t = 0, p = 0, starP = std::string::npos, starT = 0;
  while (t < text.size()) {
    if (p < toks.size() && toks[p].kind == LikeToken::kStar) {
      starP = p++;
      starT = t;
    } else if (p < toks.size() && MatchOne(toks[p], text[t], fold)) {
      ++t;
      ++p;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  // Trailing stars match the empty rest; any other token left over means the text ran out too
  // soon.
  while (p < toks.size() && toks[p].kind == LikeToken::kStar)
    ++p;
  return p == toks.size();
}

// ---- comparing and searching ----

int32_t StrComp(const std::string& a, const std::string& b, CompareMethod compare) {
  if (compare == CompareMethod::Text) {
    // Ordered as the upper-case texts, byte by byte without sign.
    const AnsiCaseRules& rules = AnsiCaseRules::InUse();
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      const auto x = static_cast<unsigned char>(rules.Upper(a[i]));
      const auto y = static_cast<unsigned char>(rules.Upper(b[i]));
      if (x != y) return x < y ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter one orders first.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
  }
  const int r = a.compare(b);  // char_traits<char> compares unsigned
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int32_t InStr(int32_t start, const std::string& text, const std::string& find,
              CompareMethod compare) {
  if (start < 1) Raise(err::kInvalidProcedureCall);
  // A start beyond one past the end gives 0 even for an empty find. Otherwise an empty find gives
  // start itself, so InStr(4, "abc", "") is 4.
  if (static_cast<size_t>(start) > text.size() + 1) return 0;
  if (find.empty()) return start;
  const size_t from = static_cast<size_t>(start - 1);
  const size_t pos =
      compare == CompareMethod::Text ? FindNoCase(text, find, from) : text.find(find, from);
  return pos == std::string::npos ? 0 : static_cast<int32_t>(pos + 1);
}

int32_t InStr(const std::string& text, const std::string& find, CompareMethod compare) {
  return InStr(1, text, find, compare);
}

std::string Replace(const std::string& expression, const std::string& find,
                    const std::string& replaceWith, int32_t start, int32_t count,
                    CompareMethod compare) {
  if (start < 1 || count < -1) Raise(err::kInvalidProcedureCall);
  // The result begins at start, and the text before it is dropped: Replace("abcabc", "a", "x", 3)
  // gives "cxbc".
  if (static_cast<size_t>(start) > expression.size()) return "";
  const std::string rest = expression.substr(static_cast<size_t>(start - 1));
  // A count of -1 means no limit; a count of 0 returns the tail unchanged.
  if (find.empty() || count == 0) return rest;
  std::string out;
  size_t from = 0;
  int32_t done = 0;
  while (count == -1 || done < count) {
    const size_t pos =
        compare == CompareMethod::Text ? FindNoCase(rest, find, from) : rest.find(find, from);
    if (pos == std::string::npos) break;
    out.append(rest, from, pos - from);
    out += replaceWith;
    // The search resumes after each match, so matches never overlap and replaceWith is never
    // searched: Replace("aaa", "aa", "b") gives "ba".
    from = pos + find.size();
    ++done;
  }
  out.append(rest, from, std::string::npos);
  return out;
}

std::string UCase(const std::string& s) {
  return AnsiUCase(s);
}
std::string LCase(const std::string& s) {
  return AnsiLCase(s);
}

// ---- conversions ----

std::string CStr(const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty:
      return "";
    case VarType::Null:
      Raise(err::kInvalidUseOfNull);
    case VarType::Integer:
      return std::to_string(v.GetInteger());
    case VarType::Long:
      return std::to_string(v.GetLong());
    case VarType::Double:
      return DoubleText(v.GetDouble());
    case VarType::Currency:
      return CurrencyText(v.GetCurrency());
    case VarType::Date:
      return DateText(v.GetDate());
    case VarType::String:
      return v.GetString();
    case VarType::Boolean:
      return v.GetBoolean() ? "True" : "False";
    case VarType::Object:
      // An object converts through its default value, formatted as a Double.
      return DoubleText(NumberOf(v));
    default:
      Raise(err::kTypeMismatch);
  }
}

std::string TextOf(const Variant& v) {
  // Null gives an empty string here instead of raising.
  return v.IsNull() ? std::string() : CStr(v);
}

namespace {

// CLng and CInt: a Currency rounds exactly, anything else through its number.
template <typename T>
T WholeNumber(const Variant& v, T (*round)(double)) {
  // Other types round through NumberOf's double, so the string "2.5" gives 2.
  if (v.Type() != VarType::Currency) return round(NumberOf(v));
  const int64_t q = RoundCurrency(v.GetCurrency());
  // A Currency is rounded exactly and then checked against T's range. For example 32767.5 rounds
  // to 32768, so CInt raises overflow.
  if (q < std::numeric_limits<T>::min() || q > std::numeric_limits<T>::max()) Raise(err::kOverflow);
  return static_cast<T>(q);
}

}  // namespace

int32_t CLng(const Variant& v) {
  return WholeNumber<int32_t>(v, RoundToLong);
}

int16_t CInt(const Variant& v) {
  return WholeNumber<int16_t>(v, RoundToInteger);
}

double CDbl(const Variant& v) {
  return NumberOf(v);
}

bool CBool(const Variant& v) {
  // Accepts "True" and "False" in any letter case, with spaces around them. Other strings parse as
  // numbers, so "1" is true and "abc" raises type mismatch.
  if (v.IsString()) {
    const std::string t = AnsiUCase(Trim(v.GetString()));
    if (t == "TRUE") return true;
    if (t == "FALSE") return false;
  }
  if (v.Type() == VarType::Currency) return v.GetCurrency().scaled != 0;
  return NumberOf(v) != 0;
}

Currency CCur(const Variant& v) {
  switch (v.Type()) {
    case VarType::Currency:
      return v.GetCurrency();
    case VarType::Integer:
      // Integer and Long scale exactly by 10000; every other type goes through a double and
      // Currency::FromDouble.
      return Currency{int64_t{v.GetInteger()} * 10000};
    case VarType::Long:
      return Currency{int64_t{v.GetLong()} * 10000};
    default:
      return Currency::FromDouble(NumberOf(v));
  }
}

}  // namespace vb
