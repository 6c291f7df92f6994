/*
 * Parses the criteria texts of Find and Filter into a tree of Criteria and tests rows against it.
 * Parser reads the text once, left to right, making a Compare leaf for each "name op literal" and
 * a Join node for each AND or OR. ParseCriteria runs it and rejects leftover text. Matches walks
 * the tree and asks the caller's cell function for each column a leaf names.
 */
#include "platform/ado/criteria.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/ado/ado.h"
#include "platform/ado/jet_sql.h"
#include "platform/vb/text_search.h"

namespace ado {
namespace {

// Never returns; the message quotes the whole criteria text, not just the part that failed.
[[noreturn]] void Bad(const std::string& text) {
  RaiseAdo(err::kWrongArguments,
           "Arguments are of the wrong type, are out of acceptable range, or are in conflict with "
           "one another (criteria \"" +
               text + "\").");
}

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };

// LIKE matching: '*' or '%' stand for any run of characters, even none, '?' or '_' for exactly
// one, and other characters compare one byte at a time without regard to case. A run of stars
// counts as one, a trailing star accepts the rest at once, and otherwise each later position of s
// is tried by recursion. Example: "x*" against "XYZ" matches x to X, then the trailing star
// accepts "YZ".
bool GlobMatch(const char* p, const char* s) {
  for (; *p; ++p, ++s) {
    if (*p == '*' || *p == '%') {
      while (*p == '*' || *p == '%')
        ++p;
      if (!*p) return true;
      for (; *s; ++s)
        if (GlobMatch(p, s)) return true;
      return false;
    }
    if (!*s) return false;
    if (*p != '?' && *p != '_' && !vb::SameText(std::string_view(p, 1), std::string_view(s, 1)))
      return false;
  }
  return *s == 0;
}

// True reads as -1 and a date as its serial. A string counts only when strtod consumes all of it,
// so "12" gives 12, but "", "12a" and "12 " answer false. Types not listed answer false and leave
// out unchanged.
bool AsNumber(const vb::Variant& v, double& out) {
  switch (v.Type()) {
    case vb::VarType::Integer:
      out = v.GetInteger();
      return true;
    case vb::VarType::Long:
      out = v.GetLong();
      return true;
    case vb::VarType::Double:
      out = v.GetDouble();
      return true;
    case vb::VarType::Currency:
      out = v.GetCurrency().ToDouble();
      return true;
    case vb::VarType::Date:
      out = v.GetDate().serial;
      return true;
    case vb::VarType::Boolean:
      out = v.GetBoolean() ? -1 : 0;
      return true;
    case vb::VarType::String: {
      const std::string& s = v.GetString();
      if (s.empty()) return false;
      char* end = nullptr;
      out = std::strtod(s.c_str(), &end);
      return end && *end == 0;
    }
    default:
      return false;
  }
}

struct Compare : Criteria {
  int column = 0;
  Op op = Op::Eq;
  vb::Variant literal;  // Null, a Double or a String

  // A Null literal decides alone: "= Null" matches Null and Empty cells, "<> Null" every other
  // cell. Otherwise a Null or Empty cell matches nothing.
  bool Matches(const std::function<const vb::Variant&(int)>& cell) const override {
    const vb::Variant& v = cell(column);
    if (literal.IsNull()) return (op == Op::Eq) == (v.IsNull() || v.IsEmpty());
    if (v.IsNull() || v.IsEmpty()) return false;
    int c;
    // A string cell is matched as it is, and a number-like cell through std::to_string, so 5
    // becomes "5.000000" and matches "5*". Any other cell is matched as "".
    if (op == Op::Like) {
      std::string text = v.IsString() ? v.GetString() : "";
      if (!v.IsString()) {
        double d;
        if (AsNumber(v, d)) text = std::to_string(d);
      }
      return GlobMatch(literal.GetString().c_str(), text.c_str());
    }
    // A non-string cell compares numerically, two strings without regard to case, and a string
    // cell against a number literal numerically when the string reads as a number. Example: cell
    // "abc" against 5 reaches the last branch, where only <> holds.
    double a, b;
    if (!v.IsString() && AsNumber(v, a) && AsNumber(literal, b)) {
      c = a < b ? -1 : (a > b ? 1 : 0);
    } else if (v.IsString() && literal.IsString()) {
      c = vb::CompareNoCase(v.GetString(), literal.GetString());
    } else if (AsNumber(v, a) && AsNumber(literal, b)) {
      c = a < b ? -1 : (a > b ? 1 : 0);
    } else {
      return op == Op::Ne;
    }
    switch (op) {
      case Op::Eq:
        return c == 0;
      case Op::Ne:
        return c != 0;
      case Op::Lt:
        return c < 0;
      case Op::Gt:
        return c > 0;
      case Op::Le:
        return c <= 0;
      case Op::Ge:
        return c >= 0;
      case Op::Like:
        break;
    }
    return false;
  }
};

struct Join : Criteria {
  bool isAnd = true;
  std::unique_ptr<Criteria> a, b;
  bool Matches(const std::function<const vb::Variant&(int)>& cell) const override {
    // The right side is tested only when the left does not already decide.
    return isAnd ? (a->Matches(cell) && b->Matches(cell)) : (a->Matches(cell) || b->Matches(cell));
  }
};

// Recursive descent: Expr is an OR of Terms and Term an AND of Factors, so "A = 1 OR B = 2 AND C =
// 3" groups B and C. Chains fold to the left. s_ and column_ are references, so a Parser must not
// outlive the call that made it.
class Parser {
 public:
  Parser(const std::string& text, const std::function<int(const std::string&)>& column)
      : s_(text), column_(column) {}

  std::unique_ptr<Criteria> Expr() {
    auto left = Term();
    while (Keyword("OR")) {
      auto j = std::make_unique<Join>();
      j->isAnd = false;
      j->a = std::move(left);
      j->b = Term();
      left = std::move(j);
    }
    return left;
  }

  // One comparison with no parentheses, AND or OR.
  std::unique_ptr<Criteria> Single() { return Factor(false); }

  bool AtEnd() {
    Skip();
    return i_ >= s_.size();
  }

 private:
  std::unique_ptr<Criteria> Term() {
    auto left = Factor(true);
    while (Keyword("AND")) {
      auto j = std::make_unique<Join>();
      j->a = std::move(left);
      j->b = Factor(true);
      left = std::move(j);
    }
    return left;
  }

  std::unique_ptr<Criteria> Factor(bool allowGroup) {
    Skip();
    if (allowGroup && i_ < s_.size() && s_[i_] == '(') {
      ++i_;
      auto e = Expr();
      Skip();
      if (i_ >= s_.size() || s_[i_] != ')') Bad(s_);
      ++i_;
      return e;
    }
    auto c = std::make_unique<Compare>();
    c->column = column_(Name());
    c->op = Operator();
    c->literal = Literal();
    if (c->op == Op::Like && !c->literal.IsString()) Bad(s_);
    return c;
  }

  void Skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
      ++i_;
  }

  // Needs a word boundary, so "ANDY" is not taken as AND.
  bool Keyword(const char* word) {
    Skip();
    size_t n = std::char_traits<char>::length(word);
    if (i_ + n > s_.size() || !vb::SameText(s_.substr(i_, n), word)) return false;
    if (i_ + n < s_.size() &&
        (std::isalnum(static_cast<unsigned char>(s_[i_ + n])) || s_[i_ + n] == '_'))
      return false;
    i_ += n;
    return true;
  }

  // A bracketed name runs to the first ']', spaces included, with no escape. A bare name keeps
  // only what follows its last dot.
  std::string Name() {
    Skip();
    if (i_ < s_.size() && s_[i_] == '[') {
      size_t e = s_.find(']', i_);
      if (e == std::string::npos) Bad(s_);
      std::string n = s_.substr(i_ + 1, e - i_ - 1);
      i_ = e + 1;
      return n;
    }
    size_t b = i_;
    while (i_ < s_.size() &&
           (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == '.'))
      ++i_;
    if (b == i_) Bad(s_);
    std::string n = s_.substr(b, i_ - b);
    size_t dot = n.rfind('.');  // "List.Id" names the field Id
    return dot == std::string::npos ? n : n.substr(dot + 1);
  }

  Op Operator() {
    Skip();
    auto take = [&](const char* t) {
      size_t n = std::char_traits<char>::length(t);
      if (s_.compare(i_, n, t) == 0) {
        i_ += n;
        return true;
      }
      return false;
    };
    // Two-character operators come first, so "<=" is not read as "<" then "=".
    if (take("<>")) return Op::Ne;
    if (take("<=")) return Op::Le;
    if (take(">=")) return Op::Ge;
    if (take("=")) return Op::Eq;
    if (take("<")) return Op::Lt;
    if (take(">")) return Op::Gt;
    if (Keyword("LIKE")) return Op::Like;
    Bad(s_);
  }

  // Quoted with ', " or #, a literal gives a String. A doubled quote stands for one inside ' and "
  // literals, but not inside #. Anything that is neither quoted nor a keyword must start a number
  // that strtod can read.
  vb::Variant Literal() {
    Skip();
    if (i_ >= s_.size()) Bad(s_);
    const char q = s_[i_];
    if (q == '\'' || q == '"' || q == '#') {
      std::string v;
      ++i_;
      while (true) {
        if (i_ >= s_.size()) Bad(s_);
        if (s_[i_] == q) {
          if (q != '#' && i_ + 1 < s_.size() && s_[i_ + 1] == q) {
            v += q;
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        v += s_[i_++];
      }
      return vb::Variant(v);
    }
    if (Keyword("NULL")) return vb::Variant::Null();
    if (Keyword("TRUE")) return vb::Variant(-1.0);
    if (Keyword("FALSE")) return vb::Variant(0.0);
    const char* start = s_.c_str() + i_;
    char* end = nullptr;
    double d = std::strtod(start, &end);
    if (end == start) Bad(s_);
    i_ += static_cast<size_t>(end - start);
    return vb::Variant(d);
  }

  const std::string& s_;
  const std::function<int(const std::string&)>& column_;
  size_t i_ = 0;
};

}  // namespace

std::unique_ptr<Criteria> ParseCriteria(const std::string& text,
                                        const std::function<int(const std::string&)>& column,
                                        bool single) {
  Parser p(text, column);
  auto c = single ? p.Single() : p.Expr();
  // Catches leftovers such as "A = 1 B = 2".
  if (!p.AtEnd()) Bad(text);
  return c;
}

}  // namespace ado
