// zazav-batch PROJECT.vbp|MODULE ACTION [--scope project|component NAME] [--options FILE]
//             --out DIR
//
// Runs one of the add-in's code-changing runs without the IDE's windows, for checks on real
// code and for benchmarks: it opens the project (or a lone module in a new project) in the IDE
// stand-in, runs the action through the add-in's own run code, and writes every file into DIR.
// MODULE is a lone .bas, .cls, .frm, .ctl, .pag, .dob or .dsr file; a file of another kind is
// refused (exit status 2) before it is read. So is a group (.vbg) that names projects: a run
// changes one project, and would copy the group's others untouched; the refusal names them.
// An option given twice, or one the action does not read, is refused (exit status 2).
//
// Actions:
//   --format    the Code Formatter's run (mFormatText.RunFormatText), with the dialog's default
//               options or those of the options file. The statements it wrapped because
//               joined onto one line they would be longer than 1023 characters, and the
//               components it left as they were (a line of their code would be that long even
//               wrapped), are listed on standard error.
//   --insert-handlers SCHEME
//               the insertion of error-handling code (mInsertErrorHandlerCode's run, as the
//               Insert dialog starts it), SCHEME being every kind's default scheme and the scheme
//               of a component scope; SCHEME must be a scheme of Data/Personal.MDB.
//   --remove-handlers
//               the removal of inserted error-handling code, as the Remove dialog starts it.
//               Both list the procedures they left as they were on standard error.
//   --rename-control COMPONENT OLD NEW
//               the rename of control OLD of COMPONENT to NEW: the designer's control (every
//               member of a control array) takes the new name and the component's code follows
//               it, through the code update of the rename question's Yes (mControlName's
//               RunUpdateCodeName). A component without a designer holds no control: refused.
//               The update reads names as VB binds them: in any letter case in code, not
//               where a procedure's own argument or local, a type, a label or a declaration
//               bears the name; a new name the form's code would read as something else is
//               refused (exit status 1) before anything is written.
//               The update leaves the old name where it is bounded otherwise than by the
//               rewrite's delimiters, and as another object's member (rs.OLD); once the files
//               are written, each line where the old name still stands as code naming the
//               control (the form's own code, and Form1.OLD, Form1!OLD, .OLD inside With Form1
//               and Form1.OLD_Click, a call of its event procedure, in the project's other
//               components, and F.OLD of an object F that may be a form in any of them) is
//               listed on standard error as a warning, the name quoted as the
//               line writes it. The properties of the form's controls that name the control
//               (DataSource, ImageList, BuddyControl ...) take the new name with it. Messages
//               name a line of a file as the file counts its lines.
//
// Names on the command line (component, control, new name, scheme) are read in the locale's
// encoding (LC_ALL, LC_CTYPE, LANG) and converted to the code page of the files; a name that is
// no text of that encoding, or that the code page cannot hold, is refused. In the C locale, whose
// encoding is ASCII, that refuses every name with another letter: a person names the encoding
// the terminal writes rather than have the bytes guessed. Messages show names in that encoding.
// Paths are the file system's bytes and are taken as they are.
//
// The options file (read by --format only; another action refuses it) holds lines NAME=VALUE,
// ; or # starting a comment, on a line of its own or after a value; a UTF-8 byte-order mark at
// its start is skipped: TabCharacters, SpaceCharacters, IndentEntire, IndentCase, InsertBlank,
// EnableCodeLines, CompactWrapped (0 or 1), SpacesPerLevel (1 to 20), WrapLength (40 to 140),
// AdditionalTabs (0 to 10). TabCharacters and SpaceCharacters are the dialog's two option
// buttons: one named alone sets the other to its opposite, and both named must differ. The
// blank-line rules come from Data/Personal.MDB beside the program, as the add-in reads them
// beside its library. The options the file does not give are the dialog's defaults, not those
// a person saved from the dialog; the one saved setting --format reads is the IDE's tab width
// (HKEY_CURRENT_USER\Software\Microsoft\VBA\6.0\Common, TabWidth: the blanks of a level under
// TabCharacters, 4 when not set) from the registry's hive in the settings folder. The database
// is only read: a folder the user cannot write serves.
//
// The files are written in the folders below the highest one that the project's references
// pass through, so that each reference, kept byte for byte, finds its copy; a project with a
// reference that climbs above the root (more .. than its folder is deep), which no copy can keep,
// is refused (exit status 1). A lone form is written so too: its head as it is, its companion
// under the name its head gives it. An output folder
// that is, or lies inside, the folder of one of the project's files, that is the folder of
// another file the run reads (the options file, the database, the settings' hive), or under
// which a copy would go over such a file, is refused before anything is written (exit status
// 2): links and .. are followed, and a name is matched without letter case as the project's
// references are. The folder each copy lands in, links in the output folder followed, is held to
// the same rule, and must lie in the output folder, the one folder the run holds: a link there
// that would lead a copy elsewhere, or leads to nothing, is refused before anything is written
// (exit status 1), said with the link. The copies go only through the folders so checked: a link
// put on the way while the run writes is refused too (exit status 1), said with the link, nothing
// is written through it and what the run wrote is taken back. A link at a copy's own place is
// replaced, not followed, whatever it leads to (a take-back puts it back).
//
// A run holds its output folder from its start, or from the moment it makes it, to its end (an
// advisory lock on the folder itself, so no file of the program's is left there), and the folders
// above it shared: a second run into it, into a folder inside it or into a folder that holds it is
// refused at once (exit status 1) and writes nothing; runs into folders side by side go on
// together. It holds the folders of the files it reads, and those above them, shared too, each
// before it reads a file there, to its end (the project file, the files it names and the
// companions their heads name; the folder of a file the project names that is not there too): a
// run into one of them, or into a folder holding one, is refused at once, and a run whose files
// lie in a folder that another run writes is refused (exit status 1) before it writes. A
// folder that cannot be held (one that may not be read) is written or read all the same, with a
// warning. A run stopped by SIGINT, SIGTERM or SIGHUP while it writes says so at once, takes away
// what it has written, temporary files and folders included, puts back the files of the output
// folder it wrote over, and ends with 128 plus the signal's number after a line saying that
// nothing was written (stopped before it writes, that line alone). A file that no longer holds
// what the run wrote (another program wrote there since) is left as it is, and so is a folder that
// holds such a file.
//
// Files the project names that are not there (a component file, or a companion a form's head
// names) and a file the project lists twice are warned of on standard error and left as they
// are; a file that is there but cannot be read is an error. Where the line of a file that is not
// there, read from the copy's folder, would name a file that is there, the copy would open with
// that file: the run is refused (exit status 1) before anything is written.
//
// Exit status: 0 done (also --help, -h: the usage on standard output), 1 an error (named on
// standard error), 2 a wrong command line (or a current folder that was removed), 129, 130 or 143
// stopped by SIGHUP, SIGINT or SIGTERM.

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "builders/control_name.h"
#include "common/connection_mdb.h"
#include "common/line_numbers.h"
#include "common/scope_list.h"
#include "errhandler/engine_state.h"
#include "errhandler/handler_runs.h"
#include "errhandler/scheme_cache.h"
#include "formatter/format_text.h"
#include "platform/registry/registry.h"
#include "platform/vb/ansi.h"
#include "platform/vb/atomic_write.h"
#include "platform/vb/error.h"
#include "platform/vb/path.h"
#include "platform/vb/person.h"
#include "platform/vb/read_file.h"
#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"
#include "runtime/error_handler.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: zazav-batch PROJECT.vbp|MODULE ACTION [--scope project|component NAME]\n"
    "                   [--options FILE] --out DIR\n"
    "input: a project (.vbp; not a group, .vbg: give one of its projects) or a lone\n"
    "       module (.bas, .cls, .frm, .ctl, .pag, .dob, .dsr)\n"
    "actions: --format, --insert-handlers SCHEME, --remove-handlers,\n"
    "         --rename-control COMPONENT OLD NEW\n";

// What --help adds to the usage.
const char kHelp[] =
    "\n"
    "Writes every file of the project (or the module) into DIR, in the folders below the\n"
    "highest one that the project's references pass through (P\\P.vbp naming ..\\P\\F.frm\n"
    "goes to DIR/P/P.vbp). DIR must lie outside the folders of the project's files, and may\n"
    "not be the folder of the options file, of Data/Personal.MDB or (--format) of the saved\n"
    "settings. A symbolic link in DIR that would lead a file out of DIR or into those\n"
    "folders is refused (exit status 1), also one put there while the run writes; a link\n"
    "at a file's own place is replaced by the file.\n"
    "  --format            formats the code as the Code Formatter does, which changes more\n"
    "                      than the indentation: statements after a \":\" go on lines of their\n"
    "                      own; continued statements, and comments continued with \" _\", are\n"
    "                      joined onto one line where that line fits in 1023 characters;\n"
    "                      blank lines are set by the rules of\n"
    "                      Data/Personal.MDB; one blank stands between code and a comment\n"
    "                      after it; every line of a file it changes ends in CR LF. It takes\n"
    "                      the Code Formatter dialog's default options:\n"
    "                        TabCharacters=1 SpaceCharacters=0 SpacesPerLevel=4\n"
    "                        IndentEntire=1 IndentCase=1 InsertBlank=1 EnableCodeLines=1\n"
    "                        CompactWrapped=1 WrapLength=90 AdditionalTabs=1\n"
    "                      and those the options file gives (not the options saved from the\n"
    "                      dialog); the IDE's tab width, the blanks of a level under\n"
    "                      TabCharacters (4 when not set), is read from the saved settings:\n"
    "                      HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\6.0\\Common, TabWidth,\n"
    "                      in HKEY_CURRENT_USER.reg of $ZAZAV_HOME, else of\n"
    "                      $XDG_CONFIG_HOME/zazavuv6 or ~/.config/zazavuv6. Listed on\n"
    "                      standard error: the statements wrapped because on one line they\n"
    "                      would pass 1023 characters, and the components left as they were\n"
    "                      (a line over 1023 characters even wrapped)\n"
    "  --insert-handlers SCHEME\n"
    "                      inserts error-handling code of SCHEME, a scheme of\n"
    "                      Data/Personal.MDB beside the program\n"
    "  --remove-handlers   removes inserted error-handling code\n"
    "  --rename-control COMPONENT OLD NEW\n"
    "                      renames control OLD of form COMPONENT to NEW (every member of a\n"
    "                      control array); in the form's code its event procedures follow\n"
    "                      (in any letter case, as VB binds them: CmdGo_Click of cmdGo),\n"
    "                      and OLD where it stands after a \".\" or a space, or at a line's\n"
    "                      start, and before a \".\", a space or the line's end (or alone on\n"
    "                      a line): in code in any letter case, as VB reads names, in\n"
    "                      comments and strings as the control spells it; after a \".\" only\n"
    "                      as a member of Me or COMPONENT (UserControl, UserDocument or\n"
    "                      PropertyPage in those designers) or inside With Me or With\n"
    "                      COMPONENT. OLD stays where VB binds it to something else: a\n"
    "                      procedure's own argument or local of that name (all through that\n"
    "                      procedure), a type (As OLD, New OLD), a line label, and a name a\n"
    "                      Type, an Enum, a Declare, an Event or a Const gives. It stays as\n"
    "                      another object's member (rs.OLD, .OLD inside With rs), after \"(\",\n"
    "                      \",\" or \"!\", in OLD(i) of a control array, and as COMPONENT.OLD,\n"
    "                      COMPONENT!OLD or .OLD inside With COMPONENT, and in calls of its\n"
    "                      event procedures (COMPONENT.OLD_Click), in other components, and\n"
    "                      as a member of an object that may be this form (F.OLD of F As\n"
    "                      Form, fs(0).OLD, a function As Form, a standard module's Public\n"
    "                      gF As Form, Forms(i).OLD, Screen.ActiveForm.OLD), in any\n"
    "                      component: each line where OLD still stands as code naming the\n"
    "                      control is listed on standard error as a warning, by its line in\n"
    "                      the file, OLD quoted as the line writes it. The form's controls\n"
    "                      that name OLD (DataSource, ImageList, BuddyControl ...) name NEW.\n"
    "                      A NEW that the form's code would read as something else (a word\n"
    "                      VB keeps, Form, the form's, the project's or another component's\n"
    "                      name, a declaration or procedure of the form, a local where NEW\n"
    "                      would be written, a procedure an event procedure would become) is\n"
    "                      refused, said why, and nothing is written (exit status 1)\n"
    "  --scope component NAME\n"
    "                      runs over that component only (default: the whole project); not\n"
    "                      for --rename-control\n"
    "  --options FILE      for --format only: lines NAME=VALUE (; or # starts a comment):\n"
    "                      TabCharacters, SpaceCharacters, IndentEntire, IndentCase,\n"
    "                      InsertBlank, EnableCodeLines, CompactWrapped (0 or 1),\n"
    "                      SpacesPerLevel (1 to 20), WrapLength (40 to 140),\n"
    "                      AdditionalTabs (0 to 10)\n"
    "                      TabCharacters and SpaceCharacters are alternatives: one is 1, the\n"
    "                      other 0 (one given alone sets the other); SpacesPerLevel counts\n"
    "                      only with SpaceCharacters=1\n"
    "Names are read in the locale's encoding (LC_ALL, LC_CTYPE, LANG) and written in the\n"
    "files' code page; in the C locale only ASCII names are taken (use C.UTF-8 or another\n"
    "locale of the terminal's encoding). Paths are taken as they are.\n"
    "A run stopped by SIGINT, SIGTERM or SIGHUP says so at once and leaves DIR as it found\n"
    "it. Another run into DIR, into a folder inside it or into one holding it, while one\n"
    "writes it, is refused; so is a run into a folder that a running run reads from, and a\n"
    "run whose files lie in a folder that another run writes.\n"
    "Exit status: 0 done; 1 an error (named on standard error), also where a file the\n"
    "project names is not there and its line, read from DIR, would name a file that is\n"
    "there (the copy would open with it); 2 a wrong command line, or a current folder\n"
    "that was removed; 130, 143 or 129 stopped by SIGINT, SIGTERM or SIGHUP.\n";

// What the command line asks for.
struct Request {
  std::string input;
  std::string action;  // the action's flag
  std::vector<std::string> actionArgs;
  bool componentScope = false;
  std::string componentName;
  std::string optionsFile;
  std::string out;
  bool help = false;
};

// The character set of the locale the environment names (LC_ALL, LC_CTYPE, LANG), as a program
// that calls setlocale(LC_CTYPE, "") has it; the program's own locale stays "C". A locale that is
// not installed leaves the C locale's.
std::string LocaleCharset() {
  if (locale_t l = newlocale(LC_CTYPE_MASK, "", locale_t{})) {
    const std::string charset = nl_langinfo_l(CODESET, l);
    freelocale(l);
    return charset;
  }
  return nl_langinfo(CODESET);
}

// Nobody sits in front of the program: every question is an error to report, answered so that
// the run stops (Abort) or goes on past a plain message (OK). A box with the information icon
// and only OK (a run's closing report) is a note: written out, and no failure.
class BatchPerson : public vb::Person {
 public:
  // Messages go out in the encoding of the locale (the terminal's).
  explicit BatchPerson(std::string charset) : charset_(std::move(charset)) {}
  int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
    return MsgBoxUtf8(vb::MessageInUtf8(prompt), buttons, title);
  }
  int MsgBoxUtf8(const std::string& prompt, int buttons, const std::string&) override {
    std::cerr << "zazav-batch: " << vb::Utf8ToEncoded(prompt, charset_) << "\n";
    const bool note = (buttons & 7) == vb::vbOKOnly && (buttons & 0x70) == vb::vbInformation;
    if (!note) failed = true;
    return (buttons & 7) == vb::vbAbortRetryIgnore ? vb::vbAbort : vb::vbOK;
  }
  std::optional<std::string> InputBox(const std::string& prompt, const std::string&,
                                      const std::string&) override {
    std::cerr << "zazav-batch: asked for input: "
              << vb::Utf8ToEncoded(vb::MessageInUtf8(prompt), charset_) << "\n";
    failed = true;
    return std::nullopt;
  }
  void OpenUrl(const std::string&) override {}
  void OpenHelp(const std::string&) override {}
  bool failed = false;

 private:
  std::string charset_;
};

// An action: the names that follow its flag, and what it runs over the loaded projects.
struct Action {
  const char* flag;
  std::vector<const char*> values;  // what each name names, for the messages
  std::function<void(const Request&, const std::shared_ptr<vbide::VBE>&)> run;
  // Reads the action's own settings before anything is opened; answers an error text or "".
  std::function<std::string(const Request&)> prepare;
  bool readsOptions = false;   // takes --options
  bool readsSettings = false;  // reads the settings' hive (the IDE's tab width)
  bool readsScope = false;     // takes --scope
  // What a person is told once the files are written; may be empty.
  std::function<void(const Request&, const std::shared_ptr<vbide::VBE>&)> afterWrite = {};
};

// Bytes of a file or a path quoted in a message: printable ASCII and well-formed UTF-8 letters
// as they are, every other byte (control characters, a byte-order mark, the bytes of another
// code page, binary) as \xNN, so that a message shows what is there and a terminal is never
// sent raw bytes.
std::string Escaped(std::string_view text) {
  std::string out;
  auto escape = [&](unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += text[i++];
      continue;
    }
    // A letter beyond ASCII: neither a C1 control nor the mark.
    const size_t start = i;
    char32_t code = 0;
    if (vb::DecodeUtf8(text, i, code) && code >= 0xA0 && code != 0xFEFF) {
      out.append(text.substr(start, i - start));
    } else {
      escape(c);
      i = start + 1;
    }
  }
  return out;
}

// A message of the IDE or the add-in, which is ANSI text, as standard error shows it: in UTF-8,
// each file it names as the file system names it (a folder named in Chinese too), escaped.
std::string Said(std::string_view message) {
  return Escaped(vb::MessageInUtf8(message));
}

// ---- --format ----

std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// An options file is a few lines; a bound keeps a wrong argument (a device, a huge file) from
// filling the memory, and the reader refuses a pipe at once instead of waiting for a writer.
constexpr size_t kMaxOptionsBytes = size_t{1} << 20;

std::string ReadFormatOptions(const std::string& file, zazav::fmt::Options& o) {
  std::string text;
  const vb::ReadFileResult read = vb::ReadRegularFile(file, kMaxOptionsBytes, text);
  if (read != vb::ReadFileResult::kOk)
    return "cannot read the options file " + file + ": " +
           vb::ReadFileProblem(read, kMaxOptionsBytes, errno);
  // Notepad begins a file it saves as UTF-8 with a byte-order mark.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  // The dialog's two option buttons of the indentation, as the file sets them.
  std::optional<bool> tabs, spaces;
  struct Number {
    int32_t low, high;
    std::function<void(int32_t)> set;
  };
  const std::map<std::string, std::function<void(bool)>> flags = {
      {"tabcharacters", [&](bool v) { tabs = v; }},
      {"spacecharacters", [&](bool v) { spaces = v; }},
      {"indententire", [&](bool v) { o.IndentEntire = v; }},
      {"indentcase", [&](bool v) { o.IndentCase = v; }},
      {"insertblank", [&](bool v) { o.InsertBlank = v; }},
      {"enablecodelines", [&](bool v) { o.EnableCodeLines = v; }},
      {"compactwrapped", [&](bool v) { o.CompactWrapped = v; }},
  };
  const std::map<std::string, Number> numbers = {
      {"spacesperlevel", {1, 20, [&](int32_t v) { o.SpacesPerLevel = v; }}},
      {"wraplength", {40, 140, [&](int32_t v) { o.WrapLength = static_cast<int16_t>(v); }}},
      {"additionaltabs", {0, 10, [&](int32_t v) { o.AdditionalTabs = static_cast<int16_t>(v); }}},
  };
  size_t next = 0;
  for (int n = 1; next < text.size(); ++n) {
    const size_t lineEnd = std::min(text.find('\n', next), text.size());
    // ; or # starts a comment, at the start of a line or after a value.
    std::string line = text.substr(next, lineEnd - next);
    line = Trimmed(line.substr(0, line.find_first_of(";#")));
    next = lineEnd + 1;
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    const std::string where = file + "(" + std::to_string(n) + "): ";
    if (eq == std::string::npos) return where + "expected NAME=VALUE";
    const std::string written = Escaped(Trimmed(line.substr(0, eq)));
    std::string name = written;
    for (char& c : name)
      c = vb::FoldAscii(c);
    const std::string value = Trimmed(line.substr(eq + 1));
    char* end = nullptr;
    const long v = std::strtol(value.c_str(), &end, 10);
    const bool whole = !value.empty() && end && *end == '\0';
    const std::string rejected = ", not '" + Escaped(value) + "'";
    if (auto f = flags.find(name); f != flags.end()) {
      if (!whole || (v != 0 && v != 1)) return where + written + " must be 0 or 1" + rejected;
      f->second(v != 0);
    } else if (auto g = numbers.find(name); g != numbers.end()) {
      if (!whole || v < g->second.low || v > g->second.high)
        return where + written + " must be a whole number from " + std::to_string(g->second.low) +
               " to " + std::to_string(g->second.high) + rejected;
      g->second.set(static_cast<int32_t>(v));
    } else {
      return where + "unknown option " + written;
    }
  }
  // One of the two buttons is selected, as in the dialog: neither would strip every
  // indentation, both would leave one of them unused without a word.
  if (tabs && spaces && *tabs == *spaces)
    return file +
           ": TabCharacters and SpaceCharacters are alternatives: one is 1 and the other 0, "
           "not both " +
           (*tabs ? "1" : "0");
  if (tabs || spaces) {
    o.TabCharacters = tabs ? *tabs : !*spaces;
    o.SpaceCharacters = !o.TabCharacters;
  }
  return {};
}

// The personal database beside the program; empty when the program cannot find itself.
fs::path PersonalDatabaseFile() {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  self[n] = '\0';
  return fs::path(self).parent_path() / "Data" / "Personal.MDB";
}

// The personal database beside the program gives the rules, as beside the add-in's library.
bool OpenPersonalDatabase() {
  const fs::path file = PersonalDatabaseFile();
  if (file.empty()) return false;
  // The runs only read it: a build folder the user cannot write serves.
  if (!fs::exists(file)) {
    std::cerr << "zazav-batch: the rules database " << Escaped(file.string()) << " is missing\n";
    return false;
  }
  // The database layer takes the add-in's paths, in the code page; a folder named outside it
  // could not be reached.
  const std::string ansi = vb::AnsiPath(file.string());
  if (vb::NativePath(ansi) != file.string()) {
    std::cerr << "zazav-batch: the rules database '" << Escaped(file.string())
              << "' cannot be opened: its path holds a character that the code page "
              << vb::CodePage() << " cannot hold\n";
    return false;
  }
  zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
  auto item = std::make_shared<zazav::cConnectionMDB>();
  item->NameConnect(zazav::cConnectionMDB::kPersonal);
  item->FileName(ansi);
  if (!item->OpenConnection(ado::adModeRead)) return false;
  zazav::gConnectionMDBs->Add(item, zazav::cConnectionMDB::kPersonal);
  return true;
}

// The scope entry the command line names, as a dialog's scope box gives it; "" (reported) when
// the component it names is not there.
std::string ScopeOf(const Request& r, const std::shared_ptr<vbide::VBProject>& project) {
  if (r.componentScope && !project->VBComponents()->Find(r.componentName)) {
    vb::person().MsgBox("The project has no component named " + r.componentName, vb::vbOKOnly, "");
    return {};
  }
  return r.componentScope ? std::string(zazav::kScopeComponent) + " [" + r.componentName + "]"
                          : std::string(zazav::kScopeProject) + " [" + project->Name() + "]";
}

void RunFormat(const Request& r, const std::shared_ptr<vbide::VBE>& vbe) {
  auto project = vbe->ActiveVBProject();
  const std::string scope = ScopeOf(r, project);
  if (scope.empty()) return;
  zazav::mFormatText::RunFormatText(project->VBComponents(), scope);
  // The code it left as it was is named, as the handler runs name the procedures they left.
  if (const std::string report = zazav::mFormatText::ClosingReport(); !report.empty())
    vb::person().MsgBox(report, vb::vbInformation, "");
}

// ---- --insert-handlers SCHEME, --remove-handlers ----

// As the Insert and Remove dialogs start the runs: the engine state first, then the run.
void RunHandlers(const Request& r, const std::shared_ptr<vbide::VBE>& vbe, bool insert) {
  namespace eh = zazav::mInsertErrorHandlerCode;
  auto project = vbe->ActiveVBProject();
  const std::string scope = ScopeOf(r, project);
  if (scope.empty()) return;
  const std::string scheme = insert ? r.actionArgs.at(0) : std::string();
  if (insert) {
    eh::Init_mRecord_ErrorHandlerScheme();
    if (eh::ReturnIndexErrorHandlerScheme(scheme) == eh::kSchemeNotFound) {
      std::string schemes;
      for (const auto& record : eh::mRecord_ErrorHandlerScheme())
        schemes += (schemes.empty() ? "\"" : ", \"") + record.NameError + "\"";
      vb::person().MsgBox(
          "The personal database has no scheme named " + scheme +
              (schemes.empty() ? "; it holds no scheme" : "; its schemes are " + schemes),
          vb::vbOKOnly, "");
      return;
    }
  }
  eh::CurrentProjectName(project->Name());
  eh::CurrentComponentName("");  // no code pane is active
  eh::DefaultSchemeForm(scheme);
  eh::DefaultSchemeModule(scheme);
  eh::DefaultSchemeClass(scheme);
  eh::DefaultSchemeDocument(scheme);
  eh::DefaultSchemeActiveX(scheme);
  if (insert)
    eh::RunInsertErrorHandlerCode(project->VBComponents(), scope, scheme);
  else
    eh::RunRemoveErrorHandlerCode(project->VBComponents(), scope);
}

// ---- --rename-control COMPONENT OLD NEW ----

// As a rename on the designer goes: the control takes its new name, then the rename event's Yes
// updates the component's code (mControlName.RunUpdateCodeName). A component without a designer
// (a module, a class) holds no control to rename.
void RunRenameControl(const Request& r, const std::shared_ptr<vbide::VBE>& vbe) {
  const std::string& componentName = r.actionArgs.at(0);
  std::string oldName = r.actionArgs.at(1);
  const std::string& newName = r.actionArgs.at(2);
  auto say = [](const std::string& what) { vb::person().MsgBox(what, vb::vbOKOnly, ""); };
  auto component = vbe->ActiveVBProject()->VBComponents()->Find(componentName);
  if (!component) return say("The project has no component named " + componentName);
  if (!vbide::IsValidControlName(newName)) return say("'" + newName + "' is no valid control name");
  try {
    auto designer = component->Designer();
    if (!designer) return say(component->Name() + " has no designer: it holds no controls");
    // Every member of a control array bears the name; the code update takes the name as the
    // designer spells it, as the rename event hands it over.
    std::vector<std::shared_ptr<vbide::VBControl>> named;
    for (const auto& control : designer->VBControls()->All())
      if (vb::StrComp(control->Name(), oldName, vb::CompareMethod::Text) == 0)
        named.push_back(control);
    if (named.empty()) return say(component->Name() + " has no control named " + oldName);
    oldName = named.front()->Name();
    for (const auto& control : named)
      control->Rename(newName);
  } catch (const std::exception& e) {
    return say(vb::ToVbError(e).Description());
  }
  zazav::mControlName::RunUpdateCodeName(component->CodeModule(), oldName, newName);
}

// The lines the code update left naming the control by its old name, each a warning: the
// form's own code, and Form1.OLD and the calls of its event procedures by their old names in the
// project's other components. A name VB reads as the same (another letter case) leaves none.
void WarnOfTheOldName(const Request& r, const std::shared_ptr<vbide::VBE>& vbe) {
  const auto form = vbe->ActiveVBProject()->VBComponents()->Find(r.actionArgs.at(0));
  for (const auto& use :
       zazav::mControlName::UsesLeft(form, r.actionArgs.at(1), r.actionArgs.at(2)))
    vb::person().MsgBox("warning: " + zazav::mControlName::Described(use), vb::vbInformation, "");
}

// The actions the tool knows. Another code-changing run adds its line here.
std::vector<Action> Actions() {
  return {
      {"--format",
       {},
       RunFormat,
       [](const Request& r) {
         zazav::fmt::Options o = zazav::mFormatText::DialogDefaults();
         if (!r.optionsFile.empty()) {
           const std::string why = ReadFormatOptions(r.optionsFile, o);
           if (!why.empty()) return why;
         }
         zazav::mFormatText::SetOptions(o);
         return std::string();
       },
       true,
       true,
       true},
      {"--insert-handlers",
       {"scheme"},
       [](const Request& r, const std::shared_ptr<vbide::VBE>& vbe) { RunHandlers(r, vbe, true); },
       [](const Request&) { return std::string(); },
       false,
       false,
       true},
      {"--remove-handlers",
       {},
       [](const Request& r, const std::shared_ptr<vbide::VBE>& vbe) { RunHandlers(r, vbe, false); },
       [](const Request&) { return std::string(); },
       false,
       false,
       true},
      {"--rename-control",
       {"component", "control", "new name"},
       RunRenameControl,
       [](const Request&) { return std::string(); },
       false,
       false,
       false,
       WarnOfTheOldName},
  };
}

// Standard error is where a person reads what the run left as it was: it holds the program's
// own messages. Qt's notes about its surroundings (no XDG_RUNTIME_DIR on a machine without a
// session, fonts, the platform plugin) go nowhere; only a failure that ends the program is said.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::cerr << "zazav-batch: Qt: " << message.toStdString() << "\n";
}

int Usage(const std::string& why) {
  std::cerr << "zazav-batch: " << why << "\n" << kUsage;
  return 2;
}

// The files a lone module is read from.
constexpr std::string_view kComponentExtensions[] = {".bas", ".cls", ".frm", ".ctl",
                                                     ".pag", ".dob", ".dsr"};

bool IsComponentFile(const fs::path& p) {
  const std::string ext = p.extension().string();
  return std::any_of(std::begin(kComponentExtensions), std::end(kComponentExtensions),
                     [&](std::string_view e) { return vb::SameTextAscii(ext, e); });
}

// For the tests of stopped runs and of runs at once, ZAZAV_BATCH_TEST_PAUSE has the program stop
// itself (SIGSTOP) so that a test can act at a known point, at each point it names (several
// separated by commas): 0 once it has read its input, before it changes or writes anything (the
// output folder, when there already, and the folders of every file read held), "missing" once it
// has found folders of its output missing and before it makes them, "made" once it has made the
// missing output folder and before it holds it, N inside its Nth file write, the temporary written
// and not yet renamed, "stopping" once a stop that came while it writes is caught and before it is
// carried out, "written" once every file is written.
std::vector<std::string_view> TestPauses() {
  const char* at = std::getenv("ZAZAV_BATCH_TEST_PAUSE");
  std::vector<std::string_view> points;
  for (std::string_view rest = at ? at : ""; !rest.empty();) {
    const size_t comma = std::min(rest.find(','), rest.size());
    points.push_back(rest.substr(0, comma));
    rest.remove_prefix(std::min(comma + 1, rest.size()));
  }
  return points;
}

bool PausesAt(std::string_view point) {
  const auto points = TestPauses();
  return std::find(points.begin(), points.end(), point) != points.end();
}

void PauseAt(std::string_view point) {
  if (PausesAt(point)) ::raise(SIGSTOP);
}

// Where the system takes a path: a link on the way is followed before a ".." after it, as the
// system follows it ("other/lnk/../o" is beside the link's target, not in "other"); the part that
// is not there yet stays as written.
fs::path Reached(const fs::path& p) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(fs::absolute(p), ec);
  if (ec) real = fs::absolute(p).lexically_normal();
  if (!real.has_filename()) real = real.parent_path();  // "out/"
  return real;
}

// A file the run reads, and what it is to the run (null for the input's own).
struct Read {
  fs::path file;
  const char* what;
};

// The output folder. The folders missing on the way are made here, and taken away again when
// the write is refused, so that a failed run leaves no empty folder behind; a folder that cannot
// be written is said to be so before anything is written into it.
//
// A run holds its output folder, and the folders above it, from its start (or from their
// making) to its end, through a take-back too: an advisory lock on each folder itself, which
// leaves no file of the program's in the person's tree. The output folder is held alone, the
// folders above it shared, so that runs into two folders side by side go on together, while a
// run into a folder that another run writes, into a folder inside one, or into a folder holding
// one, is refused at once. The folders of the files the run reads, and those above them, it holds
// shared too: a run into one of them, or into a folder holding one, is refused, and a run is
// refused a file of a folder that another run writes.
class OutputFolder {
 public:
  explicit OutputFolder(const std::string& folder) : given_(folder), path_(Reached(folder)) {}
  ~OutputFolder() {
    for (const auto& [folder, fd] : held_)
      ::close(fd);  // another run may write here from now on
  }
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Makes the folder when it is missing and checks that it can be written; says why not. Each
  // folder made is held as soon as it is there.
  bool Prepare() {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path d = path_; !fs::exists(d, ec) && !ec; d = d.parent_path()) {
      missing.push_back(d);
      if (d == d.parent_path()) break;
    }
    // A path the system cannot follow: too long, a loop of links, a folder that may not be read.
    if (ec) return Refused(ec.value());
    if (!missing.empty()) PauseAt("missing");
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      const Made got = Make(*it);
      if (got == Made::kRefused) return false;
      if (got == Made::kThere) continue;
      made_.push_back(*it);
      if (*it == path_) PauseAt("made");
      int why = 0;
      // One that cannot be locked is tried again by Hold, which says so of the output folder.
      if (const Lock got = Take(*it, why, *it == path_); got != Lock::kHeld && got != Lock::kUnheld)
        return Refuse(*it, got);
    }
    if (!fs::is_directory(path_, ec)) {
      std::cerr << "zazav-batch: the output folder " << Escaped(given_) << " is no folder\n";
      return false;
    }
    if (::access(path_.c_str(), W_OK | X_OK) != 0) {
      const int why = errno;
      TakeBack();
      return Refused(why);
    }
    return true;
  }

  // Holds the output folder and the folders above it that are there, those not held yet. Before
  // the write (`prepared` false) the folders not there yet are held once Prepare has made them.
  // A folder that another run holds the other way is refused at once, said so; one that Prepare
  // made for this run is then left to that run. An output folder that cannot be locked (some
  // network file systems, one that may be written but not read) is written all the same, with a
  // warning, and so is one whose folder above it cannot be locked: a run into that one would not
  // be refused.
  bool Hold(bool prepared) {
    for (const auto& d : Chain(path_)) {
      if (held_.count(d)) continue;
      int why = 0;
      const Lock got = Take(d, why, d == path_);
      if (got == Lock::kHeld) continue;
      if (got != Lock::kUnheld) return Refuse(d, got);
      // Not there: made and held later, or, made already, taken away by another run.
      if (why == ENOENT) return prepared ? Refuse(d, Lock::kReplaced) : true;
      if (prepared) Warn(d, "the output folder " + Escaped(given_), why);
    }
    return true;
  }

  // Holds the folders of the files read and the folders above them, shared, and marks them read.
  // One that another run is writing refuses the run, said with the file; one that cannot be
  // locked is read all the same, with a warning. The output folder is left to Hold, which holds
  // it alone.
  bool HoldRead(const std::vector<Read>& files) {
    for (const Read& f : files) {
      const fs::path named = fs::absolute(f.file).parent_path();
      if (!namedRead_.insert(named).second) continue;  // held for an earlier file
      std::error_code ec;
      const fs::path folder = fs::canonical(named, ec);
      if (ec || !read_.insert(folder).second) continue;  // not there: nothing is read there
      for (const auto& d : Chain(folder)) {
        if (d == path_) continue;
        if (const auto h = held_.find(d); h != held_.end()) {
          MarkRead(h->second);
          continue;
        }
        int why = 0;
        const Lock got = Take(d, why, false);
        if (got == Lock::kHeld) {
          MarkRead(held_.at(d));
        } else if (got != Lock::kUnheld) {
          std::cerr << "zazav-batch: " << Escaped(f.file.string()) << " lies in "
                    << Escaped(d.string())
                    << (got == Lock::kTaken
                            ? ", which another run is writing: wait for its end\n"
                            : ", which another folder replaced while this run began: run again\n");
          return false;
        } else if (why != ENOENT) {
          Warn(d, "the file " + Escaped(f.file.string()) + " that this run reads", why);
        }
      }
    }
    return true;
  }

  // The output folder open for the writes, the caller's to close: the folder this run holds, else
  // (one that cannot be held) the one its name leads to now; -1, errno set, when it cannot be
  // opened.
  int Open() const {
    if (const auto h = held_.find(path_); h != held_.end())
      return ::fcntl(h->second, F_DUPFD_CLOEXEC, 0);
    return ::open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }

  // Where the output folder is, every link on the way to it followed.
  const fs::path& Path() const { return path_; }

  // Takes away the folders Prepare made, deepest first, each only while it is empty and no
  // other run holds it (its output folder lies there, or is made there now).
  void TakeBack() {
    std::error_code ec;
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      // This run's own lock turned exclusive: it is then held by this run alone.
      if (const auto h = held_.find(*it);
          h != held_.end() && ::flock(h->second, LOCK_EX | LOCK_NB) != 0)
        continue;
      fs::remove(*it, ec);
    }
    made_.clear();
  }

 private:
  enum class Made {
    kMade,     // by this run
    kThere,    // by another run meanwhile: held as a folder that was there, and left to that run
    kRefused,  // said why
  };

  // Makes a missing folder of the output. Another run may make it first: its output folder lies
  // beside this one's, or is this one, and it is then that run's to hold.
  Made Make(const fs::path& d) {
    std::error_code ec;
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (fs::create_directory(d, ec)) return Made::kMade;
      if (ec) break;
      int why = 0;
      const Lock got = Take(d, why, d == path_);
      if (got == Lock::kHeld || (got == Lock::kUnheld && why != ENOENT)) return Made::kThere;
      if (got != Lock::kUnheld) {
        Refuse(d, got);
        return Made::kRefused;
      }
      // Taken away again by the run that made it: made anew.
    }
    const int why = ec ? ec.value() : EEXIST;
    TakeBack();
    if (fs::is_symlink(fs::symlink_status(d, ec))) {
      std::cerr << "zazav-batch: the output folder " << Escaped(given_)
                << " cannot be made: " << Escaped(d.string()) << " is a symbolic link to "
                << Escaped(fs::read_symlink(d, ec).string()) << ", which is not there\n";
      return Made::kRefused;
    }
    Refused(why);
    return Made::kRefused;
  }

  enum class Lock {
    kHeld,      // held by this run
    kTaken,     // another run holds it the other way
    kReplaced,  // another folder took its name while this run took it, again and again
    kUnheld,    // cannot be locked: the reason in `why`
  };

  // Locks the folder, alone (the output folder) or shared (one above it, or one read).
  Lock Take(const fs::path& d, int& why, bool alone) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) {
        why = errno;
        return Lock::kUnheld;
      }
      if (::flock(fd, (alone ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        why = errno;
        ::close(fd);
        return why == EWOULDBLOCK ? Lock::kTaken : Lock::kUnheld;
      }
      // Still the folder of that name: the run that held it may have taken it away meanwhile.
      struct stat opened {};
      struct stat named {};
      if (::fstat(fd, &opened) == 0 && ::stat(d.c_str(), &named) == 0 &&
          opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
        held_.emplace(d, fd);
        return Lock::kHeld;
      }
      ::close(fd);
    }
    return Lock::kReplaced;
  }

  // Refuses the run because of folder d, which another run holds (or took away): d is left to
  // that run, what else this run made is taken back. Said with the folder the other run writes
  // when it is known.
  bool Refuse(const fs::path& d, Lock got) {
    made_.erase(std::remove(made_.begin(), made_.end(), d), made_.end());
    TakeBack();
    std::string why = " was taken away by another run while this one began: run again";
    if (got == Lock::kTaken && d != path_)
      why = " lies inside " + Escaped(d.string()) +
            ", which another run is writing: wait for its end or name another folder";
    else if (got == Lock::kTaken)
      why = !HeldShared(d)  ? " is being written by another run: wait for its end or name another "
                              "folder"
            : MarkedRead(d) ? " holds files that another run is reading: wait for its end or name "
                              "another folder"
                            : " holds a folder that another run is writing: wait for its end or "
                              "name another folder";
    std::cerr << "zazav-batch: the output folder " << Escaped(given_) << why << "\n";
    return false;
  }

  // Whether the runs that hold the folder hold it shared: their output folders lie inside it.
  static bool HeldShared(const fs::path& d) {
    const int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool shared = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    return shared;
  }

  // Marks a folder held for reading, so that a run refused it can say why: a record lock, of
  // another kind than the holds, which no run takes to write. Where the system has none, a
  // refusal says less.
  static void MarkRead(int fd) {
    struct flock mark {};
    mark.l_type = F_RDLCK;
    mark.l_whence = SEEK_SET;
    ::fcntl(fd, F_OFD_SETLK, &mark);
  }

  // Whether a run reads in the folder or below it (it holds the folder marked).
  static bool MarkedRead(const fs::path& d) {
    const int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool read = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type == F_RDLCK;
    ::close(fd);
    return read;
  }

  // The folders from the root down to the folder.
  static std::vector<fs::path> Chain(const fs::path& folder) {
    std::vector<fs::path> chain;
    for (fs::path d = folder;; d = d.parent_path()) {
      chain.insert(chain.begin(), d);
      if (d == d.parent_path()) break;
    }
    return chain;
  }

  // Says, once for each folder, that a folder that cannot be locked is written or read all the
  // same: a run into it would not be refused. `holds`: what it holds, said of a folder other than
  // the output folder.
  void Warn(const fs::path& d, const std::string& holds, int why) {
    if (!warned_.insert(d).second) return;
    std::cerr << "zazav-batch: warning: "
              << (d == path_ ? "the output folder " + Escaped(given_)
                             : "the folder " + Escaped(d.string()) + ", which holds " + holds + ",")
              << " cannot be held against another run (" << std::strerror(why)
              << "): start no other run into it until this one ends\n";
  }

  bool Refused(int why) const {
    const bool denied = why == EACCES || why == EPERM || why == EROFS;
    std::cerr << "zazav-batch: the output folder " << Escaped(given_)
              << (denied ? " cannot be written: " : " cannot be made: ") << std::strerror(why)
              << "\n";
    return false;
  }

  std::string given_;
  fs::path path_;
  std::vector<fs::path> made_;
  std::map<fs::path, int> held_;  // each folder held, with its open descriptor
  std::set<fs::path> warned_;     // folders said not to be held
  // The folders of the files read, held: by the paths that named them, and as they are.
  std::set<fs::path> namedRead_, read_;
};

// A load stopped because another run writes the folder of a file it was about to read (said).
struct HeldAgainst {};

// Reads the command line into r and the action it names; answers the exit code of a refusal
// (its usage shown), or 0.
int ParseArguments(int argc, char** argv, const std::vector<Action>& actions, Request& r,
                   const Action*& action) {
  std::vector<std::string> given;  // the options met so far
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Whether the next argument is there as a value: an argument that begins with -- is the next
    // option, and the value before it is missing.
    auto need = [&](int n) {
      return i + n < argc && std::string_view(argv[i + n]).rfind("--", 0) != 0;
    };
    auto missing = [&](const std::string& what) {
      return Usage(a + " needs " + what +
                   (i + 1 < argc ? " (" + std::string(argv[i + 1]) + " is an option)" : ""));
    };
    if (a == "--help" || a == "-h") {
      r.help = true;
      return 0;
    }
    // A second value would leave the person guessing which one the run took.
    if (a.rfind("--", 0) == 0) {
      if (std::find(given.begin(), given.end(), a) != given.end())
        return Usage(a + " is given twice: give it once");
      given.push_back(a);
    }
    if (a == "--out") {
      if (!need(1)) return missing("a folder");
      r.out = argv[++i];
    } else if (a == "--options") {
      if (!need(1)) return missing("a file");
      r.optionsFile = argv[++i];
    } else if (a == "--scope") {
      if (!need(1)) return missing("project or component NAME");
      const std::string kind = argv[++i];
      if (kind == "component") {
        if (!need(1)) return Usage("--scope component needs a component name");
        r.componentScope = true;
        r.componentName = argv[++i];
      } else if (kind != "project") {
        return Usage("unknown scope " + kind);
      }
    } else if (a.rfind("--", 0) == 0) {
      const Action* found = nullptr;
      for (const auto& act : actions)
        if (a == act.flag) found = &act;
      if (!found) {
        // "--out=DIR" is no form the program takes: said how to write it.
        const size_t eq = a.find('=');
        const std::string name = a.substr(0, eq);
        const bool takesValue = name == "--out" || name == "--options" || name == "--scope" ||
                                std::any_of(actions.begin(), actions.end(), [&](const Action& act) {
                                  return name == act.flag && !act.values.empty();
                                });
        if (eq != std::string::npos && takesValue)
          return Usage("unknown option '" + Escaped(a) + "': write it as '" + Escaped(name) + " " +
                       Escaped(a.substr(eq + 1)) + "'");
        return Usage("unknown option " + a);
      }
      if (action) return Usage("give one action, not " + std::string(action->flag) + " and " + a);
      action = found;
      r.action = a;
      for (size_t k = 0; k < found->values.size(); ++k) {
        if (!need(1))
          return missing(std::to_string(found->values.size()) + " value(s): the " +
                         found->values[k] + " is missing");
        r.actionArgs.push_back(argv[++i]);
      }
    } else if (r.input.empty()) {
      r.input = a;
    } else {
      return Usage("more than one project or module: " + a);
    }
  }
  if (r.input.empty()) return Usage("no project or module given");
  if (!action) return Usage("no action given");
  if (r.out.empty()) return Usage("no output folder given (--out DIR)");
  // "--format only", "--format, --insert-handlers and --remove-handlers"
  auto readBy = [&](bool Action::*reads) {
    std::vector<std::string> flags;
    for (const auto& act : actions)
      if (act.*reads) flags.push_back(act.flag);
    if (flags.size() == 1) return flags.front() + " only";
    std::string list;
    for (size_t k = 0; k < flags.size(); ++k)
      list += (k == 0 ? "" : k + 1 == flags.size() ? " and " : ", ") + flags[k];
    return list;
  };
  if (!r.optionsFile.empty() && !action->readsOptions)
    return Usage("--options is read by " + readBy(&Action::readsOptions) + ", not by " + r.action);
  if (std::find(given.begin(), given.end(), "--scope") != given.end() && !action->readsScope)
    return Usage("--scope is read by " + readBy(&Action::readsScope) + ", not by " + r.action);
  return 0;
}

// Refuses an input that is no project and no module, by its kind, and a group, which names
// projects that one run would not all change: each project is to be run on its own. Answers the
// exit code of the refusal, or 0. A group that cannot be read, or names no project, is left to
// the load, which says why.
int RefusedInput(const Request& r) {
  const fs::path input = r.input;
  const std::string ext = input.extension().string();
  if (vb::SameTextAscii(ext, ".vbg")) {
    std::vector<std::string> projects;
    try {
      vbide::ForEachGroupProject(vbide::ReadBytes(input), [&](int, bool, const std::string& ref) {
        projects.push_back(Escaped(ref));
      });
    } catch (const vb::VbError&) {
      return 0;
    }
    if (projects.empty()) return 0;
    std::string list;
    for (const auto& p : projects)
      list += (list.empty() ? "" : ", ") + p;
    return Usage(Escaped(r.input) + " is a group of " + std::to_string(projects.size()) +
                 (projects.size() == 1 ? " project (" + list + "): give the project"
                                       : " projects (" + list + "): give one project"));
  }
  if (vb::SameTextAscii(ext, ".vbp") || IsComponentFile(input)) return 0;
  std::string kinds;
  for (const std::string_view e : kComponentExtensions)
    kinds += (kinds.empty() ? "" : ", ") + std::string(e);
  return Usage(Escaped(r.input) + " is neither a project (.vbp) nor a module (" + kinds +
               "): give one of them");
}

// Turns the names of the command line from the locale's encoding into the files' code page;
// answers the exit code of a refusal (the name and what it names said), or 0.
int NamesInCodePage(Request& r, const Action& action, const std::string& charset) {
  auto convert = [&](const std::string& flag, const char* what, std::string& name) {
    bool wellFormed = true;
    if (auto ansi = vb::EncodedToAnsi(name, charset, &wellFormed)) {
      name = *ansi;
      return 0;
    }
    const std::string quoted = flag + ": the " + what + " '" + name + "'";
    if (!wellFormed)
      return Usage(quoted + " is no text of the locale's encoding " + charset +
                   ": names are read in the encoding of the locale that LC_ALL, LC_CTYPE or LANG "
                   "names (C.UTF-8 for a UTF-8 terminal)");
    return Usage(quoted + " holds a character that the files' code page " + vb::CodePage() +
                 " cannot hold");
  };
  if (r.componentScope)
    if (const int refused = convert("--scope component", "component", r.componentName))
      return refused;
  for (size_t k = 0; k < r.actionArgs.size(); ++k)
    if (const int refused = convert(action.flag, action.values.at(k), r.actionArgs[k]))
      return refused;
  return 0;
}

// Where a path leads, as the run's files are found (through the run's resolver): links and ..
// followed, and a name that is not there taken in the letter case of one that is, as a project's
// references are found. The part that does not exist yet stays as written.
fs::path Located(const fs::path& p, vbide::PathResolver& resolver) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(fs::absolute(p), ec);
  if (ec) return fs::absolute(p).lexically_normal();
  const fs::path matched = fs::weakly_canonical(resolver.Resolve({}, real.string()), ec);
  return ec ? real : matched;
}

// A file or a folder as the system knows it, whatever path leads there.
using FileId = std::pair<dev_t, ino_t>;
std::optional<FileId> IdOf(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

// Adds the file a link leads to for each file of the list named through a link: that folder is
// one the run reads too, said with the file found there.
void AddLinkTargets(std::vector<Read>& read) {
  std::error_code ec;
  for (size_t k = 0, named = read.size(); k < named; ++k)
    if (fs::is_symlink(fs::symlink_status(read[k].file, ec))) {
      const fs::path target = fs::canonical(read[k].file, ec);
      if (!ec) read.push_back({target, read[k].what});
    }
}

// Every file of the loaded input, each with the place of its copy in the output folder.
using Copies = std::vector<std::pair<fs::path, fs::path>>;

// The files the run reads: the input's own (before it is read, the file named; once loaded, every
// file of the project or of the module, those `copies` copies), the options file, the personal
// database beside the program and, formatting, the settings' hive. A file named through a link is
// read where the link leads: that folder is one the run reads too, said with the file found there.
std::vector<Read> FilesRead(const Copies* copies, const Request& r, const Action& action,
                            const fs::path& input) {
  std::vector<Read> read;
  if (!copies) {
    read.push_back({input, nullptr});
  } else {
    for (const auto& [file, copy] : *copies)
      read.push_back({file, nullptr});
  }
  if (!r.optionsFile.empty()) read.push_back({r.optionsFile, "the options file"});
  if (const fs::path database = PersonalDatabaseFile(); !database.empty())
    read.push_back({database, "the personal database"});
  std::error_code ec;
  if (const fs::path hive = reg::HiveFile(reg::HKEY_CURRENT_USER);
      action.readsSettings && fs::exists(hive, ec))
    read.push_back({hive, "the saved settings"});
  AddLinkTargets(read);
  return read;
}

// The file the run reads that keeps the run from writing into folder `d` (links followed): d is
// the folder of one of them, or lies inside the folder of one of the input's own files (`inside`
// set then). Below the folder of the options file or the database no write can go over it. Null
// when no file keeps it.
const Read* KeptBy(const fs::path& d, const std::map<FileId, const Read*>& folders, bool& inside) {
  for (fs::path up = d;; up = up.parent_path()) {
    if (const auto id = IdOf(up))
      if (const auto f = folders.find(*id); f != folders.end() && (up == d || !f->second->what)) {
        inside = up != d;
        return f->second;
      }
    if (up == up.parent_path()) return nullptr;
  }
}

// The output folder as the copies' paths begin with it: the command line's folder, absolute.
fs::path OutputPath(const Request& r) {
  fs::path base = fs::absolute(r.out);
  if (!base.has_filename()) base = base.parent_path();  // "out/"
  return base;
}

// A path in the output folder as the command line spells the folder, for a message.
std::string Spelled(const Request& r, const fs::path& p) {
  return Escaped((fs::path(r.out) / p.lexically_relative(OutputPath(r))).string());
}

// The start of a refusal of a link in the output folder, the link named as the command line spells
// the folder.
std::string ThroughLink(const Request& r, const fs::path& link, const std::string& text) {
  return "the output folder " + Escaped(r.out) + " holds a symbolic link, " + Spelled(r, link) +
         ", to " + Escaped(text);
}

// Whether the output would go over the files the run reads, or among them, or out of the folder
// the run holds; answers the exit code of the refusal (said), or 0. The output folder is refused
// (2) where it is, or lies inside, the folder of one of the input's own files, is the folder of
// another file the run reads (the options file, the personal database beside the program and,
// formatting, the settings' hive), or a copy would go onto any of them (an output folder above
// the project's folders). A link in the output folder that leads a copy into a folder the same
// rule refuses, or out of the output folder, which alone the run holds against other runs, is
// refused (1), said with the link. The links on the way that serve go into `followed`: the writes
// follow those alone.
int WritesOverInput(const Copies& copies, const Request& r, const std::vector<Read>& read,
                    vbide::PathResolver& resolver, std::set<vbide::LinkId>& followed) {
  std::error_code ec;
  std::map<FileId, const Read*> files, folders;  // each with a file the run reads there
  for (const auto& f : read) {
    if (const auto id = IdOf(f.file)) files.emplace(*id, &f);
    if (const auto id = IdOf(fs::absolute(f.file).parent_path())) folders.emplace(*id, &f);
  }
  auto refuse = [&](const std::string& why) {
    std::cerr << "zazav-batch: the output folder " << Escaped(r.out) << " " << why << "\n";
    return 2;
  };
  // "the input's own files (P/P.vbp)", "O.txt (the options file)"
  auto named = [](const Read& f) {
    return f.what ? Escaped(f.file.string()) + " (" + f.what + ")"
                  : "the input's own files (" + Escaped(f.file.string()) + ")";
  };
  // ", a file the run reads", " (the options file)"
  auto readFile = [](const Read& f) {
    return f.what ? " (" + std::string(f.what) + ")" : std::string(", a file the run reads");
  };
  const fs::path out = Located(r.out, resolver);
  bool inside = false;
  if (const Read* file = KeptBy(out, folders, inside)) {
    if (inside)
      return refuse("lies inside the folder of " + Escaped(file->file.string()) +
                    ", a file the run reads: name a folder outside the folders of the project's "
                    "files");
    if (fs::exists(r.out, ec)) return refuse("holds " + named(*file) + ": name another folder");
    // Not there yet, it is that folder as the project's references are found: the name in
    // another letter case, or a ".." after a folder that is not there either.
    fs::path given = fs::absolute(r.out).lexically_normal();
    if (!given.has_filename()) given = given.parent_path();  // "out/"
    return refuse(given != out && vb::SameText(given.string(), out.string())
                      ? "is not there, but differs only in letter case from " +
                            Escaped(out.string()) + ", which holds " + named(*file) +
                            ": name another folder"
                      : "is not there yet, but once made it would be " + Escaped(out.string()) +
                            ", which holds " + named(*file) + ": name another folder");
  }
  // Where each folder of the copy lands: a link on the way there, in the output folder, may lead
  // it elsewhere. The writer replaces a link at a file's own place and never writes through it.
  const fs::path base = OutputPath(r);
  const fs::path held = Reached(r.out);
  std::set<fs::path> looked;
  for (const auto& [file, copy] : copies) {
    const fs::path folder = copy.parent_path();
    if (!looked.insert(folder).second) continue;
    fs::path link, way = base;  // the last link on the way, the one that leads the copy on
    std::vector<vbide::LinkId> links;
    for (const auto& part : folder.lexically_relative(base)) {
      way /= part;
      if (part == ".") continue;
      if (auto id = vbide::LinkAt(way)) {
        link = way;
        links.push_back(std::move(*id));
      }
    }
    if (link.empty()) continue;
    const fs::path lands = Reached(folder);
    const std::string through = ThroughLink(r, link, links.back().text);
    const std::string into = through + ": the copy " + Spelled(r, copy) +
                             " would be written through it into " + Escaped(lands.string());
    // A link to nothing leads no write anywhere: no folder can be made through it.
    std::string why;
    if (!fs::exists(link, ec))
      why = through + ", which is not there";
    else if (const Read* kept = KeptBy(lands, folders, inside))
      why = inside ? into + ", which lies inside the folder of " + Escaped(kept->file.string()) +
                         ", a file the run reads"
                   : into + ", which holds " + named(*kept);
    else if (const fs::path rel = lands.lexically_relative(held);
             rel.empty() || *rel.begin() == "..")
      why = into + ", outside the output folder, the one folder this run holds against other runs";
    if (why.empty()) {
      followed.insert(links.begin(), links.end());
      continue;
    }
    std::cerr << "zazav-batch: " << why << ": remove the link or name another folder\n";
    return 1;
  }
  for (const auto& [file, copy] : copies) {
    if (fs::is_symlink(fs::symlink_status(copy, ec))) continue;  // replaced, not written through
    if (const auto id = IdOf(Located(copy, resolver)))
      if (const auto f = files.find(*id); f != files.end())
        return refuse("would take a copy over " + Escaped(f->second->file.string()) +
                      readFile(*f->second) + ": name another folder");
  }
  return 0;
}

// The load errors shown at most: a file that is no project at all (binary, another format)
// gives one for each of its lines. Warnings are all shown: each names a file the copy lacks.
constexpr size_t kShownLoadErrors = 5;

// A lone form (or other designer) whose head names a companion that is not there is read and
// written without it: warned of as a project's load warns of it.
void WarnOfMissingCompanion(const vbide::VBComponent& module, vbide::PathResolver& resolver) {
  const vbide::ComponentFile& file = module.File();
  const std::string companion = file.CompanionReference();
  if (companion.empty() || file.HasCompanion()) return;
  const std::string why = vbide::HasControlCharacter(companion)
                              ? "the name of its companion holds a control character"
                              : vbide::FileNotFoundText(resolver.ResolveReference(
                                    module.FilePath().parent_path(), companion));
  std::cerr << "zazav-batch: warning: "
            << Said(vbide::PathForMessage(module.FilePath()) + ": " + why) << "\n";
}

// Opens the project, or imports the lone module into a new one, every file found through
// `finding`, and lays out its copy in the output folder `out` (`copies`); false, the reasons
// said, when it cannot be read whole, its copy cannot name its files, or the folder of a file is
// being written by another run (HeldAgainst). The lone module is copied as a project's files are
// (its companion where its head names it, the head kept), never exported under its name as the
// IDE's Export writes a companion.
bool LoadInput(const std::shared_ptr<vbide::VBE>& vbe, const fs::path& input, bool lone,
               vbide::FileFinding& finding, const fs::path& out, Copies& copies) {
  try {
    if (lone) {
      auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
      vbe->SetActiveVBProject(project);
      WarnOfMissingCompanion(*project->VBComponents()->ImportFile(input, finding),
                             finding.resolver);
      copies = vbide::ProjectFileCopies(*vbe, out, finding.resolver);
      return true;
    }
    auto project = vbe->OpenProject(input, finding);
    size_t errors = 0;
    auto say = [&](const std::string& e, bool warning) {
      if (!warning && ++errors > kShownLoadErrors) return;
      std::cerr << "zazav-batch: " << (warning ? "warning: " : "") << Said(e) << "\n";
    };
    for (const auto& e : vbe->LoadErrors())
      say(e, false);
    for (const auto& p : *vbe->VBProjects())
      for (const auto& e : p->LoadErrors()) {
        // A file that is not there is missing from the copy as it is from the project, and a
        // file listed twice is there once; a file that could not be read would be written back
        // incomplete.
        const auto& warnings = p->LoadWarnings();
        say(e, std::find(warnings.begin(), warnings.end(), e) != warnings.end());
      }
    if (errors > kShownLoadErrors)
      std::cerr << "zazav-batch: " << errors - kShownLoadErrors << " more errors not shown\n";
    // The copy is laid out so that each reference, kept as it is, finds its file's copy: one that
    // climbs above the root cannot (error 5, said below).
    copies = vbide::ProjectFileCopies(*vbe, out, finding.resolver);
    return errors == 0;
  } catch (const vb::VbError& e) {
    std::cerr << "zazav-batch: " << Escaped(input.string()) << ": " << Said(e.Description())
              << "\n";
    return false;
  } catch (const HeldAgainst&) {
    return false;
  }
}

// ---- a run stopped by SIGINT, SIGTERM or SIGHUP ----

// Before the first write a stop ends the program at once: nothing is written yet. From then on
// the handler says at once that the run is stopping and asks the save to stop; the save puts back
// what it wrote (a file it wrote over gets its earlier bytes again, so the folder keeps what it
// held), which on a large project takes a while, and the program ends from its normal flow. Once
// every file is written a stop changes nothing. The phase is lock-free, for the handler may run
// on any thread.
enum RunPhase : int { kReading, kWriting, kStopping, kWritten, kStopped };
std::atomic<int> gPhase{kReading};
static_assert(std::atomic<int>::is_always_lock_free, "read by a signal handler");

// A line about a stop: "zazav-batch: ", what comes before the signal's name, the name, and the
// rest; written by write(2) alone, as a signal handler may.
void SayOfStop(const char* before, int sig, const char* after) {
  const char* name = sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP";
  char line[256];
  size_t n = 0;
  for (const char* part : {"zazav-batch: ", before, name, after})
    for (; *part && n < sizeof line; ++part)
      line[n++] = *part;
  const ssize_t done = ::write(STDERR_FILENO, line, n);
  static_cast<void>(done);  // standard error gone: nothing else to tell
}

// The one line a stopped run ends with.
void SayStopped(int sig) {
  SayOfStop("stopped by ", sig, ": nothing was written\n");
}

// Read by the handler, which may not look into the environment.
std::atomic<bool> gPauseWhenStopping{false};

void OnStop(int sig) {
  int phase = kReading;
  if (gPhase.compare_exchange_strong(phase, kStopped)) {
    SayStopped(sig);
    _exit(128 + sig);
  }
  // A second stop, or one after the last file, leaves the run to end as it does.
  if (phase != kWriting || !gPhase.compare_exchange_strong(phase, kStopping)) return;
  SayOfStop("stopping on ", sig, ": putting back what was written\n");
  if (gPauseWhenStopping) ::raise(SIGSTOP);
  vb::RequestWriteStop(sig);
}

// A signal ignored when the program started (nohup, a background job) stays ignored.
void CatchStops() {
  gPauseWhenStopping = PausesAt("stopping");
  struct sigaction stop {};
  stop.sa_handler = OnStop;
  stop.sa_flags = SA_RESTART;
  sigemptyset(&stop.sa_mask);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP})
    sigaddset(&stop.sa_mask, sig);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction was {};
    if (sigaction(sig, nullptr, &was) == 0 && was.sa_handler != SIG_IGN)
      sigaction(sig, &stop, nullptr);
  }
}

// Stops the program where a test asks it to (TestPauses): before it reads, or inside a write.
void PauseForTests() {
  PauseAt("0");
  for (const std::string_view at : TestPauses())
    if (!at.empty() && at.find_first_not_of("0123456789") == std::string_view::npos)
      if (const int n = std::atoi(std::string(at).c_str()); n > 0) vb::PauseBeforeRename(n);
}

// Writes the project, or the lone module, into the output folder; answers the exit code: 0
// written, 1 when it cannot be (the reason said), 128 and the signal's number when a stop took
// back what was written. The files go through the output folder as the run holds it, and through
// the links of `followed` alone (WritesOverInput): a link put on the way since leads no copy
// anywhere.
int WriteOutput(const std::shared_ptr<vbide::VBE>& vbe, const Request& r, OutputFolder& folder,
                vbide::PathResolver& resolver, const std::set<vbide::LinkId>& followed) {
  int reading = kReading;
  if (!gPhase.compare_exchange_strong(reading, kWriting))
    for (;;)
      ::pause();  // a stop on another thread is ending the program
  if (!folder.Prepare() || !folder.Hold(true)) return 1;
  const vbide::HeldFolder held{folder.Open(), OutputPath(r), folder.Path(), followed};
  if (held.fd < 0) {
    const int why = errno;
    folder.TakeBack();
    std::cerr << "zazav-batch: the output folder " << Escaped(r.out)
              << " cannot be opened: " << std::strerror(why) << "\n";
    return 1;
  }
  try {
    vbide::WriteProjectFiles(*vbe, held, resolver);
    ::close(held.fd);
  } catch (const std::exception& e) {
    ::close(held.fd);
    folder.TakeBack();
    if (const int sig = vb::WriteStopRequested()) {
      SayStopped(sig);
      return 128 + sig;
    }
    if (const auto* link = dynamic_cast<const vbide::LinkInTheWay*>(&e)) {
      std::cerr << "zazav-batch: " << ThroughLink(r, link->Link(), link->Text())
                << ", put there while this run wrote: the copy " << Spelled(r, link->File())
                << " would be written through it; nothing was, and what the run wrote is taken "
                   "back: remove the link and run again\n";
      return 1;
    }
    std::cerr << "zazav-batch: writing into " << Escaped(r.out) << ": "
              << Said(vb::ToVbError(e).Description()) << "\n";
    return 1;
  }
  PauseAt("written");
  int writing = kWriting;
  if (!gPhase.compare_exchange_strong(writing, kWritten)) {
    // The stop came after the save's last look: its line said that the run puts back, which it
    // can no longer do. Said after that line, which its handler writes before its request.
    int sig = 0;
    while ((sig = vb::WriteStopRequested()) == 0)
      sched_yield();
    SayOfStop("", sig, " came after every file was written: nothing was put back\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Action> actions = Actions();
  Request r;
  const Action* action = nullptr;
  if (const int refused = ParseArguments(argc, argv, actions, r, action)) return refused;
  if (r.help) {
    std::cout << kUsage << kHelp;
    return 0;
  }
  // Relative paths, and the references of a project, are found from the current folder.
  if (std::error_code ec; fs::current_path(ec).empty()) {
    std::cerr << "zazav-batch: the current folder cannot be found (" << ec.message()
              << "): it was removed or cannot be reached; run from a folder that is there\n";
    return 2;
  }
  if (const int refused = RefusedInput(r)) return refused;
  const std::string charset = LocaleCharset();
  if (const int refused = NamesInCodePage(r, *action, charset)) return refused;
  CatchStops();
  const fs::path input = r.input;
  const bool lone = IsComponentFile(input);
  // Every folder is listed once in the run, by the load and by every look for a file after it.
  vbide::FileFinding finding;
  // A folder that another run is writing is refused before this one does its work, as an output
  // folder or as the folder of the input.
  OutputFolder folder(r.out);
  if (!folder.Hold(false) || !folder.HoldRead(FilesRead(nullptr, r, *action, input))) return 1;
  // The load holds the folder of each file it names before it reads the file, or takes it as not
  // there (a run writing it meanwhile would hand this run its files); a folder that another run
  // is writing stops it.
  finding.beforeReading = [&folder](const fs::path& file) {
    std::vector<Read> read{{file, nullptr}};
    AddLinkTargets(read);
    if (!folder.HoldRead(read)) throw HeldAgainst{};
  };

  // Headless: Qt draws nothing on a machine without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler(QtMessage);
  auto person = std::make_shared<BatchPerson>(charset);
  vb::SetPerson(person);
  // A person reads the run's messages beside the files, not in the IDE's code windows.
  zazav::SetLineNumbering([](const vbide::CodeModule& module, int32_t line) {
    const auto component = module.Parent();
    return component ? component->File().FileLineOf(line) : line;
  });
  zazav::gErrorHandler = std::make_shared<zazav::CErrorHandler>();
  zazav::gErrorHandler->Init(1, "Error Log.txt", true, false, 2, "Tracing Log.txt");

  if (const std::string why = action->prepare(r); !why.empty()) {
    std::cerr << "zazav-batch: " << why << "\n";
    return 1;
  }
  if (!OpenPersonalDatabase()) return 1;

  auto vbe = vbide::VBE::Create();
  Copies copies;
  if (!LoadInput(vbe, input, lone, finding, r.out, copies)) return 1;
  PauseForTests();
  const std::vector<Read> read = FilesRead(&copies, r, *action, input);
  std::set<vbide::LinkId> followed;  // the links in the output folder that the writes may follow
  if (const int refused = WritesOverInput(copies, r, read, finding.resolver, followed))
    return refused;
  if (!folder.HoldRead(read)) return 1;

  action->run(r, vbe);
  if (person->failed) return 1;
  if (const int written = WriteOutput(vbe, r, folder, finding.resolver, followed)) return written;
  if (action->afterWrite) action->afterWrite(r, vbe);
  zazav::gConnectionMDBs.reset();
  zazav::gErrorHandler.reset();
  return 0;
}
