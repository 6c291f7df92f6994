#pragma once

// Shared helpers of the IDE object-model tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vbide/vbide.h"
#include "test_support.h"

namespace vbide::test {

// A fresh IDE with one new, never saved project.
struct Ide {
  std::shared_ptr<VBE> vbe = VBE::Create();
  std::shared_ptr<VBProject> project = vbe->VBProjects()->Add(vbext_pt_StandardExe);
};

// A new standard module holding text (lines joined by CR LF).
std::shared_ptr<CodeModule> ModuleWith(const std::shared_ptr<VBProject>& project,
                                       const std::vector<std::string>& lines);
std::string JoinCrLf(const std::vector<std::string>& lines);

// The fixtures folder and the example project.
std::filesystem::path Fixtures();
std::filesystem::path Examples();

// Copies a folder tree.
void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to);
// Files that differ between two trees (missing on either side, or other bytes), as relative
// paths; empty when they are equal byte for byte.
std::vector<std::string> TreeDifferences(const std::filesystem::path& a,
                                         const std::filesystem::path& b);

using zazav::test::ErrorNumberOf;

}  // namespace vbide::test
