#pragma once

#include <string>
#include <string_view>

namespace vb {

// Paths inside the add-in are ANSI text, as the IDE hands them over, with "\" or "/" between
// their parts. The file system wants its own bytes: UTF-8, parts split by "/". NativePath is the
// one place where an add-in path becomes a file-system path, and AnsiPath the one way back.
// Everything that opens, creates, lists, renames or removes a file converts here, and nowhere
// else, so that a folder named "zoë" reaches the same file from every caller:
//
//   std::string text = ReadWholeFile(vb::NativePath(fileName));     // add-in path in
//   const std::string folder = vb::AnsiPath(fs::current_path());   // file-system path out
//
// Converting twice is a fault: a native path is never passed to NativePath again.

// An add-in path (ANSI, "\" or "/") as the file system's bytes (UTF-8, "/").
std::string NativePath(const std::string& ansiPath);

// A file-system path (UTF-8) as an add-in path (ANSI). The separators stay "/". A character
// that the code page cannot hold becomes '?', as it does for a VB6 program.
std::string AnsiPath(const std::string& nativePath);

// A file-system name folded as VB's text comparison folds names (AnsiLCase): the letters the code
// page holds in lower case, every other character and a byte that is no UTF-8 as it is. Two
// names a reference reaches alike, as Windows finds a file whatever its letter case, fold alike.
std::string NativeLCase(std::string_view nativeName);

// Message text is ANSI, as all text inside is: the host and the add-in's message boxes show it
// so. A file-system path goes into a message as PathForMessage gives it, AnsiPath's text:
//
//   vb::Raise(err::kFileNotFound, "", "File not found: '" + vb::PathForMessage(file) + "'");
std::string PathForMessage(const std::string& nativePath);

// A message as UTF-8, for an edge that shows every character (a terminal): the ANSI text
// converted, and each path PathForMessage put into it with the characters that the code page
// could not hold, as the file system names it (a folder named in Chinese under Windows-1252,
// which the message holds as "??"). Where two such paths read alike, the '?' stays.
std::string MessageInUtf8(std::string_view message);

}  // namespace vb
