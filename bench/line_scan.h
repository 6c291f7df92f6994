#pragma once

// The yardstick of the code benchmarks: one pass that splits a text at CR LF and looks at every
// line, the least any per-line work can cost. Engines are measured as ratios to it.

#include <cstddef>
#include <string>

inline size_t LineScanOf(const std::string& text) {
  size_t lines = 0, nonBlank = 0, start = 0;
  for (;;) {
    const size_t end = text.find("\r\n", start);
    const size_t stop = end == std::string::npos ? text.size() : end;
    ++lines;
    for (size_t i = start; i < stop; ++i) {
      if (text[i] != ' ') {
        ++nonBlank;
        break;
      }
    }
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines + nonBlank;
}
