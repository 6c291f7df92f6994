// Two processes writing one snippet database at once, as two IDE instances with the Snippet
// Manager open on the same library do: each adds records and reads the tree between its writes.
// A change waits for the other process's lock instead of failing, every change is kept, and no
// read comes back as an empty tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "platform/ado/connection.h"
#include "platform/vb/error.h"
#include "snippets/sql_tree.h"
#include "test_support.h"
#include "tree_fixture.h"

using namespace treetest;

namespace {

constexpr int kAdds = 60;

// One process's work: kAdds records named prefix + number under folder A, each followed by a
// read of the whole tree. Answers how many calls failed (an add answering 0, a read raising or
// coming back empty), at most 100.
int AddAndRead(const std::string& path, const std::string& prefix) {
  auto cn = std::make_shared<ado::Connection>();
  cn->Provider("Microsoft.Jet.OLEDB.4.0");
  cn->Properties("Data Source").Value(vb::Variant(path));
  cn->CursorLocation(ado::adUseClient);
  cn->Open();
  zazav::CSQLTree tree;
  tree.Connection(cn);
  tree.TableName("Tree");
  int failures = 0;
  for (int i = 0; i < kAdds; ++i) {
    if (tree.AddNode(prefix + std::to_string(i), 2, 0, 0, 0) == 0) ++failures;
    try {
      if (tree.GetNodesAndList().IsEmpty()) ++failures;
    } catch (const vb::VbError&) {
      ++failures;
    }
  }
  return std::min(failures, 100);
}

TEST(SQLTreeProcesses, TwoProcessesWritingOneDatabaseKeepEveryChangeAndReadTheWholeTree) {
  TreeDb db(kExampleTree);
  const std::string path = db.path();
  const auto before = TreeRows(path).size();
  {
    zazav::test::ChildProcess first([&] { return AddAndRead(path, "first "); });
    zazav::test::ChildProcess second([&] { return AddAndRead(path, "second "); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    EXPECT_EQ(first.Wait(deadline), 0) << "failed calls in the first process";
    EXPECT_EQ(second.Wait(deadline), 0) << "failed calls in the second process";
  }
  EXPECT_EQ(CheckInvariants(path), "");
  const auto rows = TreeRows(path);
  EXPECT_EQ(rows.size(), before + 2 * kAdds);
  for (const char* prefix : {"first ", "second "}) {
    for (int i = 0; i < kAdds; ++i) {
      const std::string name = prefix + std::to_string(i);
      EXPECT_EQ(
          std::count_if(rows.begin(), rows.end(), [&](const Row& r) { return r.name == name; }), 1)
          << name;
    }
  }
}

}  // namespace
