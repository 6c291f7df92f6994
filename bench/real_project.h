/*
 * Writes a VB6-shaped project of forms, classes and modules whose bytes depend only on the
 * ProjectShape, because every generator draws from one Rng started at a fixed seed.
 * RealShapedProject makes its draws in a fixed order, forms then classes then modules, so changing
 * any generator or that order changes every component generated after it. Each component generator
 * appends CR LF lines through Line. A form's designer block is built by the recursive Control,
 * which also collects the event handler names that Procedures writes first and the .frx size that
 * the form's random companion file gets. All text is built in memory and written only at the end,
 * with the project file first.
 */
#pragma once

// A real-shaped VB6 project, generated the same in every run: forms with nested designer blocks,
// property blocks, control arrays and .frx companions, classes with their BEGIN block and member
// attributes, modules of thousands of lines; procedures of ordinary statements with comments,
// strings, continued lines, blocks and handlers.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/vbide/vbfile.h"

namespace bench {

// A small deterministic generator: the project is the same in every run.
struct Rng {
  // The whole state, set by aggregate initialization; each Next advances it once.
  uint64_t s;
  // A 64-bit linear congruential step; only the top 31 bits are returned, so values lie in 0 to
  // 2^31 - 1.
  uint32_t Next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(s >> 33);
  }
  // Inclusive on both ends, so Range(8, 60) gives one of 53 values. It takes one draw and needs hi
  // >= lo.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % uint32_t(hi - lo + 1)); }
};

inline void Line(std::string& t, const std::string& l) {
  t += l;
  t += "\r\n";
}

// The body of a procedure: the statements real code is made of, with comments, strings that hold
// colons and quotes, continued lines, blocks and a handler.
inline void Body(std::string& t, Rng& r, const std::string& where, int lines,
                 const char* exitWord) {
  Line(t, "    On Error GoTo ErrHandler");
  Line(t, "    Dim i As Long, n As Long, s As String");
  Line(t, "    Dim rs As ADODB.Recordset");
  // k counts the lines the loop writes. A group of several lines is written whole, so the loop can
  // end up to four lines past `lines`: k = 7 of 8, followed by a five-line If block, ends at 12.
  int k = 0;
  while (k < lines) {
    // Each pass draws one of nine statement shapes; the default branch stands for shape 8 and
    // makes one more draw for its factor.
    switch (r.Next() % 9) {
      case 0:
        Line(t, "    ' keep the totals in step with the grid (" + std::to_string(k) + ")");
        ++k;
        break;
      case 1:
        Line(t,
             "    s = \"SELECT Id, Name FROM Items WHERE Kind = \" & CStr(n) & \" ORDER BY "
             "Name\"");
        ++k;
        break;
      case 2:
        Line(t, "    If n > " + std::to_string(k) + " Then");
        Line(t, "        n = n - 1: s = s & \"x: \"\"y\"\"\"");
        Line(t, "    ElseIf n = 0 Then");
        Line(t, "        Exit " + std::string(exitWord));
        Line(t, "    End If");
        k += 5;
        break;
      case 3:
        Line(t, "    For i = 1 To mItems.Count");
        Line(t, "        n = n + mItems(i).Size ' running total");
        Line(t, "    Next i");
        k += 3;
        break;
      case 4:
        Line(t, "    Call LogMessage(\"" + where + "\", _");
        Line(t, "                    \"value \" & CStr(n), _");
        Line(t, "                    vbInformation)");
        k += 3;
        break;
      case 5:
        Line(t, "    Select Case n");
        Line(t, "        Case 1: s = \"one\"");
        Line(t, "        Case 2 To 9: s = \"some\"");
        Line(t, "        Case Else: s = vbNullString");
        Line(t, "    End Select");
        k += 5;
        break;
      case 6:
        Line(t, "");
        ++k;
        break;
      case 7:
        Line(t, "    Set rs = gConn.Execute(s)");
        Line(t, "    Do While Not rs.EOF");
        Line(t, "        n = n + rs!Id: rs.MoveNext");
        Line(t, "    Loop");
        k += 4;
        break;
      default:
        Line(t, "    mTotal = mTotal + n * " + std::to_string(r.Range(2, 99)));
        ++k;
        break;
    }
  }
  // The handler label comes after an Exit, so ErrHandler is reached only through the On Error line
  // at the top.
  Line(t, "    Exit " + std::string(exitWord));
  Line(t, "ErrHandler:");
  Line(t, "    Err.Raise Err.Number, \"" + where + "\", Err.Description");
}

inline void Procedures(std::string& t, Rng& r, const std::string& component, int lines,
                       bool withAttributes, const std::vector<std::string>& events) {
  int p = 0;
  size_t event = 0;
  // Size is measured from here, so text already in t, such as the header and declarations, does
  // not count toward `lines`.
  const size_t start = t.size();
  // `lines` becomes a byte budget at 38 bytes a line: a target of 150 stops once 5700 bytes have
  // been appended, after the whole procedure that crosses that mark.
  while (static_cast<int>((t.size() - start) / 38) < lines) {
    // Drawn before the event check, so every procedure, whether handler or member, takes one draw
    // for its body length.
    const int len = r.Range(8, 60);
    Line(t, "");
    // Event handlers come first, one per procedure, in the order they were collected. If the
    // budget runs out first, the remaining events get no handler.
    if (event < events.size()) {
      Line(t, "Private Sub " + events[event] + "()");
      Body(t, r, component + "." + events[event], len, "Sub");
      Line(t, "End Sub");
      ++event;
      continue;
    }
    const std::string name = "Member" + std::to_string(p++);
    // Four member shapes. Only the Function and the Property Get take Attribute lines, only when
    // withAttributes is set, and these lines sit right after the header.
    switch (r.Next() % 4) {
      case 0:
        Line(t, "Public Function " + name + "(ByVal Key As String, _");
        Line(t, "        Optional ByVal Default As Long = 0) As Long");
        if (withAttributes) Line(t, "Attribute " + name + ".VB_Description = \"Looks it up.\"");
        Body(t, r, component + "." + name, len, "Function");
        Line(t, "End Function");
        break;
      case 1:
        Line(t, "Private Sub " + name + "(ByRef Items() As String)");
        Body(t, r, component + "." + name, len, "Sub");
        Line(t, "End Sub");
        break;
      case 2:
        Line(t, "Public Property Get " + name + "() As Variant");
        if (withAttributes) {
          Line(t, "Attribute " + name + ".VB_Description = \"The value.\"");
          Line(t, "Attribute " + name + ".VB_ProcData.VB_Invoke_Property = \";Data\"");
        }
        Body(t, r, component + "." + name, len, "Property");
        Line(t, "End Property");
        break;
      default:
        Line(t, "Public Property Let " + name + "(ByVal Value As Variant)");
        Body(t, r, component + "." + name, len, "Property");
        Line(t, "End Property");
        break;
    }
  }
}

// Fixed lines come first, including a Declare continued over two lines. Then come 4 to 20 Long
// fields and mTotal, which Body's default statement adds to.
inline void Declarations(std::string& t, Rng& r) {
  Line(t, "Option Explicit");
  Line(t, "");
  Line(t, "Private Declare Function GetTickCount Lib \"kernel32\" () As Long");
  Line(t, "Private Declare Function SendMessage Lib \"user32\" Alias \"SendMessageA\" _");
  Line(t,
       "    (ByVal hWnd As Long, ByVal wMsg As Long, ByVal wParam As Long, lParam As Any) As "
       "Long");
  const int n = r.Range(4, 20);
  for (int k = 0; k < n; ++k)
    Line(t, "Private mValue" + std::to_string(k) + " As Long");
  Line(t, "Private mTotal As Currency");
}

// Pads the key to 16 columns: Height gets 10 spaces before "=   value". Keys of 16 characters or
// more are left as they are.
inline void Property(std::string& t, const std::string& indent, const std::string& key,
                     const std::string& value) {
  std::string padded = key;
  if (padded.size() < 16) padded.resize(16, ' ');
  Line(t, indent + padded + "=   " + value);
}

// A nested property block whose properties sit three spaces deeper than the caller's indent.
inline void Font(std::string& t, const std::string& indent) {
  Line(t, indent + "BeginProperty Font ");
  Property(t, indent + "   ", "Name", "\"Tahoma\"");
  Property(t, indent + "   ", "Size", "8.25");
  Property(t, indent + "   ", "Charset", "0");
  Property(t, indent + "   ", "Weight", "400");
  Property(t, indent + "   ", "Underline", "0   'False");
  Property(t, indent + "   ", "Italic", "0   'False");
  Property(t, indent + "   ", "Strikethrough", "0   'False");
  Line(t, indent + "EndProperty");
}

// One control (a container holds more of them), with the events its code handles.
inline void Control(std::string& t, Rng& r, const std::string& form, int depth, int& serial,
                    int& frxOffset, std::vector<std::string>& events) {
  // Three spaces of indent per depth; the control's properties sit one level deeper.
  const std::string indent(static_cast<size_t>(3 * depth), ' ');
  const std::string in = indent + "   ";
  // Containers (kinds 4 and 5) can be drawn only below depth 2. FormText starts at depth 1 and a
  // container's children are at depth 2, so nesting stops two levels under the form and the
  // recursion ends.
  const int kind = depth < 2 ? static_cast<int>(r.Next() % 6) : static_cast<int>(r.Next() % 4);
  // serial is shared by the whole form, so each control's name is unique within it; all labels of
  // one array share one id.
  const int id = serial++;
  // Each call draws four positions in a fixed order, so every control, and every label of an
  // array, advances the generator by four.
  auto common = [&](int tab) {
    Property(t, in, "Height", std::to_string(r.Range(255, 3000)));
    Property(t, in, "Left", std::to_string(r.Range(60, 6000)));
    Property(t, in, "TabIndex", std::to_string(tab));
    Property(t, in, "Top", std::to_string(r.Range(60, 6000)));
    Property(t, in, "Width", std::to_string(r.Range(255, 6000)));
  };
  switch (kind) {
    case 0: {
      const std::string name = "txtField" + std::to_string(id);
      Line(t, indent + "Begin VB.TextBox " + name + " ");
      Font(t, in);
      common(id);
      Property(t, in, "Text", "\"\"");
      Line(t, indent + "End");
      events.push_back(name + "_Change");
      break;
    }
    case 1: {
      const std::string name = "cmdAction" + std::to_string(id);
      Line(t, indent + "Begin VB.CommandButton " + name + " ");
      Property(t, in, "Caption", "\"&Action " + std::to_string(id) + "\"");
      common(id);
      char off[16];
      // The picture is addressed by its offset in the form's .frx, as four hex digits. Offsets
      // advance by 0x2A0, so a form's first button gets 02A0 and its second 0540, after the icon
      // at 0000.
      std::snprintf(off, sizeof off, "%04X", frxOffset);
      frxOffset += 0x2A0;
      Property(t, in, "Picture", "\"" + form + ".frx\":" + off);
      Property(t, in, "Style", "1  'Graphical");
      Line(t, indent + "End");
      events.push_back(name + "_Click");
      break;
    }
    case 2: {
      // A control array of labels.
      const int count = r.Range(2, 5);
      const std::string name = "lblCaption" + std::to_string(id);
      // The elements are written from the highest Index down to 0, all under one name, and they
      // add no event.
      for (int k = count - 1; k >= 0; --k) {
        Line(t, indent + "Begin VB.Label " + name + " ");
        Property(t, in, "AutoSize", "-1  'True");
        Property(t, in, "Caption", "\"Caption " + std::to_string(k) + ":\"");
        common(id);
        Property(t, in, "Index", std::to_string(k));
        Line(t, indent + "End");
      }
      break;
    }
    case 3: {
      const std::string name = "lvwItems" + std::to_string(id);
      Line(t, indent + "Begin MSComctlLib.ListView " + name + " ");
      common(id);
      Property(t, in, "_ExtentX", std::to_string(r.Range(1000, 9000)));
      Property(t, in, "_ExtentY", std::to_string(r.Range(1000, 9000)));
      Property(t, in, "View", "3");
      Property(t, in, "LabelEdit", "1");
      Property(t, in, "_Version", "393217");
      Line(t, in + "BeginProperty ColumnHeaders {"
                   "BDD1F050-858B-11D1-B16A-00C0F0283628} ");
      // 2 to 5 column headers, numbered from 1, with NumItems equal to the count.
      const int columns = r.Range(2, 5);
      Property(t, in + "   ", "NumItems", std::to_string(columns));
      for (int c = 1; c <= columns; ++c) {
        Line(t, in + "   BeginProperty ColumnHeader(" + std::to_string(c) +
                    ") {BDD1F052-858B-11D1-B16A-00C0F0283628} ");
        Property(t, in + "      ", "Text", "\"Column " + std::to_string(c) + "\"");
        Property(t, in + "      ", "Object.Width", std::to_string(r.Range(500, 3000)));
        Line(t, in + "   EndProperty");
      }
      Line(t, in + "EndProperty");
      Line(t, indent + "End");
      events.push_back(name + "_DblClick");
      break;
    }
    default: {
      const std::string name = (kind == 4 ? "fraGroup" : "picPanel") + std::to_string(id);
      Line(t, indent + (kind == 4 ? "Begin VB.Frame " : "Begin VB.PictureBox ") + name + " ");
      Property(t, in, "Caption", "\"Group " + std::to_string(id) + "\"");
      Font(t, in);
      common(id);
      // 3 to 8 children one level deeper, drawn like any other control, with serial, offset and
      // events passed on.
      const int children = r.Range(3, 8);
      for (int c = 0; c < children; ++c)
        Control(t, r, form, depth + 1, serial, frxOffset, events);
      Line(t, indent + "End");
      break;
    }
  }
}

inline std::string FormText(int f, Rng& r, size_t& frxSize) {
  const std::string name = "frmForm" + std::to_string(f);
  std::string t;
  Line(t, "VERSION 5.00");
  Line(t, "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"");
  Line(t, "Begin VB.Form " + name + " ");
  Property(t, "   ", "BorderStyle", "3  'Fixed Dialog");
  Property(t, "   ", "Caption", "\"Form " + std::to_string(f) + "\"");
  Property(t, "   ", "ClientHeight", "7215");
  Property(t, "   ", "ClientLeft", "45");
  Property(t, "   ", "ClientTop", "330");
  Property(t, "   ", "ClientWidth", "9480");
  Font(t, "   ");
  Property(t, "   ", "Icon", "\"" + name + ".frx\":0000");
  Property(t, "   ", "LinkTopic", "\"Form1\"");
  Property(t, "   ", "ScaleHeight", "7215");
  Property(t, "   ", "ScaleWidth", "9480");
  Property(t, "   ", "StartUpPosition", "1  'CenterOwner");
  // The form's own handlers come before the ones its controls add, so Procedures writes them
  // first.
  std::vector<std::string> events{"Form_Load", "Form_Unload", "Form_Resize"};
  int serial = 0;
  // Starts past the icon's slot at offset 0.
  int frxOffset = 0x2A0;
  const int controls = r.Range(8, 20);
  for (int c = 0; c < controls; ++c)
    Control(t, r, name, 1, serial, frxOffset, events);
  Line(t, "End");
  Line(t, "Attribute VB_Name = \"" + name + "\"");
  Line(t, "Attribute VB_GlobalNameSpace = False");
  Line(t, "Attribute VB_Creatable = False");
  Line(t, "Attribute VB_PredeclaredId = True");
  Line(t, "Attribute VB_Exposed = False");
  Declarations(t, r);
  Line(t, "Private WithEvents mItems As CClass0");
  Line(t, "Attribute mItems.VB_VarHelpID = -1");
  Procedures(t, r, name, r.Range(150, 500), false, events);
  // The final offset is the .frx size: one 0x2A0 slot for the icon and one per command button, so
  // three buttons give 0xA80.
  frxSize = static_cast<size_t>(frxOffset);
  return t;
}

// A class header block and attributes, then the collection-backed Item and NewEnum members, then
// 200 to 700 target lines of members. These members carry Attribute lines, and Class_Initialize
// and Class_Terminate come first.
inline std::string ClassText(int c, Rng& r) {
  const std::string name = "CClass" + std::to_string(c);
  std::string t;
  Line(t, "VERSION 1.0 CLASS");
  Line(t, "BEGIN");
  Line(t, "  MultiUse = -1  'True");
  Line(t, "  Persistable = 0  'NotPersistable");
  Line(t, "  DataBindingBehavior = 0  'vbNone");
  Line(t, "  DataSourceBehavior  = 0  'vbNone");
  Line(t, "  MTSTransactionMode  = 0  'NotAnMTSObject");
  Line(t, "END");
  Line(t, "Attribute VB_Name = \"" + name + "\"");
  Line(t, "Attribute VB_GlobalNameSpace = False");
  Line(t, "Attribute VB_Creatable = True");
  Line(t, "Attribute VB_PredeclaredId = False");
  Line(t, "Attribute VB_Exposed = True");
  Line(t, "Attribute VB_Description = \"One of the project's classes.\"");
  Line(t, "Attribute VB_Ext_KEY = \"SavedWithClassBuilder6\" ,\"Yes\"");
  Line(t, "Attribute VB_Ext_KEY = \"Top_Level\" ,\"Yes\"");
  Declarations(t, r);
  Line(t, "Private mCol As Collection");
  Line(t, "Public Event Changed(ByVal Count As Long)");
  Line(t, "");
  Line(t, "Public Property Get Item(vntIndexKey As Variant) As Variant");
  Line(t, "Attribute Item.VB_UserMemId = 0");
  Line(t, "    Item = mCol(vntIndexKey)");
  Line(t, "End Property");
  Line(t, "");
  Line(t, "Public Property Get NewEnum() As IUnknown");
  Line(t, "Attribute NewEnum.VB_UserMemId = -4");
  Line(t, "Attribute NewEnum.VB_MemberFlags = \"40\"");
  Line(t, "    Set NewEnum = mCol.[_NewEnum]");
  Line(t, "End Property");
  Procedures(t, r, name, r.Range(200, 700), true, {"Class_Initialize", "Class_Terminate"});
  return t;
}

// The module's name attribute, its declarations and 400 to 2000 target lines of members, with no
// Attribute lines and no events.
inline std::string ModuleText(int m, Rng& r) {
  std::string t = "Attribute VB_Name = \"mModule" + std::to_string(m) + "\"\r\n";
  Declarations(t, r);
  Procedures(t, r, "mModule" + std::to_string(m), r.Range(400, 2000), false, {});
  return t;
}

// How many components of each kind a real-shaped project has, and where their files lie.
struct ProjectShape {
  // The defaults give 540 components and 721 files: the .vbp, 180 .frm files with 180 .frx files,
  // 160 .cls files and 200 .bas files.
  int forms = 180;
  int classes = 160;
  int modules = 200;
  bool subfolders = true;  // in Forms\, Classes\ and Modules\; else beside the project file
};

// A real-shaped project written into a folder, its project file first among its files.
struct RealShapedProject {
  std::filesystem::path vbp;
  // Full paths in the order they were written.
  std::vector<std::string> files;  // every file of the project, the .vbp first
  size_t bytes = 0;
  // Byte totals keyed by extension without its dot, such as frm or frx; together they add up to
  // bytes.
  std::map<std::string, size_t> bytesByExtension;

  RealShapedProject(const std::filesystem::path& folder, const ProjectShape& shape) {
    // The fixed seed makes every run write the same bytes.
    Rng r{20240611};
    std::string project = "Type=Exe\r\n";
    project +=
        "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\WINDOWS\\system32\\"
        "stdole2.tlb#OLE Automation\r\n";
    project += "Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX\r\n";
    // References in the .vbp use backslashes under the subfolders; the write loop turns them into
    // slashes for the disk.
    auto in = [&](const char* sub, const std::string& file) {
      return shape.subfolders ? std::string(sub) + "\\" + file : file;
    };
    std::vector<std::pair<std::string, std::string>> parts;
    for (int f = 0; f < shape.forms; ++f) {
      size_t frx = 0;
      const std::string name = "frmForm" + std::to_string(f);
      // A form's .frx is drawn right after the form's text, so its random bytes are part of the
      // same sequence, and its size comes from the form's last picture offset.
      parts.emplace_back(in("Forms", name + ".frm"), FormText(f, r, frx));
      std::string blob(frx, '\0');
      for (auto& b : blob)
        b = static_cast<char>(r.Next());
      parts.emplace_back(in("Forms", name + ".frx"), blob);
      project += "Form=" + in("Forms", name + ".frm") + "\r\n";
    }
    for (int c = 0; c < shape.classes; ++c) {
      const std::string name = "CClass" + std::to_string(c);
      parts.emplace_back(in("Classes", name + ".cls"), ClassText(c, r));
      project += "Class=" + name + "; " + in("Classes", name + ".cls") + "\r\n";
    }
    for (int m = 0; m < shape.modules; ++m) {
      const std::string name = "mModule" + std::to_string(m);
      parts.emplace_back(in("Modules", name + ".bas"), ModuleText(m, r));
      project += "Module=" + name + "; " + in("Modules", name + ".bas") + "\r\n";
    }
    project += "Startup=\"frmForm0\"\r\nName=\"RealShaped\"\r\n";
    vbp = folder / "RealShaped.vbp";
    // Written before the parts, so files[0] is always the project file.
    Write(folder, "RealShaped.vbp", project);
    for (auto& [ref, text] : parts) {
      std::string rel = ref;
      for (char& ch : rel)
        if (ch == '\\') ch = '/';
      Write(folder, rel, text);
    }
  }

 private:
  void Write(const std::filesystem::path& folder, const std::string& name,
             const std::string& bytesOf) {
    vbide::WriteBytes(folder / name, bytesOf);
    files.push_back((folder / name).string());
    bytes += bytesOf.size();
    // The key drops the extension's dot: RealShaped.vbp counts under vbp.
    bytesByExtension[std::filesystem::path(name).extension().string().substr(1)] += bytesOf.size();
  }
};

}  // namespace bench
