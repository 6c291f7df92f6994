#pragma once

// Generated VB6 procedures and modules for the error-handler engine's property tests, run tests
// and benchmarks: space, tab and mixed indents, blank and blank-looking lines, comments (with
// colons, continued, holding "On Error GoTo 0"), Rem, continued declarations and statements,
// If/ElseIf/Else and one-line Ifs, nested and empty Select Case (opening its line, or after a
// statement and a colon, a label, or a line number and a tab), loops closed at the left
// margin, With blocks, #If blocks, named labels with jumps, user line numbers with and without
// jumps to them, colon-joined statements, strings holding "On Error GoTo 0" and colons, one-line
// procedures and lines after the last End; comments and statements whose first word ends with
// ":", Rem comments with colons, comments that name a fence tag or hold letters of the code page,
// "Else: x = 2", indented labels, "Case(1)", "Case\"a\"" and "Select Case(x)", and continued
// statements and declarations that go on through a line of "_" alone (at the margin, after
// blanks or a tab); after the last End of a module, directives, runs of NUL bytes that pad a
// file and comments, at the margin or indented; on request, lines of 1,016 to 1,023 characters,
// the longest VB holds, and procedures written whole in each branch of an #If, now and then alike.
// Everything a seed decides is reproducible.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zazav::test {

class VbCodeGen {
 public:
  explicit VbCodeGen(uint64_t seed)
      : rng_(seed),
        extra_(seed ^ 0x9e3779b97f4a7c15ull),
        lone_(seed ^ 0x5851f42d4c957f2dull),
        long_(seed ^ 0x2545f4914f6cdd1dull),
        twin_(seed ^ 0x6a09e667f3bcc909ull),
        trail_(seed ^ 0xbb67ae8584caa73bull),
        cr_(seed ^ 0x3c6ef372fe94f82bull) {}

  // Now and then a statement or a comment as long as VB holds, or nearly: the numbers or the
  // padding an insertion adds can take it past that.
  void WithLongLines() { longLines_ = true; }
  // Now and then procedures written whole in each branch of an #If (#If 0, #ElseIf, #Else; two
  // or three copies of one name and kind, one or two procedures a branch; a copy's body is its
  // own, or now and then the first copy's).
  void WithTwins() { twins_ = true; }
  // Now and then a carriage return without a line feed after it, a character of its line: in a
  // comment, a string, a line of its own, and among the NUL bytes that pad a file.
  void WithLoneCrs() { loneCrs_ = true; }

  struct Proc {
    std::string text;  // declaration line to last line, CR LF between lines
    std::string name;
    std::string memberType;    // "Sub", "Function" or "Property"
    bool oneLine = false;      // "Sub X(): End Sub"
    bool numberJumps = false;  // jumps to its own line numbers
    std::string head;          // "Sub ", "Function ", "Property Get " ...
    std::string bare;          // the text up to its End line: what stands after it left out
    bool lineNumbers = false;  // holds line numbers of its own at the left margin
  };

  // One procedure. `trailing`: lines after the End line (the last procedure of a module).
  // `copyOf`: a copy of that procedure, as written in another branch of an #If: its name and
  // kind, a body of its own.
  Proc Procedure(bool trailing = false, int size = -1, const Proc* copyOf = nullptr) {
    Proc p;
    indent_ = Pick<std::string>({"    ", "    ", "    ", "  ", "\t", "   "});
    out_.clear();
    labels_.clear();
    nextNumber_ = 10;
    numbers_.clear();
    numbered_ = Chance(0.15);
    numberJumps_ = numbered_ && Chance(0.4);
    p.numberJumps = numberJumps_;
    p.lineNumbers = numbered_;
    int kind = R(10);
    std::string mods = Pick<std::string>({"", "Public ", "Private ", "Private ", "Friend ",
                                          "Public Static ", "Private Static ", "Static "});
    p.name = NewName(Pick<std::string>({"Do", "Get", "Load", "cmd", "Calc", "txt", "Item"}));
    if (p.name.rfind("cmd", 0) == 0 || p.name.rfind("txt", 0) == 0)
      p.name += Pick<std::string>({"_Click", "_Change", "_KeyPress"});
    if (copyOf) {
      p.name = copyOf->name;
      kind = copyOf->memberType == "Sub" ? 0 : (copyOf->memberType == "Function" ? 5 : 8);
    }
    std::string head, params, tail;
    if (kind < 5) {
      p.memberType = "Sub";
      head = "Sub ";
      params = Pick<std::string>({"", "ByVal fFunction As Long", "ByVal a As Long, b As String",
                                  "ByRef sFunction As String, Optional ByVal n As Long = 1"});
    } else if (kind < 8) {
      p.memberType = "Function";
      head = "Function ";
      params = Pick<std::string>({"", "ByVal x As Double", "ByVal sSub As String, n As Long"});
      tail = Pick<std::string>({" As Long", " As String", " As Variant", ""});
    } else {
      p.memberType = "Property";
      int pk = R(3);
      if (copyOf)
        pk = copyOf->head == "Property Get " ? 0 : (copyOf->head == "Property Let " ? 1 : 2);
      head = pk == 0 ? "Property Get " : (pk == 1 ? "Property Let " : "Property Set ");
      params = pk == 0 ? "" : (pk == 1 ? "ByVal vNew As Long" : "ByVal oNew As Object");
      tail = pk == 0 ? " As Long" : "";
      if (mods.find("Static") != std::string::npos && Chance(0.5)) mods = "Public ";
    }
    kindWord_ = p.memberType;
    p.head = head;
    std::string decl = mods + head + p.name + "(" + params + ")" + tail;
    if (Chance(0.05)) {  // a one-line procedure
      p.oneLine = true;
      p.text = mods + head + p.name + "(" + params + ")" + tail + ": End " + p.memberType;
      p.bare = p.text;
      return p;
    }
    if (!params.empty() && Chance(0.25)) {
      // A declaration continued over lines.
      const size_t comma = params.find(", ");
      if (comma != std::string::npos) {
        out_.push_back(mods + head + p.name + "(" + params.substr(0, comma) + ", _");
        LoneUnderscore("");
        out_.push_back(Pick<std::string>({"        ", "    ", "\t\t", "   "}) +
                       params.substr(comma + 2) + ")" + tail);
      } else {
        out_.push_back(mods + head + p.name + "( _");
        LoneUnderscore("");
        out_.push_back("    " + params + ")" + tail);
      }
    } else if (mods.size() > 1 && Chance(0.05)) {
      out_.push_back(mods.substr(0, mods.size() - 1) + " _");
      LoneUnderscore("");
      out_.push_back("    " + head + p.name + "(" + params + ")" + tail);
    } else {
      out_.push_back(decl);
    }
    const int labelCount = R(4) == 0 ? 1 + R(2) : 0;
    for (int i = 0; i < labelCount; ++i)
      labels_.push_back(NewName(Pick<std::string>({"Retry", "Done", "Again", "Lbl"})));
    pendingLabels_ = labels_;
    Body(1, size < 0 ? 3 + R(14) : size);
    while (!pendingLabels_.empty()) {  // every label is defined once
      Emit(pendingLabels_.back() + ":", false);
      pendingLabels_.pop_back();
    }
    if (R(20) == 0) out_.push_back("");
    out_.push_back("End " + p.memberType + (Chance(0.05) ? " ' done" : ""));
    p.bare = Join(out_);
    if (trailing) {
      // The last copy of a procedure written in #If branches: the #If ends after it.
      if (copyOf && Twin(0.7)) out_.push_back(std::string(Twin(0.3) ? "  " : "") + "#End If");
      for (int i = R(3); i > 0; --i)
        out_.push_back(Pick<std::string>({"", "' after the end", "    ' indented note", "'"}));
      for (const std::string& line : FileEnd())
        out_.push_back(line);
    }
    p.text = Join(out_);
    return p;
  }

  // A module's code: declarations, then procedures, `procedures` of them.
  std::string Module(int procedures, bool withMarkers = false) {
    std::string text = "Option Explicit\r\n\r\nPrivate mCount As Long\r\n";
    if (Chance(0.5)) text += "Private Const kName As String = \"On Error GoTo 0\"\r\n";
    for (int i = 0; i < procedures; ++i) {
      text += "\r\n";
      if (withMarkers && R(6) == 0) text += "'errMarker: Skip\r\n";
      if (twins_ && Twin(0.15)) {
        text += Twins(withMarkers);
        if (i + 1 == procedures)
          for (const std::string& line : FileEnd())
            text += line + "\r\n";
        continue;
      }
      Proc p = Procedure(i + 1 == procedures);
      text += p.text + "\r\n";
    }
    return text;
  }

  // One or two procedures written whole in each branch of an #If: two or three copies of each,
  // of one name and kind, with bodies of their own; now and then a marker above a copy.
  std::string Twins(bool withMarkers = false) {
    const int branches = Twin(0.3) ? 3 : 2;
    const int perBranch = Twin(0.25) ? 2 : 1;
    std::vector<Proc> firsts;
    std::string text =
        "#If " + std::string(Twin(0.5) ? "0" : (Twin(0.5) ? "Win32" : "VBA7")) + " Then\r\n";
    for (int b = 0; b < branches; ++b) {
      if (b > 0) text += b + 1 < branches ? "#ElseIf Win16 Then\r\n" : "#Else\r\n";
      for (int k = 0; k < perBranch; ++k) {
        if (withMarkers && Twin(0.15)) text += "'errMarker: Skip\r\n";
        const Proc* first = b > 0 ? &firsts[static_cast<size_t>(k)] : nullptr;
        const Proc p = first && Twin(0.3) ? *first : Procedure(false, -1, first);
        if (b == 0) firsts.push_back(p);
        text += p.text + "\r\n";
      }
    }
    return text + "#End If\r\n";
  }

  int R(int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  template <class T>
  T Pick(std::initializer_list<T> items) {
    return *(items.begin() + R(static_cast<int>(items.size())));
  }

 private:
  // The shapes below are drawn from a stream of their own, so that the rest of what a seed
  // gives stays as it was without them.
  bool Extra(double p) { return std::uniform_real_distribution<double>(0, 1)(extra_) < p; }
  template <class T>
  T ExtraPick(std::initializer_list<T> items) {
    const auto n = static_cast<int>(items.size());
    return *(items.begin() + std::uniform_int_distribution<int>(0, n - 1)(extra_));
  }

  // A line whose first word ends with ":" and that is no label (a comment, statements joined
  // with ":"), a Rem comment, a comment that names a fence tag or holds letters of the code
  // page; at the body's indent, or left of it.
  void ExtraLine(const std::string& in) {
    const std::string indent = ExtraPick<std::string>({in, in, in, "", "  "});
    out_.push_back(indent + ExtraPick<std::string>({
                                "'TODO: check A",
                                "'Note: positive",
                                "'(see: the manual)",
                                "Rem TODO: check",
                                "f(0).Close: Set f(0) = Nothing",
                                "Do: DoEvents: Loop Until n > 3",
                                "Debug.Print \"x\": n = 1",
                                "' the block below '<errFooter> holds the handler",
                                "' see '<errHeader> and '</errHeader>",
                                "'Caf\xE9: pr\xEAt",
                            }));
  }

  // Now and then a line of "_" alone, which goes on with the statement as " _" does; drawn from
  // a stream of its own, as the extra shapes are. A number may follow it: no line number, as
  // the statement goes on.
  bool LoneUnderscore(const std::string& in) {
    if (std::uniform_real_distribution<double>(0, 1)(lone_) >= 0.3) return false;
    const auto pick = std::uniform_int_distribution<int>(0, 4)(lone_);
    const std::string before[] = {"", " ", in, "\t", in + "\t"};
    out_.push_back(before[pick] + "_");
    return true;
  }

  static std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i) text += "\r\n";
      text += lines[i];
    }
    return text;
  }

  std::string NewName(const std::string& stem) { return stem + std::to_string(++serial_); }

  std::string Ind(int depth) const {
    std::string s;
    for (int i = 0; i < depth; ++i)
      s += indent_;
    return s;
  }

  // One line; `numberable` lines get the procedure's own line number when it has them.
  void Emit(const std::string& line, bool numberable) {
    if (loneCrs_ && std::uniform_real_distribution<double>(0, 1)(cr_) < 0.1) {
      const std::string lines[] = {Ind(1) + "' a\rnote", Ind(1) + "sText = \"c\rd\"", "\r"};
      out_.push_back(lines[std::uniform_int_distribution<int>(0, 2)(cr_)]);
    }
    if (numbered_ && numberable) {
      const int n = nextNumber_;
      nextNumber_ += 10;
      numbers_.push_back(n);
      std::string body = line;
      if (Chance(0.5)) {  // the number replaces part of the indentation
        size_t b = 0;
        while (b < body.size() && body[b] == ' ')
          ++b;
        body = std::string(b > 4 ? b - 4 : 0, ' ') + body.substr(b);
      }
      out_.push_back(std::to_string(n) + " " + body);
    } else {
      out_.push_back(line);
    }
  }

  std::string Var() {
    return Pick<std::string>({"x", "n", "sText", "mCount", "v(1)", "oItem.Value"});
  }

  std::string Simple() {
    switch (R(14)) {
      case 0:
        return Var() + " = " + Var() + " + 1";
      case 1:
        return "Call DoWork(" + Var() + ", \"a:b\")";
      case 2:
        return "Debug.Print \"On Error GoTo 0\"; " + Var();
      case 3:
        return "MsgBox \"Say \"\"On Error GoTo 0\"\" here\", vbInformation";
      case 4:
        return "x = 1: y = 2";
      case 5:
        return "sText = Mid$(sText, 2) & \"'not a comment\"";
      case 6:
        return "Set oItem = Nothing";
      case 7:
        return "DoEvents";
      case 8:
        return "n = n * 2 ' doubled";
      case 9:
        return "Err.Clear";
      case 10:
        return "Exit " + kindWord_;
      case 11:
        return "Print #1, sText";
      case 12:
        return "v = Array(1, 2, 3)";
      default:
        return "Beep";
    }
  }

  // A line of 1,016 to 1,023 characters, its indentation included; drawn from a stream of its
  // own, as the extra shapes are.
  void LongLine(const std::string& in) {
    if (!longLines_ || std::uniform_real_distribution<double>(0, 1)(long_) >= 0.02) return;
    const size_t length = 1016 + std::uniform_int_distribution<size_t>(0, 7)(long_);
    const bool comment = std::uniform_int_distribution<int>(0, 1)(long_);
    const std::string head = in + (comment ? "' " : "Print #1, \"");
    std::string line = head + std::string(length - head.size() - (comment ? 0 : 1), 'x');
    out_.push_back(comment ? line : line + "\"");
  }

  void Body(int depth, int budget) {
    const std::string in = Ind(depth);
    for (int step = 0; step < budget; ++step) {
      LongLine(in);
      if (Extra(0.08)) ExtraLine(in);
      if (depth == 1 && !pendingLabels_.empty() && R(5) == 0) {
        // Now and then indented, as VB would not keep it.
        out_.push_back((Extra(0.1) ? in : std::string()) + pendingLabels_.back() + ":" +
                       (Chance(0.3) ? " " + Simple() : ""));
        pendingLabels_.pop_back();
        continue;
      }
      const int what = R(depth > 3 ? 12 : 30);
      switch (what) {
        case 0:
        case 1:
        case 2:
        case 3:
          Emit(in + Simple(), true);
          break;
        case 4:
          out_.push_back(in + Pick<std::string>({"' a note", "' On Error GoTo 0 is switched off",
                                                 "'TODO: check this", "Rem remark",
                                                 "' see: \"quoted\" text", "'"}));
          break;
        case 5:
          out_.push_back(Pick<std::string>({"", "", "   ", "\t"}));
          break;
        case 6:
          Emit(in + Pick<std::string>({"Dim i As Long", "Dim s As String, t As String",
                                       "Const kMax As Long = 10", "ReDim v(10)",
                                       "Static nCalls As Long"}),
               false);
          break;
        case 7:
          Emit(in + Pick<std::string>({"On Error GoTo 0", "On Error Resume Next",
                                       "On Error GoTo 0 ' switch it off"}),
               true);
          break;
        case 8:
          if (!labels_.empty())
            Emit(in + Pick<std::string>({"GoTo ", "If n > 3 Then GoTo ", "On Error GoTo "}) +
                     labels_[static_cast<size_t>(R(static_cast<int>(labels_.size())))],
                 true);
          else
            Emit(in + Simple(), true);
          break;
        case 9:
          if (numberJumps_ && !numbers_.empty()) {
            const int n = numbers_[static_cast<size_t>(R(static_cast<int>(numbers_.size())))];
            Emit(in + Pick<std::string>({"GoTo ", "If x Then ", "Resume ", "GoSub "}) +
                     std::to_string(n),
                 true);
          } else {
            Emit(in + "If x Then y = 1 Else y = 2", true);
          }
          break;
        case 10:
          // A statement continued over lines.
          Emit(in + "sText = \"first part\" & _", true);
          out_.push_back(in + indent_ + "\"second: part\" & _");
          if (LoneUnderscore(in) && std::uniform_int_distribution<int>(0, 1)(lone_))
            out_.push_back(in + indent_ + "100");
          else
            out_.push_back(in + indent_ + "sText");
          break;
        case 11:
          // A comment continued over lines: the next line is comment too.
          out_.push_back(in + "' this comment goes on _");
          // The continuation takes the next line even when it is blank, which ends the comment.
          out_.push_back(Chance(0.3) ? std::string() : in + "  10 GoTo nowhere: still comment");
          break;
        case 12:
        case 13:
        case 14: {
          Emit(in + "If " + Var() + " > 0 Then", true);
          Body(depth + 1, 1 + R(3));
          if (Chance(0.4)) {
            Emit(in + "ElseIf x = 2 Then", true);
            Body(depth + 1, 1 + R(2));
          }
          if (Chance(0.5)) {
            Emit(in + (Extra(0.3) ? "Else: x = 2" : "Else"), true);
            Body(depth + 1, R(3));
          }
          Emit(in + "End If", true);
          break;
        }
        case 15:
        case 16: {
          const std::string select =
              Extra(0.3) ? "Select Case(" + Var() + ")" : "Select Case " + Var();
          switch (R(6)) {
            case 0:
              Emit(in + "n = n + 1: " + select, true);
              break;
            case 1:
              out_.push_back(NewName("Sel") + ": " + select);
              break;
            case 2: {  // a line number of the user's, which a tab follows
              const int n = nextNumber_;
              nextNumber_ += 10;
              numbers_.push_back(n);
              out_.push_back(std::to_string(n) + "\t" + select);
              break;
            }
            default:
              Emit(in + select, true);
              break;
          }
          if (R(4) == 0) {  // an empty Select
            Emit(in + "End Select", false);
            break;
          }
          if (Chance(0.2)) out_.push_back(in + Pick<std::string>({"' the cases", "Rem cases"}));
          const int cases = 1 + R(3);
          for (int c = 0; c < cases; ++c) {
            const std::string cs =
                Pick<std::string>({"Case 1", "Case 2, 3", "Case Is > 10", "Case \"a:b\""});
            Emit(in + (Extra(0.3) ? ExtraPick<std::string>({"Case(1)", "Case\"a\"", "Case(2), 3"})
                                  : cs),
                 c > 0);
            Body(depth + 1, R(3));
          }
          if (Chance(0.5)) {
            Emit(in + "Case Else", true);
            Body(depth + 1, R(2));
          }
          Emit(in + "End Select", true);
          break;
        }
        case 17:
        case 18: {
          const bool margin = Chance(0.3);  // closed at the left margin
          const int loop = R(3);
          Emit(in + (loop == 0 ? "For i = 1 To 10"
                               : (loop == 1 ? "Do While n < 10" : "While n > 0")),
               true);
          Body(depth + 1, 1 + R(3));
          const std::string close =
              loop == 0 ? Pick<std::string>({"Next", "Next i"}) : (loop == 1 ? "Loop" : "Wend");
          Emit((margin ? std::string() : in) + close, true);
          break;
        }
        case 19: {
          Emit(in + "With oItem", true);
          Emit(in + indent_ + ".Value = 1", true);
          Emit(in + "End With", true);
          break;
        }
        case 20: {
          const std::string d = Chance(0.5) ? std::string() : in;
          out_.push_back(d + "#If DEBUG_MODE Then");
          Body(depth, 1 + R(2));
          if (Chance(0.5)) {
            out_.push_back(d + "#Else");
            Body(depth, R(2));
          }
          out_.push_back(d + "#End If");
          break;
        }
        case 21:
          Emit(in + Pick<std::string>({"If x Then Exit " + kindWord_, "If n = 0 Then n = 1: x = 2",
                                       "If x Then y = 1 Else y = 2 ' one line"}),
               true);
          break;
        default:
          Emit(in + Simple(), true);
          break;
      }
    }
  }

  // The twins' choices, from a stream of their own, as the extra shapes are.
  bool Twin(double p) { return std::uniform_real_distribution<double>(0, 1)(twin_) < p; }

  // What may stand after the last End of a module besides comments: a directive, a comment or a
  // Rem, then a line of NUL bytes that a tool padded the file with (only lines of NUL bytes may
  // follow it), at the margin or indented; drawn from a stream of their own, as the extra shapes
  // are.
  std::vector<std::string> FileEnd() {
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(trail_); };
    const std::string indent[] = {"", "", "  ", "    ", "\t", "       "};
    const std::string line[] = {"#End If", "#Else", "' the end", "Rem end of module"};
    std::vector<std::string> lines;
    for (int i = pick(3); i > 0; --i)
      lines.push_back(indent[pick(6)] + line[pick(4)]);
    for (int i = pick(4) - 1; i > 0; --i) {
      std::string nuls(pick(2) ? 8 : 3, '\0');
      if (loneCrs_ && std::uniform_int_distribution<int>(0, 1)(cr_)) nuls[1] = '\r';
      lines.push_back(indent[pick(6)] + nuls);
    }
    return lines;
  }

  std::mt19937_64 rng_, extra_, lone_, long_, twin_, trail_, cr_;
  bool longLines_ = false, twins_ = false, loneCrs_ = false;
  std::string indent_;
  std::string kindWord_;
  std::vector<std::string> out_;
  std::vector<std::string> labels_, pendingLabels_;
  bool numbered_ = false, numberJumps_ = false;
  int nextNumber_ = 10;
  std::vector<int> numbers_;
  int serial_ = 0;
};

}  // namespace zazav::test
