// The layer order of the source tree: the tree keeps it, and planted includes that break it are
// caught, each with its file and line.

#include "layer_check.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace zazav::test {
namespace {

TEST(LayerCheck, TheSourceTreeKeepsItsLayers) {
  // Scans the real sources under src. An empty list means no file includes across the layer order.
  // On failure, Describe's text becomes the message, so each breach shows with its file and line.
  const auto violations = CheckLayers(SourceDir() / "src");
  EXPECT_TRUE(violations.empty()) << Describe(violations);
}

TEST(LayerCheck, PlantedIncludesAcrossTheLayersAreCaught) {
  const auto violations = CheckLayers(SourceDir() / "tests" / "layers" / "fixtures" / "src");
  EXPECT_EQ(Describe(violations),
            "codetext/impure.cpp:3: codetext includes \"platform/vbide/vbide.h\" of "
            "platform/vbide: the code-text cores stand on platform/vb alone\n"
            "common/dotdot.cpp:2: common includes \"snippets/sql_tree.h\" of snippets: a layer "
            "above it\n"
            "formatter/branches.cpp:5: formatter includes \"explorer/project_model.h\" of "
            "explorer: a sibling layer\n"
            "formatter/peer.cpp:3: formatter includes \"errhandler/sql_error_handler.h\" of "
            "errhandler: a sibling layer\n"
            "host/addin_side.cpp:4: host includes \"shell/com_server.h\" of shell: the host "
            "stands on the platform layers only\n"
            "platform/vb/upward.h:6: platform/vb includes \"runtime/proc_guard.h\" of runtime: a "
            "layer above it\n"
            "platform/vbide/angled.cpp:3: platform/vbide includes \"platform/ado/recordset.h\" "
            "of platform/ado: a sibling layer\n"
            "platform/vbide/sibling.cpp:3: platform/vbide includes \"platform/ado/connection.h\" "
            "of platform/ado: a sibling layer\n"
            "stray/lost.h:0: belongs to no layer\n");
}

}  // namespace
}  // namespace zazav::test
