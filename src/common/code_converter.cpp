#include "common/code_converter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "runtime/proc_guard.h"

namespace zazav::mCodeConverter {
namespace {

// The keyword table, in the order in which it is applied. Each entry carries the delimiters a
// match needs: a leading space, a trailing space or a trailing "(". Longer phrases stand before
// their parts, so that " End If" is coloured whole before " End" is tried.
constexpr std::array<std::string_view, 302> kKeywords = {
    "Abs(",
    "Array(",
    "Asc(",
    "Atn(",
    "CallByName(",
    "CBool(",
    "CByte(",
    "CCur(",
    "CDate(",
    "CDbl(",
    "CDec(",
    "Choose(",
    "Chr(",
    "Chr$(",
    "CInt(",
    "CLng(",
    "Command(",
    "Cos(",
    "CreateObject(",
    "CSng(",
    "Cstr(",
    "CurDir(",
    "CVar(",
    "CVErr(",
    "Date(",
    "DateAdd(",
    "DateDiff(",
    "DatePart(",
    "DateSerial(",
    "DateValue(",
    "Day(",
    "DDB(",
    " Dir(",
    "DoEvents",
    "Environ(",
    "EOF(",
    "Error(",
    "Exp(",
    "FileAttr(",
    "FileDateTime(",
    "FileLen(",
    "Filter(",
    "Fix(",
    "Format(",
    "FormatCurrency(",
    "FormatDateTime(",
    "FormatNumber(",
    "FormatPercent(",
    "FreeFile(",
    "FV(",
    "GetAllSettings(",
    "GetAttr(",
    "GetAutoServerSettings(",
    "GetObject(",
    "GetSetting(",
    "Hex(",
    "Hour(",
    "IIf(",
    "IMEStatus",
    "Input(",
    "InputBox(",
    "InStr(",
    "InStrRev(",
    "Int(",
    "IPmt(",
    "IRR(",
    "IsArray(",
    "IsDate(",
    "IsEmpty(",
    "IsError(",
    "IsMissing(",
    "IsNull(",
    "IsNumeric(",
    "IsObject(",
    "Join(",
    "LBound(",
    "Lcase$(",
    "Left(",
    "Len(",
    "LoadPicture(",
    "LoadResData(",
    "LoadResPicture(",
    "LoadResString(",
    "Loc(",
    "LOF(",
    "Log(",
    "LTrim(",
    "Mid(",
    "Minute(",
    "MIRR(",
    "Month(",
    "MonthName(",
    "MsgBox(",
    "Now",
    "NPer(",
    "NPV(",
    "Oct(",
    "Partition(",
    "Pmt(",
    "PPmt(",
    "PV(",
    "QBColor(",
    "Rate(",
    "Replace(",
    "RGB(",
    "Right$(",
    "Rnd",
    "Round(",
    "RTrim(",
    "Second(",
    "Seek(",
    "Sgn(",
    "Shell(",
    "Sin(",
    "SLN(",
    "Space(",
    "Spc(",
    "Split(",
    "Sqr(",
    "Str(",
    "StrComp(",
    "StrConv(",
    "String(",
    "StrReverse(",
    "Switch(",
    "SYD(",
    "Tab(",
    "Tan(",
    " Time ",
    " Timer ",
    "TimeSerial(",
    "TimeValue(",
    "Trim(",
    "TypeName(",
    "UBound(",
    "UCase(",
    "Val(",
    "VarType(",
    "Weekday(",
    "WeekdayName(",
    "Year(",
    "^",
    "Access ",
    "AppActivate ",
    "As ",
    "Beep",
    "Call ",
    " Select Case",
    "Case Else",
    "ChDir ",
    "ChDrive ",
    " Close ",
    "Const ",
    "Declare ",
    "DefBool ",
    "DefByte ",
    "DefCur ",
    "DefDate ",
    "DefDbl ",
    "DefDec ",
    "DefInt ",
    "DefLng ",
    "DefObj ",
    "DefSng ",
    "DefStr ",
    "DefVar ",
    "DeleteSetting ",
    " Dim ",
    " Exit Do",
    " Double",
    " Do",
    " ElseIf",
    " Else",
    " End Function",
    " End If",
    " End Property",
    " End Select",
    " End Sub",
    " End Type",
    " End With",
    " End",
    " Enum ",
    " Erase ",
    " Event ",
    " Exit For",
    " Exit Function",
    " Exit Property",
    " Exit Sub",
    " FileCopy ",
    " For Each",
    " For ",
    " Friend ",
    " Function ",
    " Get ",
    " GoSub ",
    " On Error GoTo ",
    " If ",
    " Implements ",
    " In ",
    " Kill ",
    " Let ",
    " Line Input ",
    " Load ",
    " Lock ",
    " Loop",
    " LSet ",
    " MkDir ",
    " Name ",
    " New ",
    " On Error Resume Next",
    " Resume Next",
    " Next",
    " GoTo ",
    " On",
    " Open ",
    " Option Base",
    " Option Compare Binary",
    " Option Compare Database",
    " Option Compare Text",
    " Option Explicit",
    " Option Private Module",
    " Output",
    " Print",
    " Private ",
    " Property Get",
    " Property Let",
    " Property Set",
    " Public ",
    " Put ",
    " RaiseEvent ",
    " Randomize",
    " ReDim ",
    " Rem ",
    " Reset",
    " Resume",
    " RmDir ",
    " RSet ",
    " SavePicture ",
    " SaveSetting ",
    " Case ",
    " SendKeys ",
    " Set ",
    " SetAttr ",
    " Static ",
    " Step ",
    " Stop",
    " Sub ",
    " Then",
    " To ",
    " Type ",
    " Unload ",
    " Unlock ",
    " Until ",
    " Wend",
    " While ",
    " Width ",
    " With ",
    " WithEvents ",
    " Write ",
    " Alias ",
    " BF",
    " Binary ",
    " Boolean",
    " ByRef ",
    " Byte",
    " ByVal ",
    " Collection",
    " Control",
    " Empty",
    " False",
    " Integer",
    " Is ",
    " Lib ",
    " Long",
    " Left$(",
    " Nothing",
    " Null",
    " Option ",
    " Optional ",
    " ParamArray ",
    " Property ",
    " Single",
    " True",
    "\r\nWidth ",
    " Dir",
    " CurDir$",
    " CurDir",
    " FreeFile",
    " MsgBox ",
    " Right$(",
    " String",
    " Variant",
    " Not ",
    "Optional ",
    "ByVal ",
    "ByRef ",
    " Lcase$$(",
    " Left$(",
    " Command$",
    " Preserve ",
    " Mid$(",
    " Space$(",
};

// Placeholders for the pieces cut out of the text. After the escaping of step one every brace of
// the code text is preceded by a backslash, so a brace pair with a letter and digits inside can
// never come from the code itself, nor from a restored comment.
const std::string kLinePrefix = "{L} ";      // starts every line but the first
const std::string kContinuation = "_{J}\n";  // a line ending in "_" stays joined to the next
std::string CommentMark(size_t n) {
  return "{C" + std::to_string(n) + "}";
}
std::string LiteralMark(size_t n) {
  return "{S" + std::to_string(n) + "}";
}

struct KeywordRule {
  std::string searched;
  std::string coloured;
};

std::vector<KeywordRule> BuildRules() {
  std::vector<KeywordRule> rules;
  rules.reserve(kKeywords.size());
  for (std::string_view entry : kKeywords) {
    const bool leadingSpace = entry.front() == ' ';
    const char last = entry.back();
    std::string_view name = entry;
    while (!name.empty() && name.front() == ' ')
      name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
      name.remove_suffix(1);
    if (last == '(' && !name.empty() && name.back() == '(') name.remove_suffix(1);
    const std::string coloured = "\\cf3" + std::string(name) + "\\cf0";
    KeywordRule rule;
    if (leadingSpace) {
      rule.searched = std::string(entry);
      rule.coloured = " " + coloured + (last == ' ' ? "  " : last == '(' ? " (" : " ");
    } else if (last == '(') {
      rule.searched = " " + std::string(entry);
      rule.coloured = " " + coloured + " (";
    } else {
      // No searched space in front, so none is added: the preview shows the code unchanged.
      rule.searched = std::string(entry);
      rule.coloured = coloured + (last == ' ' ? "  " : " ");
    }
    rules.push_back(std::move(rule));
  }
  return rules;
}

const std::vector<KeywordRule>& Rules() {
  static const std::vector<KeywordRule> rules = BuildRules();
  return rules;
}

// The code with every line break as CR LF: text read from a file may break its lines with a lone
// LF or a lone CR, and each of them ends a line as CR LF does.
std::string WithCrLfBreaks(const std::string& code) {
  std::string out;
  out.reserve(code.size() + code.size() / 32);
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '\r' || code[i] == '\n') {
      out += "\r\n";
      if (code[i] == '\r' && i + 1 < code.size() && code[i + 1] == '\n') ++i;
    } else {
      out += code[i];
    }
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t at = text.find("\r\n", start);
    if (at == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
}

// Cuts the comment out of one line: from the first apostrophe to the end, unless that apostrophe
// lies inside the line's first string literal.
void CutComment(std::string& line, std::vector<std::string>& comments) {
  const size_t p = line.find('\'');
  if (p == std::string::npos) return;
  const size_t q = line.find('"');
  if (q != std::string::npos && q < p) {
    const size_t close = line.find('"', q + 1);
    if (close != std::string::npos && close > p) return;
  }
  comments.push_back("\\cf1 " + line.substr(p) + "\\cf0 ");
  line = line.substr(0, p) + CommentMark(comments.size() - 1);
}

// Cuts out every closed string literal; a quotation mark without a partner ends the search.
void CutLiterals(std::string& line, std::vector<std::string>& literals) {
  size_t s = line.find('"');
  while (s != std::string::npos) {
    const size_t e = line.find('"', s + 1);
    if (e != std::string::npos) {
      literals.push_back("\\cf2 " + line.substr(s, e - s + 1) + "\\cf0 ");
      line = line.substr(0, s) + LiteralMark(literals.size() - 1) + line.substr(e + 1);
    }
    s = line.find('"', s + 1);
  }
}

// Puts every cut-out piece back in one pass. Each placeholder stands in the text exactly once,
// and no piece holds a placeholder, so this is the same as replacing them one by one.
std::string RestorePieces(const std::string& text, const std::vector<std::string>& comments,
                          const std::vector<std::string>& literals) {
  std::string out;
  out.reserve(text.size() * 2);
  size_t start = 0;
  for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    if (at + 3 >= text.size() || (text[at + 1] != 'C' && text[at + 1] != 'S')) continue;
    size_t end = at + 2;
    size_t n = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - at < 12)
      n = n * 10 + static_cast<size_t>(text[end++] - '0');
    if (end == at + 2 || end >= text.size() || text[end] != '}') continue;
    const std::vector<std::string>& pieces = text[at + 1] == 'C' ? comments : literals;
    if (n >= pieces.size()) continue;
    out.append(text, start, at - start);
    out += pieces[n];
    start = end + 1;
    at = end;
  }
  out.append(text, start, std::string::npos);
  return out;
}

}  // namespace

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  // Most searched texts begin with a space, and code is full of spaces: look for the first
  // other character instead and check the spaces before it. The matches found are the same
  // leftmost, non-overlapping ones.
  const size_t k = std::min(from.find_first_not_of(' '), from.size() - 1);
  const std::string_view anchor = std::string_view(from).substr(k);
  const std::string_view lead = std::string_view(from).substr(0, k);
  auto next = [&](size_t start) {
    for (size_t a = text.find(anchor, start + k); a != std::string::npos;
         a = text.find(anchor, a + 1)) {
      if (std::string_view(text).substr(a - k, k) == lead) return a - k;
    }
    return std::string::npos;
  };
  size_t at = next(0);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + (to.size() > from.size() ? text.size() / 8 : 0));
  size_t start = 0;
  while (at != std::string::npos) {
    out.append(text, start, at - start);
    out += to;
    start = at + from.size();
    at = next(start);
  }
  out.append(text, start, std::string::npos);
  text = std::move(out);
}

std::string CharsetFontSuffix(int16_t charset) {
  switch (charset) {
    case 128:
      return "Jap";
    case 129:
      return "Kor";
    case 134:
      return "Sim";
    case 136:
      return "Tra";
    case 161:
      return "Greek";
    case 162:
      return "Tur";
    case 177:
      return "Heb";
    case 178:
      return "Ara";
    case 186:
      return "Baltic";
    case 204:
      return "Cyr";
    case 238:
      return "CE";
    default:
      return "";
  }
}

namespace {

// The colouring pipeline, stage by stage. `step(line, stage)` runs one stage and answers whether
// to go on; the stages themselves need no service, so the pipeline runs bare or guarded.
template <class StepRunner>
std::string Pipeline(const std::string& code, int16_t charset, StepRunner&& step) {
  std::vector<std::string> comments;
  std::vector<std::string> literals;
  std::string text;
  std::vector<std::string> lines;
  std::string body;
  std::string rtf;

  // Prepare: a leading space lets entries that need one match at the very start.
  if (!step(10, [&] {
        text = " " + WithCrLfBreaks(code);
        ReplaceAll(text, "\\", "\\\\");
        ReplaceAll(text, "{", "\\{");
        ReplaceAll(text, "}", "\\}");
        ReplaceAll(text, "_\r\n", kContinuation);
        ReplaceAll(text, "\r\n", "\r\n" + kLinePrefix);
        lines = SplitLines(text);
      }))
    return rtf;
  if (!step(20, [&] {
        for (std::string& line : lines)
          CutComment(line, comments);
      }))
    return rtf;
  if (!step(30, [&] {
        for (std::string& line : lines)
          CutLiterals(line, literals);
      }))
    return rtf;
  if (!step(40, [&] {
        text.clear();
        for (size_t i = 0; i < lines.size(); ++i) {
          if (i > 0) text += "\r\n";
          text += lines[i];
        }
      }))
    return rtf;
  if (!step(50, [&] {
        for (const KeywordRule& rule : Rules())
          ReplaceAll(text, rule.searched, rule.coloured);
      }))
    return rtf;
  if (!step(60, [&] { text = RestorePieces(text, comments, literals); })) return rtf;
  if (!step(70, [&] {
        ReplaceAll(text, std::string(80, '-'), "");
        ReplaceAll(text, kContinuation, "_\r\n");
        ReplaceAll(text, "\r\n" + kLinePrefix, "\r\n");
        ReplaceAll(text, "\r\n", "\r\n\\par ");
        if (!text.empty()) text.erase(0, 1);
        body = std::move(text);
      }))
    return rtf;
  step(80, [&] {
    std::string doc =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Courier "
        "New";
    const std::string suffix = CharsetFontSuffix(charset);
    if (!suffix.empty()) doc += " " + suffix;
    doc += ";}}\r\n";
    doc +=
        "{\\colortbl "
        ";\\red0\\green187\\blue0;\\red187\\green0\\blue0;\\red0\\green0\\blue187;}\r\n";
    doc += "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    doc += body;
    doc += "\r\n\\par }";
    rtf = std::move(doc);
  });
  return rtf;
}

}  // namespace

std::string CodeToRTF(const std::string& code, int16_t charset) {
  return Pipeline(code, charset, [](int32_t, auto&& stage) {
    stage();
    return true;
  });
}

std::string MakeRTF(std::string code, int16_t charset) {
  ProcGuard proc("mCodeConverter", "MakeRTF");
  return Pipeline(code, charset,
                  [&](int32_t line, auto&& stage) { return proc.Step(line, stage); });
}

}  // namespace zazav::mCodeConverter
