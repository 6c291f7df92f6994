#pragma once

// The layer order of the source tree, checked on its #include lines:
//
//   vb → registry → win → vbide / ado / forms → runtime / codetext → common / resources
//      → the subsystems (shell, formatter, errhandler, explorer, builders, snippets, settings)
//      → addin
//   vb … forms → host
//
// A file may include its own layer and the layers below it. Layers at one level (vbide, ado
// and forms; runtime and codetext; common and resources; the subsystems) are siblings and
// include none of each other. The host stands on the platform layers only: it knows the add-in
// through the contract in vbide, never through the add-in's folders. The pure code-text cores
// stand on platform/vb alone.
//
// Both #include "…" and #include <…> count, with `..` steps resolved; an include inside a
// comment or in an #if 0 block does not.

#include <filesystem>
#include <string>
#include <vector>

namespace zazav::test {

struct LayerViolation {
  std::filesystem::path file;  // relative to the checked root
  int line = 0;                // 0: the file itself is the problem (a folder of no layer)
  std::string message;
};

// Every offending #include line of the .h and .cpp files below `srcRoot` (the src folder
// of a tree), and every file in a folder that belongs to no layer.
std::vector<LayerViolation> CheckLayers(const std::filesystem::path& srcRoot);

// "file:line: message", one per line.
std::string Describe(const std::vector<LayerViolation>& violations);

}  // namespace zazav::test
