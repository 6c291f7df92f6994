#pragma once

// The 20,000-line module of the code benchmarks: Option Explicit, 100 module variables, then
// generated procedures with a blank line between them.

#include <string>

#include "vb_code_gen.h"

inline std::string BigModuleText() {
  zazav::test::VbCodeGen g(20261214);
  std::string text = "Option Explicit\r\n";
  for (int i = 0; i < 100; ++i)
    text += "Private m_Value" + std::to_string(i) + " As Long\r\n";
  int lines = 101;
  while (lines < 20000) {
    const std::string p = g.Procedure(false).text;
    text += "\r\n" + p + "\r\n";
    lines += 2;
    for (char c : p)
      lines += c == '\n';
  }
  text.resize(text.size() - 2);
  return text;
}
