/*
 * Sets up error-handler runs on projects written to disk and gives the helpers that read
 * procedures back out of a module. The scheme rows become one SQL script for the personal
 * database, with header and footer stored as RTF and every text quoted. Component files get the
 * VERSION, Begin and attribute lines their extension needs, and their code gets CRLF line ends.
 * SetUp installs the person, error service, manual timers, database, fixed clock and IDE, and
 * clears the default schemes. ProcedureRanges reads the module's index once per copy, and
 * CleanedModule and WithoutMarkers build the text a removal is checked against.
 */
#include "runs_fixture.h"

#include "../common/error_service_env.h"
#include "codetext/handler_text.h"
#include "codetext/rtf.h"
#include "errhandler/engine_state.h"
#include "errhandler/handler_runs.h"
#include "platform/vb/datetime.h"
#include "platform/vb/person.h"
#include "platform/vbide/code_text.h"
#include "runtime/error_handler.h"

namespace ehtest {

namespace fs = std::filesystem;
namespace eh = zazav::mInsertErrorHandlerCode;

namespace {

// Wraps the text in single quotes and doubles each quote inside, as an SQL string literal needs:
// it's becomes 'it''s'.
std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// An empty text stays empty rather than becoming an RTF document, so an empty footer is stored as
// ''. Any other text gets one Courier New font and a default format for each of its characters.
std::string Rtf(const std::string& plain) {
  if (plain.empty()) return "";
  codetext::RtfDocument doc;
  doc.fonts.push_back({"Courier New", 0});
  doc.text = plain;
  doc.formats.assign(plain.size(), codetext::RtfCharFormat{});
  return codetext::WriteRtf(doc);
}

// The designer block: a Begin line with the prog ID and name, a fixed client size, the given
// controls, End, then VB_Name and the attribute lines. Every line ends in CRLF.
std::string Designer(const std::string& progId, const std::string& name,
                     const std::string& controls, const std::string& attributes) {
  return "VERSION 5.00\r\nBegin " + progId + " " + name +
         " \r\n   ClientHeight    =   3090\r\n   ClientLeft      =   60\r\n"
         "   ClientTop       =   450\r\n   ClientWidth     =   4680\r\n" +
         controls + "End\r\nAttribute VB_Name = \"" + name + "\"\r\n" + attributes;
}

// Attributes for classes and other non-form components: creatable, with no predeclared ID.
const char* const kObjectAttributes =
    "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\n"
    "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\n";
// Attributes for forms: not creatable, with a predeclared ID.
const char* const kFormAttributes =
    "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
    "Attribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = False\r\n";

// A nested control block. An index of 0 or more adds an Index line, which is how the two optSize
// buttons share one name.
std::string Control(const std::string& progId, const std::string& name, int index = -1) {
  return "   Begin " + progId + " " + name + " \r\n" +
         (index >= 0 ? "      Index           =   " + std::to_string(index) + "\r\n" : "") +
         "      Height          =   375\r\n      Left            =   120\r\n"
         "      TabIndex        =   0\r\n      Top             =   120\r\n"
         "      Width           =   1215\r\n   End\r\n";
}

// Adds a CR before each LF that has none, so "a\nb\r\nc" becomes "a\r\nb\r\nc". A lone CR gets no
// LF and stays a character of its line.
std::string Crlf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

// Writes one INSERT per row, each ending in ";\n", with the flags as 1 or 0. The header and footer
// pass through Rtf before they are quoted.
std::string SchemeRowsSql(const std::vector<SchemeRow>& rows) {
  std::string sql;
  for (const SchemeRow& r : rows) {
    sql +=
        "INSERT INTO ErrorHandlerScheme (NameError, Header, Footer, InsertLine, BaseNumber, "
        "Step, ChangeError, LabelNameError) VALUES (" +
        Quoted(r.name) + ", " + Quoted(Rtf(r.header)) + ", " + Quoted(Rtf(r.footer)) + ", " +
        (r.insertLine ? "1" : "0") + ", " + std::to_string(r.base) + ", " + std::to_string(r.step) +
        ", " + (r.changeError ? "1" : "0") + ", " + Quoted(r.label) + ");\n";
  }
  return sql;
}

std::vector<SchemeRow> TestSchemes() {
  std::vector<SchemeRow> rows;
  // Lines are numbered from 10 in steps of 10, and the footer holds the ExitProc and ErrHandler
  // blocks with their placeholders.
  rows.push_back({"Standard", "On Error GoTo ErrHandler",
                  "ExitProc:\r\n    Exit {MemberType}\r\n\r\nErrHandler:\r\n"
                  "    MsgBox \"Error \" & Err.Number & \" in {ComponentName}.{MemberName}\"\r\n"
                  "    Resume ExitProc",
                  true, 10, 10, true, "ErrHandler"});
  // Six schemes with only a header: no footer, no line numbers, no label.
  for (const char* n : {"A", "B", "C", "D", "E", "skip"})
    rows.push_back({n, std::string("' scheme ") + n + " in {ComponentName}.{MemberName}", "", false,
                    0, 0, false, ""});
  rows.push_back({"Typed", "On Error GoTo Err_{MemberType}",
                  "Exit {MemberType}\r\nErr_{MemberType}:\r\n    Resume Next", true, 100, 10, true,
                  "Err_{MemberType}"});
  rows.push_back({"Clock", "' {Time}", "", false, 0, 0, false, ""});
  rows.push_back(
      {"BadLabel", "On Error GoTo Err {MemberName}", "", false, 0, 0, true, "Err {MemberName}"});
  return rows;
}

std::string ComponentFile(const std::string& extension, const std::string& name,
                          const std::string& code) {
  std::string head;
  if (extension == ".bas") {
    head = "Attribute VB_Name = \"" + name + "\"\r\n";
  } else if (extension == ".cls") {
    head = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"" +
           name + "\"\r\n" + kObjectAttributes;
  } else if (extension == ".frm") {
    // rfind at position 0 tests only the prefix, so "mdiMain" is an MDI form with no controls and
    // "frmMdi" is an ordinary form.
    const bool mdi = name.rfind("mdi", 0) == 0;
    head = Designer(mdi ? "VB.MDIForm" : "VB.Form", name,
                    mdi ? ""
                        : Control("VB.CommandButton", "cmdOK") + Control("VB.TextBox", "txtName") +
                              Control("VB.OptionButton", "optSize", 0) +
                              Control("VB.OptionButton", "optSize", 1),
                    kFormAttributes);
  } else if (extension == ".ctl") {
    head = Designer("VB.UserControl", name, Control("VB.Timer", "tmrBlink"), kObjectAttributes);
  } else if (extension == ".pag") {
    head = Designer("VB.PropertyPage", name, "", kObjectAttributes);
  } else if (extension == ".dob") {
    head = Designer("VB.UserDocument", name, "", kObjectAttributes);
  } else if (extension == ".dsr") {
    head = Designer("{C0E45035-5775-11D0-B388-00A0C9055D8E}", name, "", kObjectAttributes);
  }
  // An extension not listed above gets no header, only the code.
  return head + Crlf(code);
}

void RunTest::SetUp() {
  person = std::make_shared<forms::ScriptedFormsPerson>();
  vb::SetPerson(person);
  zazav::test::InstallErrorService();
  timers = std::make_shared<win::ManualTimerService>();
  win::SetTimerService(timers);
  db = std::make_unique<dbtest::PersonalDatabase>(SchemeRowsSql(TestSchemes()));
  vb::SetClock(std::make_shared<vb::FixedClock>(vb::DateTime(2024, 1, 2, 10, 20, 30)));
  vbe = vbide::VBE::Create();
  // Each default scheme and the current component start empty, so a test sets any that it needs
  // itself; RoundTrip sets all five.
  eh::DefaultSchemeForm("");
  eh::DefaultSchemeModule("");
  eh::DefaultSchemeClass("");
  eh::DefaultSchemeDocument("");
  eh::DefaultSchemeActiveX("");
  eh::CurrentComponentName("");
}

void RunTest::TearDown() {
  // Any window or call-stack frame left here was left by a run that did not finish.
  EXPECT_EQ(eh::ProgressWindow(), nullptr);  // every run drops its window
  EXPECT_EQ(zazav::gErrorHandler->CallStackCount(), 0u);
  vbe.reset();
  db.reset();
  // Puts back the wall clock that SetUp replaced with the fixed one.
  vb::SetClock(zazav::test::WallClock());
  zazav::gErrorHandler.reset();
}

std::shared_ptr<vbide::VBProject> RunTest::OpenProject(
    const std::map<std::string, std::string>& files, const std::string& name) {
  // Each project has its own folder named after it under the temporary directory, so several
  // projects in one test do not overwrite each other (Gen1, Gen2 and so on).
  const fs::path folder = dir.path() / name;
  fs::create_directories(folder);
  std::string vbp = "Type=Exe\r\n";
  for (const auto& [file, code] : files) {
    const std::string stem = fs::path(file).stem().string();
    const std::string ext = fs::path(file).extension().string();
    zazav::test::WriteFileBytes(folder / file, ComponentFile(ext, stem, code));
    // Modules and classes are listed by name and file. Forms and the other designers are listed by
    // file only.
    if (ext == ".bas") vbp += "Module=" + stem + "; " + file + "\r\n";
    if (ext == ".cls") vbp += "Class=" + stem + "; " + file + "\r\n";
    if (ext == ".frm") vbp += "Form=" + file + "\r\n";
    if (ext == ".ctl") vbp += "UserControl=" + file + "\r\n";
    if (ext == ".pag") vbp += "PropertyPage=" + file + "\r\n";
    if (ext == ".dob") vbp += "UserDocument=" + file + "\r\n";
    if (ext == ".dsr") vbp += "Designer=" + file + "\r\n";
  }
  return zazav::test::OpenProjectFile(vbe, folder, name, vbp);
}

void RunTest::Insert(const std::shared_ptr<vbide::VBProject>& p, const std::string& scope,
                     const std::string& scheme) {
  // The engine is given the project's name before each run, for insertions and removals alike.
  eh::CurrentProjectName(p->Name());
  eh::RunInsertErrorHandlerCode(p->VBComponents(), scope, scheme);
}

void RunTest::Remove(const std::shared_ptr<vbide::VBProject>& p, const std::string& scope) {
  eh::CurrentProjectName(p->Name());
  eh::RunRemoveErrorHandlerCode(p->VBComponents(), scope);
}

void RunTest::EveryPump(std::function<void(zazav::ProgressBarWindow&)> f) {
  timers->AutoAdvance(10);
  // The callback looks at the progress window only while one is open, so pumps before or after a
  // run call nothing.
  win::SetTimer(0, 0, 10, [f](int32_t, uint32_t, int32_t, uint32_t) {
    if (auto* w = eh::ProgressWindow()) f(*w);
  });
}

std::vector<ProcedureRange> ProcedureRanges(const std::shared_ptr<vbide::CodeModule>& m) {
  // From the IDE's index: its queries by name find only the first copy of a procedure.
  std::vector<ProcedureRange> out;
  const vbide::ProcIndex& index = m->Index();
  for (size_t k = 0; k < index.Size(); ++k) {
    const vbide::ProcIndex::Lines l = index.LinesOf(k);
    out.push_back({index.ProcAt(k).name, index.ProcAt(k).kind, l.body, l.start + l.count - 1});
  }
  return out;
}

std::vector<std::pair<std::string, vbide::vbext_ProcKind>> Procedures(
    const std::shared_ptr<vbide::CodeModule>& m) {
  std::vector<std::pair<std::string, vbide::vbext_ProcKind>> out;
  for (const ProcedureRange& r : ProcedureRanges(m))
    out.emplace_back(r.name, r.kind);
  return out;
}

std::vector<std::string> ProcedureTexts(const std::shared_ptr<vbide::CodeModule>& m) {
  std::vector<std::string> out;
  for (const ProcedureRange& r : ProcedureRanges(m))
    out.push_back(m->Lines(r.body, r.last - r.body + 1));
  return out;
}

namespace {

// wanted chooses which ranges are replaced; every other range keeps its lines.
template <class Wanted>
std::string CleanedModule(const std::shared_ptr<vbide::CodeModule>& m, Wanted&& wanted) {
  std::vector<std::string> lines;
  // Lines are numbered from 1, so line i is held at lines[i - 1].
  const int32_t n = m->CountOfLines();
  for (int32_t i = 1; i <= n; ++i)
    lines.push_back(m->Lines(i, 1));
  // Every procedure from its declaration to its last line, bottom up so that lines above stay.
  const std::vector<ProcedureRange> ranges = ProcedureRanges(m);
  for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
    if (!wanted(*r)) continue;
    std::string text;
    for (int32_t i = r->body; i <= r->last; ++i)
      text += (i > r->body ? "\r\n" : "") + lines[static_cast<size_t>(i - 1)];
    // The removal runs with an empty label, as the header says.
    const auto cleaned = eh::RemoveErrorHandlerScheme(text, "");
    std::vector<std::string> replacement;
    // The cleaned text is split only at CRLF, so a lone CR stays inside its line.
    if (cleaned) {
      size_t start = 0;
      for (;;) {
        const size_t at = cleaned->find("\r\n", start);
        replacement.push_back(cleaned->substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) break;
        start = at + 2;
      }
    } else {
      // When the removal gives no text, the procedure keeps its own lines.
      for (int32_t i = r->body; i <= r->last; ++i)
        replacement.push_back(lines[static_cast<size_t>(i - 1)]);
    }
    // Removes indices body - 1 up to but not including last, that is lines body to last. For body
    // 5 and last 8 that is indices 4 to 7. The replacement is then inserted there and may hold a
    // different number of lines.
    lines.erase(lines.begin() + (r->body - 1), lines.begin() + r->last);
    lines.insert(lines.begin() + (r->body - 1), replacement.begin(), replacement.end());
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i)
    out += (i ? "\r\n" : "") + lines[i];
  return out;
}

}  // namespace

std::string CleanedModule(const std::shared_ptr<vbide::CodeModule>& m) {
  return CleanedModule(m, [](const ProcedureRange&) { return true; });
}

std::string CleanedModule(const std::shared_ptr<vbide::CodeModule>& m, const std::string& name,
                          vbide::vbext_ProcKind kind) {
  // Matches every copy with that name and kind, not just the first.
  return CleanedModule(m,
                       [&](const ProcedureRange& r) { return r.name == name && r.kind == kind; });
}

// Drops each line that holds 'errMarker: anywhere and joins the rest with CRLF, so
// "a\r\n'errMarker:x\r\nb" becomes "a\r\nb". first stays true until a line is kept, so a dropped
// first line leaves no leading CRLF. An empty text gives an empty result.
std::string WithoutMarkers(const std::string& text) {
  std::string out;
  size_t start = 0;
  bool first = true;
  for (;;) {
    const size_t at = text.find("\r\n", start);
    const std::string line = text.substr(start, at == std::string::npos ? at : at - start);
    if (line.find("'errMarker:") == std::string::npos) {
      out += (first ? "" : "\r\n") + line;
      first = false;
    }
    if (at == std::string::npos) break;
    start = at + 2;
  }
  return out;
}

}  // namespace ehtest
