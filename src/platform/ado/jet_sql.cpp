/*
 * Rewrites a Jet SQL statement into text that SQLite accepts and numbers its parameters. Tokenize
 * cuts the text into words, parameters, literals, bracketed names, punctuation and blanks. The
 * Shim functions then edit that list in place. TranslateJetSql joins the token texts again,
 * turning each parameter into ?N. Because blanks are tokens too, untouched parts come out exactly
 * as written.
 */
#include "platform/ado/jet_sql.h"

#include <cctype>

#include "platform/vb/text_search.h"

namespace ado {
namespace {

enum class Tok { Word, Param, Text, Bracket, Punct, Space };

struct Token {
  Tok kind;
  std::string text;
};

// Bytes from 0x80 up count, so a UTF-8 name stays one word.
bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

std::vector<Token> Tokenize(const std::string& s) {
  std::vector<Token> out;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const char c = s[i];
    size_t j = i + 1;
    if (std::isspace(static_cast<unsigned char>(c))) {
      while (j < n && std::isspace(static_cast<unsigned char>(s[j])))
        ++j;
      out.push_back({Tok::Space, s.substr(i, j - i)});
    } else if (c == '\'') {
      // 'it''s': a doubled quote stays inside the literal.
      while (j < n) {
        if (s[j] == '\'') {
          if (j + 1 < n && s[j + 1] == '\'') {
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        ++j;
      }
      // An unterminated literal runs to the end of the text.
      out.push_back({Tok::Text, s.substr(i, j - i)});
    } else if (c == '"') {
      // Jet's double-quoted text literal becomes SQLite's single-quoted one.
      std::string lit = "'";
      while (j < n) {
        if (s[j] == '"') {
          if (j + 1 < n && s[j + 1] == '"') {
            lit += '"';
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        // A single quote inside is doubled: "it's" becomes 'it''s'.
        if (s[j] == '\'') lit += '\'';
        lit += s[j];
        ++j;
      }
      lit += '\'';
      out.push_back({Tok::Text, lit});
    } else if (c == '[') {
      // The brackets are kept, since SQLite also reads them as name quotes; without a ']' the name
      // runs to the end.
      while (j < n && s[j] != ']')
        ++j;
      if (j < n) ++j;
      out.push_back({Tok::Bracket, s.substr(i, j - i)});
    } else if (c == '@' && j < n && s[j] == '@') {
      // @@IDENTITY: the autonumber the connection's last insert was given.
      size_t k = j + 1;
      while (k < n && IsWordChar(s[k]))
        ++k;
      if (vb::SameText(s.substr(j + 1, k - j - 1), "IDENTITY")) {
        out.push_back({Tok::Word, "last_insert_rowid()"});
        j = k;
      } else {
        // Only the first '@' is emitted and j stays past it, so in "@@x" the rest is read as the
        // parameter "@x".
        out.push_back({Tok::Punct, "@"});
      }
    } else if (c == '@' && j < n && IsWordChar(s[j])) {
      while (j < n && IsWordChar(s[j]))
        ++j;
      out.push_back({Tok::Param, s.substr(i, j - i)});
    } else if (c == '?') {
      // Its text is empty, so TranslateJetSql never merges it with another parameter.
      out.push_back({Tok::Param, ""});
    } else if (IsWordChar(c)) {
      while (j < n && IsWordChar(s[j]))
        ++j;
      out.push_back({Tok::Word, s.substr(i, j - i)});
    } else {
      out.push_back({Tok::Punct, std::string(1, c)});
    }
    i = j;
  }
  return out;
}

bool IsWord(const Token& t, const char* word) {
  return t.kind == Tok::Word && vb::SameText(t.text, word);
}

// The next token that is not blank, from index i on; tokens.size() when none.
size_t NextSolid(const std::vector<Token>& t, size_t i) {
  while (i < t.size() && t[i].kind == Tok::Space)
    ++i;
  return i;
}

std::string Unbracket(const Token& t) {
  if (t.kind == Tok::Bracket && t.text.size() >= 2) return t.text.substr(1, t.text.size() - 2);
  return t.text;
}

// DELETE t.col FROM t WHERE ...  ->  DELETE FROM t WHERE ...
void ShimDelete(std::vector<Token>& t) {
  size_t first = NextSolid(t, 0);
  if (first >= t.size() || !IsWord(t[first], "DELETE")) return;
  size_t next = NextSolid(t, first + 1);
  if (next >= t.size() || IsWord(t[next], "FROM")) return;
  // Drops the tokens after DELETE up to, not including, the first FROM outside parentheses.
  // Without such a FROM the statement stays as it is.
  int depth = 0;
  for (size_t k = next; k < t.size(); ++k) {
    if (t[k].kind == Tok::Punct && t[k].text == "(") ++depth;
    if (t[k].kind == Tok::Punct && t[k].text == ")") --depth;
    if (depth == 0 && IsWord(t[k], "FROM")) {
      t.erase(t.begin() + static_cast<std::ptrdiff_t>(next),
              t.begin() + static_cast<std::ptrdiff_t>(k));
      return;
    }
  }
}

// UPDATE t SET t.col = ...  ->  UPDATE t SET col = ...
void ShimUpdate(std::vector<Token>& t) {
  size_t first = NextSolid(t, 0);
  if (first >= t.size() || !IsWord(t[first], "UPDATE")) return;
  size_t tbl = NextSolid(t, first + 1);
  if (tbl >= t.size()) return;
  // Unbracketed on both sides, so [Items] and Items match either way, ignoring case.
  const std::string table = Unbracket(t[tbl]);
  int depth = 0;
  bool inSet = false;
  for (size_t k = tbl + 1; k < t.size(); ++k) {
    if (t[k].kind == Tok::Punct && t[k].text == "(") ++depth;
    if (t[k].kind == Tok::Punct && t[k].text == ")") --depth;
    if (depth != 0) continue;
    if (IsWord(t[k], "SET")) {
      inSet = true;
      continue;
    }
    if (IsWord(t[k], "WHERE")) break;
    if (!inSet) continue;
    // Only "table.col" with no blank around the dot and followed by "=" loses its two qualifier
    // tokens. A qualifier on another table, or on the right of "=", stays.
    if ((t[k].kind == Tok::Word || t[k].kind == Tok::Bracket) &&
        vb::SameText(Unbracket(t[k]), table) && k + 2 < t.size() && t[k + 1].kind == Tok::Punct &&
        t[k + 1].text == "." && (t[k + 2].kind == Tok::Word || t[k + 2].kind == Tok::Bracket)) {
      size_t after = NextSolid(t, k + 3);
      if (after < t.size() && t[after].kind == Tok::Punct && t[after].text == "=") {
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(k),
                t.begin() + static_cast<std::ptrdiff_t>(k + 2));
      }
    }
  }
}

// Jet's Yes/No literals where a value stands ("Enable = Yes", "VALUES ('x', No)"); SQLite knows
// TRUE and FALSE, which Yes/No columns here hold as 1 and 0.
void ShimYesNo(std::vector<Token>& t) {
  const Token* before = nullptr;
  for (Token& tok : t) {
    if (tok.kind == Tok::Space) continue;
    // "<>" and ">=" also end in one of these characters, because they are tokenized one character
    // at a time. A Yes or No that follows anything else, such as a column named No after SELECT,
    // stays as written.
    if ((IsWord(tok, "YES") || IsWord(tok, "NO")) && before && before->kind == Tok::Punct &&
        (before->text == "=" || before->text == ">" || before->text == "<" || before->text == "(" ||
         before->text == ",")) {
      tok.text = IsWord(tok, "YES") ? "TRUE" : "FALSE";
    }
    // before points into t, which does not change size in this loop.
    before = &tok;
  }
}

}  // namespace

// Each named parameter takes the number of the first one with the same name, ignoring case, and
// each '?' takes a new number. Example: "@a, ?, @A" becomes "?1, ?2, ?1" with parameters "@a" and
// "".
JetStatement TranslateJetSql(const std::string& jet) {
  std::vector<Token> t = Tokenize(jet);
  ShimDelete(t);
  ShimUpdate(t);
  ShimYesNo(t);
  JetStatement out;
  out.sql.reserve(jet.size() + 8);
  for (const Token& tok : t) {
    if (tok.kind != Tok::Param) {
      out.sql += tok.text;
      continue;
    }
    size_t index = out.parameters.size();
    if (!tok.text.empty()) {
      for (size_t p = 0; p < out.parameters.size(); ++p) {
        if (!out.parameters[p].empty() && vb::SameText(out.parameters[p], tok.text)) {
          index = p;
          break;
        }
      }
    }
    if (index == out.parameters.size()) out.parameters.push_back(tok.text);
    out.sql += "?" + std::to_string(index + 1);
  }
  return out;
}

}  // namespace ado
