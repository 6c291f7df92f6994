// vbide-dump, the command-line view of a project: what it prints, --resave, and its exit codes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "test_support.h"
#include "vbide_test_helpers.h"

namespace vbide {
namespace {

namespace fs = std::filesystem;

// Result of one run of the tool: its exit code and everything it printed.
struct ToolRun {
  // Stays -1 when popen fails or the process ends without a normal exit, so it never equals the
  // codes 0 to 3 the tests expect.
  int code = -1;
  std::string out;
};

// Runs the tool with arguments (each quoted); stderr goes with stdout.
ToolRun Dump(const std::vector<std::string>& args) {
  // The tool's path is quoted as well as each argument, so a space in the build folder or a
  // fixture path does not split a word for the shell.
  std::string cmd =
      "'" + (zazav::test::BuildDir() / "src/platform/vbide/vbide-dump").string() + "'";
  for (const auto& a : args)
    cmd += " '" + a + "'";
  // Errors go into r.out too, so messages such as "File not found" can be searched for.
  cmd += " 2>&1";
  ToolRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  // Drains the pipe to its end before pclose waits for the process.
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
    r.out.append(buf, n);
  int status = ::pclose(p);
  // WEXITSTATUS is read only after WIFEXITED says the process exited; otherwise the code stays -1.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(VbideDump, PrintsComponentsAndProcedures) {
  ToolRun r = Dump({(test::Examples() / "Example.vbp").string()});
  ASSERT_EQ(r.code, 0) << r.out;
  // Each fragment is searched for on its own, so only the lines inside one fragment are held to an
  // order.
  const char* expected[] = {
      "project Example type 0 file ",
      "  component mMain type 1 lines 22 declarations 11\n"
      "    Main Proc start 12 body 14 count 6\n"
      "    Elapsed Proc start 18 body 20 count 5\n",
      "    Text Get start 6 body 7 count 4\n    Text Let start 10 body 10 count 3\n",
      "    control optSize VB.OptionButton index 2\n",
      "  component ucLed type 8 lines 28 declarations 5\n",
  };
  for (const char* e : expected)
    EXPECT_NE(r.out.find(e), std::string::npos) << e << "\n" << r.out;
}

TEST(VbideDump, ResaveWritesTheProjectUnchanged) {
  zazav::test::TempDir dir;
  const fs::path root = test::Fixtures() / "group";
  ToolRun r = Dump({(root / "Both.vbg").string(), "--resave", dir.str()});
  ASSERT_EQ(r.code, 0) << r.out;
  // An empty list means every file of the group was written back byte for byte.
  EXPECT_EQ(test::TreeDifferences(root, dir.path()), std::vector<std::string>{});
}

TEST(VbideDump, ReportsFilesThatFailedAndMissingProjects) {
  ToolRun broken = Dump({(test::Fixtures() / "broken" / "Broken.vbp").string()});
  // Exit code 3 when a file of the project failed to load; the components that loaded are still
  // printed.
  EXPECT_EQ(broken.code, 3);
  EXPECT_NE(broken.out.find("frmBad.frm(7): "), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("component mGood type 1"), std::string::npos) << broken.out;
  ToolRun missing = Dump({"/no/such/project.vbp"});
  // Exit code 1 for a project file that is not there, 2 when no argument is given.
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.out.find("File not found"), std::string::npos) << missing.out;
  EXPECT_EQ(Dump({}).code, 2);
}

}  // namespace
}  // namespace vbide
