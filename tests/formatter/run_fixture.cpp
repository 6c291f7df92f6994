/*
 * Sets up the formatter run tests. Each test installs a scripted person, the error service, manual
 * timers, a personal database seeded with keyword rules and the run options. It then writes
 * projects to disk and formats them. RunOptions and RuleRowsSql feed SetUp, while Lf and
 * SqlModuleText prepare fixture text. OpenProject needs the vbe and temp folder, so it runs only
 * after SetUp.
 */
#include "run_fixture.h"

#include "../common/error_service_env.h"
#include "common/scope_list.h"
#include "format_fixture.h"
#include "formatter/format_text.h"
#include "platform/vb/person.h"

namespace fmttest {

namespace fs = std::filesystem;

zazav::fmt::Options RunOptions() {
  zazav::fmt::Options o = zazav::mFormatText::DialogDefaults();
  o.CompactWrapped = false;
  return o;
}

std::string RuleRowsSql() {
  std::string sql = "INSERT INTO FormatText (KeyWords, Enabled, Before, After) VALUES ";
  bool first = true;
  for (const auto& r : EveryKeyword()) {
    const std::string& k = r.KeyWords;
    // Before is 2 for procedure headers, 1 for FOR, DO and SELECT CASE, and 0 otherwise. After is
    // 1 only for the closing procedure lines and NEXT, LOOP and END SELECT. For example, "END SUB"
    // yields ('END SUB', 1, 0, 1) and "FOR" yields ('FOR', 1, 1, 0).
    const bool end = k.rfind("END ", 0) == 0;
    const bool header =
        !end && (k.find("SUB") != std::string::npos || k.find("FUNCTION") != std::string::npos ||
                 k.find("PROPERTY") != std::string::npos || k.find("STATIC") != std::string::npos);
    const bool endProc = end && (k == "END SUB" || k == "END FUNCTION" || k == "END PROPERTY");
    const bool loop = k == "FOR" || k == "DO" || k == "SELECT CASE";
    const bool loopEnd = k == "NEXT" || k == "LOOP" || k == "END SELECT";
    sql += std::string(first ? "" : ", ") + "('" + k + "', 1, " +
           std::to_string(header ? 2
                          : loop ? 1
                                 : 0) +
           ", " + std::to_string(endProc || loopEnd ? 1 : 0) + ")";
    first = false;
  }
  return sql + ";";
}

std::string Lf(const std::string& text) {
  std::string lf;
  // Drops a CR only when an LF follows it, so "a\r\nb" becomes "a\nb" while a lone CR is kept.
  for (size_t i = 0; i < text.size(); ++i)
    if (text.compare(i, 2, "\r\n") != 0) lf += text[i];
  return lf;
}

std::string SqlModuleText() {
  return Lf(zazav::test::ReadFileBytes(zazav::test::SourceDir() / "tests" / "codetext" /
                                       "format_fixtures" / "mSql.bas"));
}

void RunTest::SetUp() {
  person = std::make_shared<forms::ScriptedFormsPerson>();
  // The person goes in before the error service, which asks through it.
  vb::SetPerson(person);
  zazav::test::InstallErrorService();
  timers = std::make_shared<win::ManualTimerService>();
  win::SetTimerService(timers);
  db = std::make_unique<dbtest::PersonalDatabase>(RuleRowsSql());
  zazav::mFormatText::SetOptions(RunOptions());
  // What the last scope list noted of the caret stays until the next list is built: each test
  // starts from the values the add-in has at load.
  zazav::mFormatText::CurrentProcName("");
  zazav::mFormatText::SelStartLine(0);
  zazav::mFormatText::CurrentProcKind(0);
  vbe = vbide::VBE::Create();
}

void RunTest::TearDown() {
  vbe.reset();
  db.reset();
  zazav::gErrorHandler.reset();
}

std::shared_ptr<vbide::VBProject> RunTest::OpenProject(
    const std::map<std::string, std::string>& files, bool resource, const std::string& name) {
  const fs::path folder = dir.path() / name;
  fs::create_directories(folder);
  std::string vbp = "Type=Exe\r\n";
  for (const auto& [file, text] : files) {
    zazav::test::WriteFileBytes(folder / file, Crlf(text));
    const std::string stem = fs::path(file).stem().string();
    // A file "mA.bas" adds "Module=mA; mA.bas". Files with other extensions are written but not
    // listed.
    if (fs::path(file).extension() == ".bas") vbp += "Module=" + stem + "; " + file + "\r\n";
    if (fs::path(file).extension() == ".cls") vbp += "Class=" + stem + "; " + file + "\r\n";
  }
  if (resource) {
    zazav::test::WriteFileBytes(folder / "App.RES", std::string(32, '\0'));
    vbp += "ResFile32=\"App.RES\"\r\n";
  }
  return zazav::test::OpenProjectFile(vbe, folder, name, vbp);
}

void RunTest::Run(const std::shared_ptr<vbide::VBProject>& p, const std::string& scope) {
  // Formats every component of the project, passing the scope text through unchanged.
  zazav::mFormatText::RunFormatText(p->VBComponents(), scope);
}

}  // namespace fmttest
