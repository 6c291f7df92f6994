/*
 * Tests a registry emulation that keeps each hive as a REGEDIT4 text file in a configurable home
 * folder. Small helpers wrap the Win32-style calls, so a test can write values through handles and
 * then check the file's bytes, or parse them with ParseRegedit4 as another process would. The
 * tests cover folder choice and permissions, round-tripping of types and order, Win32 return codes
 * for buffers, rights and deletion, and the HKEY_CLASSES_ROOT mapping. They also cover sharing
 * through the file across a fork, re-reading files changed outside, and refusal of corrupt or
 * unreadable hives. The Regedit4 tests exercise the parser alone, including which line a fault
 * names.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/registry/hive.h"
#include "test_support.h"

namespace reg {
namespace {

using zazav::test::ReadFileBytes;
using zazav::test::TestHome;
using zazav::test::WriteFileBytes;
namespace fs = std::filesystem;

// The bytes of a literal with its NULs, counted by the compiler (not by hand).
template <size_t N>
std::string Bytes(const char (&s)[N]) {
  // N - 1 drops only the terminator the compiler appends and keeps embedded NULs:
  // Bytes("a\0b\0\0") has N = 6 and yields the 5 bytes a, NUL, b, NUL, NUL.
  return std::string(s, N - 1);
}

// ASSERT_EQ inside a void helper ends only this helper on failure; the calling test goes on with
// the value unwritten.
void Set(HKEY k, const char* name, DWORD type, const std::string& data) {
  ASSERT_EQ(RegSetValueEx(k, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
}

// Result of Query: rc is the status of the last call made, and type and data are meaningful only
// when rc is ERROR_SUCCESS.
struct Read {
  LONG rc;
  DWORD type;
  std::string data;
};

// Uses the two-call pattern: first ask for the size alone, then read into a buffer of that size; a
// failure of the first call returns at once with empty data.
Read Query(HKEY k, const char* name) {
  Read r{0, 0, {}};
  DWORD size = 0;
  // A null data pointer makes the call report only the type and the byte count into size.
  r.rc = RegQueryValueEx(k, name, nullptr, &r.type, nullptr, &size);
  if (r.rc != ERROR_SUCCESS) return r;
  r.data.resize(size);
  r.rc = RegQueryValueEx(k, name, nullptr, &r.type, reinterpret_cast<BYTE*>(r.data.data()), &size);
  return r;
}

// EXPECT rather than ASSERT so the helper can return a handle; on failure the test carries on with
// k still 0. Pass disposition only when the caller checks whether the key was new.
HKEY Create(HKEY root, const char* path, DWORD* disposition = nullptr) {
  HKEY k = 0;
  EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           &k, disposition),
            ERROR_SUCCESS);
  return k;
}

// Called afresh each time, so a ZAZAV_HOME set earlier in the same test is followed
// (MissingFolderIsCreatedPrivate relies on this).
fs::path HkcuFile() {
  return HiveFile(HKEY_CURRENT_USER);
}

// The folder is the test home itself, and each file is named after its root key plus ".reg".
TEST(Registry, HivesLiveInZazavHome) {
  EXPECT_EQ(HiveFolder(), TestHome());
  EXPECT_EQ(HiveFile(HKEY_CURRENT_USER), TestHome() / "HKEY_CURRENT_USER.reg");
  EXPECT_EQ(HiveFile(HKEY_LOCAL_MACHINE), TestHome() / "HKEY_LOCAL_MACHINE.reg");
}

// Precedence once ZAZAV_HOME is gone: XDG_CONFIG_HOME/zazavuv6 first, then HOME/.config/zazavuv6
// when XDG_CONFIG_HOME is unset too.
TEST(Registry, FolderFallsBackToXdgThenHome) {
  unsetenv("ZAZAV_HOME");
  setenv("XDG_CONFIG_HOME", "/xdg/conf", 1);
  EXPECT_EQ(HiveFolder(), fs::path("/xdg/conf/zazavuv6"));
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(HiveFolder(), fs::path("/home/someone/.config/zazavuv6"));
}

TEST(Registry, MissingFolderIsCreatedPrivate) {
  // Two levels below the test home that do not exist yet; creating a key must make both of them.
  const fs::path folder = TestHome() / "nested" / "zazavuv6";
  setenv("ZAZAV_HOME", folder.c_str(), 1);
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\X");
  RegCloseKey(k);
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  // All permission bits are compared: owner only, rwx.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(HkcuFile().c_str(), &st), 0);
  // Only the group and other bits are checked for the file; the owner bits may be anything.
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(Registry, RoundTripKeepsTypesOrderAndReplacesInPlace) {
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\RurivUR\\ZazavUV6\\Settings");
  // Quotes, backslashes, a high byte and a trailing NUL: all of these must still be written and
  // read back as a quoted string.
  Set(k, "Text", REG_SZ, Bytes("hello \"q\" C:\\dir\\\xE9\0"));
  // Stored little-endian, so bytes 01 02 00 80 appear in the file as dword:80000201.
  Set(k, "Number", REG_DWORD, Bytes("\x01\x02\x00\x80"));
  Set(k, "Path", REG_EXPAND_SZ, Bytes("%TEMP%\0"));
  Set(k, "Multi", REG_MULTI_SZ, Bytes("a\0b\0\0"));
  // Only the start of its hex list is checked in the file text below.
  Set(k, "Blob", REG_BINARY, std::string(60, '\x7F'));
  Set(k, "Lines", REG_SZ, Bytes("one\r\ntwo\0"));  // not quotable: kept as raw REG_SZ
  // REG_SZ data without a trailing NUL, and empty data, must come back exactly as given, with no
  // NUL added.
  Set(k, "NoNul", REG_SZ, "abc");
  Set(k, "Empty", REG_SZ, "");
  Set(k, "", REG_SZ, Bytes("default\0"));
  // Names compare without regard to case, so this replaces "Text" in its original slot and under
  // its original spelling, with the new type and data (dword:00000005 below).
  Set(k, "text", REG_DWORD, Bytes("\x05\0\0\0"));  // same value, other case: replaced in place
  RegCloseKey(k);

  const std::string file = ReadFileBytes(HkcuFile());
  // rfind(..., 0) == 0 is a starts-with test. The intermediate key Software gets its own section
  // first, even though it holds no values.
  EXPECT_EQ(file.rfind("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n", 0), 0u) << file;
  EXPECT_NE(file.find("\"Text\"=dword:00000005\r\n\"Number\"=dword:80000201\r\n"
                      "\"Path\"=hex(2):25,54,45,4d,50,25,00\r\n"
                      "\"Multi\"=hex(7):61,00,62,00,00\r\n"
                      "\"Blob\"=hex:7f,"),
            std::string::npos)
      << file;

  // Read back as another process would: from the file alone.
  const auto root = ParseRegedit4(file, "HKEY_CURRENT_USER");
  // The lookups deliberately differ in case from the stored names, which shows that subkeys are
  // found case-insensitively.
  const HiveKey* s = root->FindSubKey("software")
                         ->FindSubKey("RURIVUR")
                         ->FindSubKey("ZazavUV6")
                         ->FindSubKey("Settings");
  ASSERT_NE(s, nullptr);
  std::vector<std::string> names;
  for (const auto& v : s->values)
    names.push_back(v.name);
  // Values keep insertion order, and the replaced value keeps its first position; the default
  // value "" comes last because it was set last.
  EXPECT_EQ(names, (std::vector<std::string>{"Text", "Number", "Path", "Multi", "Blob", "Lines",
                                             "NoNul", "Empty", ""}));
  struct Want {
    const char* name;
    DWORD type;
    std::string data;
  };
  const Want wants[] = {
      {"Text", REG_DWORD, Bytes("\x05\0\0\0")},
      {"Number", REG_DWORD, Bytes("\x01\x02\x00\x80")},
      {"Path", REG_EXPAND_SZ, Bytes("%TEMP%\0")},
      {"Multi", REG_MULTI_SZ, Bytes("a\0b\0\0")},
      {"Blob", REG_BINARY, std::string(60, '\x7F')},
      {"Lines", REG_SZ, Bytes("one\r\ntwo\0")},
      {"NoNul", REG_SZ, "abc"},
      {"Empty", REG_SZ, ""},
      {"", REG_SZ, Bytes("default\0")},
  };
  for (const auto& w : wants) {
    const HiveValue* v = s->FindValue(w.name);
    ASSERT_NE(v, nullptr) << w.name;
    EXPECT_EQ(v->type, w.type) << w.name;
    EXPECT_EQ(v->data, w.data) << w.name;
  }
  // Writing the parsed tree again must give the very same bytes, so a load-and-save cycle never
  // reshapes the file.
  EXPECT_EQ(WriteRegedit4(*root, "HKEY_CURRENT_USER"), file);  // stable when written again
}

TEST(Registry, OddNamesSurviveTheFile) {
  // Brackets, quotes, a semicolon and a high byte in a key name, and a backslash, quote, equals
  // sign, @ and bracket in a value name, must all be escaped so the parser reads them back
  // unchanged.
  const std::string keyName = "Odd [key] \"q\" \xE9 ;x";
  const std::string valueName = "v \\ \" = @ ]";
  Key::Create(HKEY_CURRENT_USER, "Software\\" + keyName).SetString(valueName, "@=\"\\");
  const auto root = ParseRegedit4(ReadFileBytes(HkcuFile()), "HKEY_CURRENT_USER");
  const HiveKey* k = root->FindSubKey("Software")->FindSubKey(keyName);
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(k->values.size(), 1u);
  EXPECT_EQ(k->values[0].name, valueName);
  // SetString stores the text with its NUL, hence 5 bytes.
  EXPECT_EQ(k->values[0].data, std::string("@=\"\\\0", 5));
  HKEY h = 0;
  // A line break in a key name is refused as an invalid parameter.
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\two\nlines", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &h, nullptr),
            ERROR_INVALID_PARAMETER);
  auto key = Key::Open(HKEY_CURRENT_USER, "Software\\" + keyName, KEY_ALL_ACCESS);
  ASSERT_TRUE(key);
  // A carriage return in a value name is refused in the same way.
  EXPECT_EQ(RegSetValueEx(key->Handle(), "a\rb", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2),
            ERROR_INVALID_PARAMETER);
}

TEST(Registry, QueryAndEnumerateFollowWin32) {
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\Q");
  Set(k, "Long name", REG_SZ, Bytes("12345\0"));
  Set(k, "B", REG_DWORD, Bytes("\x07\0\0\0"));
  HKEY sub = Create(k, "Child");
  RegCloseKey(sub);

  DWORD type = 0, size = 0;
  // The lookup is case-insensitive. The size of 6 counts the stored NUL of "12345".
  ASSERT_EQ(RegQueryValueEx(k, "LONG NAME", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 6u);
  BYTE small[3];
  size = sizeof small;
  // A buffer that is too small gives ERROR_MORE_DATA and sets size to the number of bytes needed.
  EXPECT_EQ(RegQueryValueEx(k, "Long name", nullptr, &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  // At the exact boundary: one byte short is refused with nothing written past the room given;
  // exactly the size fits and writes nothing after it.
  BYTE guarded[8];
  // The 0xAA sentinel shows any byte written beyond the room that was offered.
  std::memset(guarded, 0xAA, sizeof guarded);
  size = 5;
  EXPECT_EQ(RegQueryValueEx(k, "Long name", nullptr, &type, guarded, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  for (int i = 5; i < 8; ++i)
    EXPECT_EQ(guarded[i], 0xAA) << i;
  size = 6;
  ASSERT_EQ(RegQueryValueEx(k, "Long name", nullptr, &type, guarded, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(guarded), 6), std::string("12345\0", 6));
  EXPECT_EQ(guarded[6], 0xAA);
  EXPECT_EQ(Query(k, "missing").rc, ERROR_FILE_NOT_FOUND);

  DWORD subKeys = 0, values = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(RegQueryInfoKey(k, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                            &maxName, &maxData, nullptr, nullptr),
            ERROR_SUCCESS);
  // Counts only direct children, so Child counts once.
  EXPECT_EQ(subKeys, 1u);
  EXPECT_EQ(values, 2u);
  // The longest value name, "Long name", is 9 characters without a NUL; the longest data is the 6
  // bytes of "12345\0".
  EXPECT_EQ(maxName, 9u);
  EXPECT_EQ(maxData, 6u);

  char name[10];
  DWORD nameSize = sizeof name;
  // Index 0 is the first value set. On return nameSize holds the name's length without its NUL,
  // here 9.
  ASSERT_EQ(RegEnumValue(k, 0, name, &nameSize, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::string(name, nameSize), "Long name");
  nameSize = 9;  // no room for the NUL
  EXPECT_EQ(RegEnumValue(k, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  nameSize = sizeof name;
  // Two values exist, so index 2 is past the end.
  EXPECT_EQ(RegEnumValue(k, 2, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  RegCloseKey(k);
  // The handle was already closed on the line above, so a second close reports it as invalid.
  EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
}

TEST(Registry, AccessRightsOfTheHandleAreChecked) {
  RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\A"));
  HKEY k = 0;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\A", 0, KEY_READ, &k), ERROR_SUCCESS);
  // A KEY_READ handle cannot write values.
  EXPECT_EQ(RegSetValueEx(k, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2),
            ERROR_ACCESS_DENIED);
  RegCloseKey(k);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\A", 0, KEY_SET_VALUE, &k), ERROR_SUCCESS);
  DWORD values = 0;
  // A KEY_SET_VALUE handle cannot read key information.
  EXPECT_EQ(RegQueryInfoKey(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                            nullptr, nullptr, nullptr, nullptr),
            ERROR_ACCESS_DENIED);
  RegCloseKey(k);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_READ, &k),
            ERROR_FILE_NOT_FOUND);
  // A leading backslash, or an empty component between two backslashes, is a malformed path rather
  // than a missing key.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &k), ERROR_BAD_PATHNAME);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\\\A", 0, KEY_READ, &k), ERROR_BAD_PATHNAME);
}

TEST(Registry, DeleteKeyRules) {
  DWORD disposition = 0;
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\D\\Child\\Leaf", &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  Set(k, "v", REG_SZ, Bytes("x\0"));
  // Creating the same path again opens it, and disposition says so.
  RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\D\\Child\\Leaf", &disposition));
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

  // A key that still has subkeys cannot be removed with RegDeleteKey.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\D\\Child"), ERROR_ACCESS_DENIED);
  // The last component names a value, not a key, so nothing is found.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\D\\Child\\Leaf\\v"), ERROR_FILE_NOT_FOUND);
  // An empty path would mean the root itself, which is refused.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
  // The path matches in any case.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "software\\d\\child\\LEAF"), ERROR_SUCCESS);
  // The open handle now points at nothing.
  EXPECT_EQ(Query(k, "v").rc, ERROR_KEY_DELETED);
  EXPECT_EQ(RegSetValueEx(k, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2),
            ERROR_KEY_DELETED);
  RegCloseKey(k);
  // Now that Leaf is gone, Child has no subkeys and can be deleted.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\D\\Child"), ERROR_SUCCESS);
  // Keys left without values are still written, each as a header followed by a blank line.
  EXPECT_EQ(ReadFileBytes(HkcuFile()),
            "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\D]\r\n\r\n");
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software"), ERROR_SUCCESS);
  // With the tree removed, only the REGEDIT4 header and its blank line remain.
  EXPECT_EQ(ReadFileBytes(HkcuFile()), "REGEDIT4\r\n\r\n");
}

TEST(Registry, ClassesRootIsTheUsersSoftwareClasses) {
  // Writes under HKEY_CLASSES_ROOT land under HKEY_CURRENT_USER\Software\Classes.
  HKEY k = Create(HKEY_CLASSES_ROOT, "ZazavUV6.Connect\\CLSID");
  Set(k, "", REG_SZ, Bytes("{guid}\0"));
  RegCloseKey(k);
  auto key = Key::Open(HKEY_CURRENT_USER, "Software\\Classes\\ZazavUV6.Connect\\CLSID");
  ASSERT_TRUE(key);
  // GetString gives the text without its stored NUL.
  EXPECT_EQ(key->GetString(""), "{guid}");
}

TEST(Registry, AnotherProcessSeesWhatWasSaved) {
  Key::Create(HKEY_CURRENT_USER, "Software\\Shared").SetString("from", "parent");
  auto shared = Key::Open(HKEY_CURRENT_USER, "Software\\Shared", KEY_ALL_ACCESS);
  ASSERT_TRUE(shared);
  ASSERT_EQ(shared->GetString("from"), "parent");

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit status alone: 0 when every step succeeded, 1 on a wrong
  // read or any exception from the Key calls.
  if (child == 0) {
    // The child has the parent's hive in memory; it must still see and keep the parent's data.
    int ok = 1;
    try {
      auto k = Key::Create(HKEY_CURRENT_USER, "Software\\Shared");
      ok = k.GetString("from") == "parent";
      k.SetString("from", "child");
      k.SetDword("count", 3);
    } catch (...) {
      ok = 0;
    }
    // _exit skips atexit handlers and static destructors, so the child does not run the test
    // framework's teardown.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  // The parent's handle, opened before the fork, sees the child's saved writes.
  EXPECT_EQ(shared->GetString("from"), "child");
  EXPECT_EQ(shared->GetDword("count"), 3u);
  shared->SetString("after", "parent again");  // a write builds on the child's, not on a stale copy
  // The order from, count, after shows the parent's new value added to the child's saved version,
  // with "count" intact.
  EXPECT_EQ(shared->ValueNames(), (std::vector<std::string>{"from", "count", "after"}));
}

TEST(Registry, EditedFileIsReadAgain) {
  Key::Create(HKEY_CURRENT_USER, "Software\\E").SetString("a", "1");
  WriteFileBytes(
      HkcuFile(),
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\E]\r\n\"a\"=\"edited by hand\"\r\n");
  auto k = Key::Open(HKEY_CURRENT_USER, "Software\\E");
  ASSERT_TRUE(k);
  EXPECT_EQ(k->GetString("a"), "edited by hand");
}

TEST(Registry, OldFileChangedInPlaceIsReadAgain) {
  Key::Create(HKEY_CURRENT_USER, "Software\\E").SetString("a", "1");
  // Make the file old, and let a read trust its stamp from now on.
  timespec old[2];
  // Both the access and modification times are set 60 seconds in the past.
  clock_gettime(CLOCK_REALTIME, &old[0]);
  old[0].tv_sec -= 60;
  old[1] = old[0];
  ASSERT_EQ(utimensat(AT_FDCWD, HkcuFile().c_str(), old, 0), 0);
  // Two reads of the unchanged file both still give the first value.
  EXPECT_EQ(Key::Open(HKEY_CURRENT_USER, "Software\\E")->GetString("a"), "1");
  EXPECT_EQ(Key::Open(HKEY_CURRENT_USER, "Software\\E")->GetString("a"), "1");
  // Another program rewrites it in place, same size, same inode.
  std::string text = ReadFileBytes(HkcuFile());
  // The replacement has the same length, so the file size does not change.
  text.replace(text.find("\"a\"=\"1\""), 7, "\"a\"=\"2\"");
  {
    // Opening with in and out does not truncate the file, so it is overwritten in place and keeps
    // its inode.
    std::ofstream out(HkcuFile(), std::ios::binary | std::ios::in | std::ios::out);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  // The change is seen although size and inode are the same; the write itself gave the file a
  // fresh modification time.
  EXPECT_EQ(Key::Open(HKEY_CURRENT_USER, "Software\\E")->GetString("a"), "2");
}

TEST(Registry, CorruptFileIsReportedAndKept) {
  Key::Create(HKEY_CURRENT_USER, "Software\\C").SetString("a", "1");
  const std::string bad =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\C]\r\n\"a\"=\"1\"\r\n\"b\"=dword:xyz\r\n";
  WriteFileBytes(HkcuFile(), bad);

  // The problem text names both the file and the faulty line.
  const std::string problem = HiveProblem(HKEY_CURRENT_USER);
  EXPECT_NE(problem.find(HkcuFile().string()), std::string::npos) << problem;
  EXPECT_NE(problem.find("line 5"), std::string::npos) << problem;

  HKEY k = 0;
  // Opening, creating and deleting keys are all refused while the hive fails to parse.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\C", 0, KEY_READ, &k),
            ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &k, nullptr),
            ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\C"), ERROR_REGISTRY_CORRUPT);
  // Key::Create reports by throwing a RegistryError that carries the code and the same line.
  try {
    Key::Create(HKEY_CURRENT_USER, "Software\\C");
    FAIL() << "no error";
  } catch (const RegistryError& e) {
    EXPECT_EQ(e.Code(), ERROR_REGISTRY_CORRUPT);
    EXPECT_NE(std::string(e.what()).find("line 5"), std::string::npos) << e.what();
  }
  // Nothing is written over the corrupt file; it stays byte for byte.
  EXPECT_EQ(ReadFileBytes(HkcuFile()), bad);
  // The other hive is unaffected.
  Key::Create(HKEY_LOCAL_MACHINE, "Software\\M").SetDword("x", 1);
  EXPECT_EQ(HiveProblem(HKEY_LOCAL_MACHINE), "");

  // Mended by hand: usable again.
  WriteFileBytes(HkcuFile(),
                 "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\C]\r\n\"b\"=dword:1\r\n");
  // Once the file parses, the problem clears without any other step.
  EXPECT_EQ(HiveProblem(HKEY_CURRENT_USER), "");
  EXPECT_EQ(Key::Open(HKEY_CURRENT_USER, "Software\\C")->GetDword("b"), 1u);
}

TEST(Registry, KeysNestDeeperThan512LevelsOnlyInNoFile) {
  std::string path = "Software";
  // "Software" plus 511 "\k" components makes 512 levels, which is accepted.
  for (int k = 1; k < 512; ++k)
    path += "\\k";
  HKEY k = 0;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &k, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(k);
  path += "\\deeper";
  // One level more is refused as an invalid parameter.
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &k, nullptr),
            ERROR_INVALID_PARAMETER);
  // The 512-level file parses back without a problem.
  EXPECT_EQ(HiveProblem(HKEY_CURRENT_USER), "");  // what was written reads back
}

TEST(Registry, AHiveThatIsNoRegularFileIsRefusedAtOnce) {
  // A pipe with no writer, a link to an endless device, a sparse file far past any hive: each is
  // a hive that cannot be read, reported with its reason, and left as it is.
  struct Case {
    const char* name;
    // Builds the unusable hive at the given path; reason is a substring the problem text must
    // contain.
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "not a regular file"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"a sparse file of 1 GB",
       [](const fs::path& p) {
         WriteFileBytes(p, "REGEDIT4\r\n");
         // Holes fill the file out to 1 GiB after a valid header.
         fs::resize_file(p, size_t{1} << 30);
       },
       "larger than 64 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder may not exist yet before the first case.
    fs::create_directories(HkcuFile().parent_path());
    // Removes the previous case's file, so each case starts from nothing.
    fs::remove(HkcuFile());
    c.make(HkcuFile());
    // symlink_status does not follow links, so the link case records a symlink rather than a
    // character device.
    const auto kind = fs::symlink_status(HkcuFile()).type();
    const std::string problem = HiveProblem(HKEY_CURRENT_USER);
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    HKEY k = 0;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &k, nullptr),
              ERROR_REGISTRY_CORRUPT);
    // The refused create must leave the entry as it was: not replaced, truncated or followed.
    EXPECT_EQ(fs::symlink_status(HkcuFile()).type(), kind);
    if (kind == fs::file_type::regular) {
      EXPECT_EQ(fs::file_size(HkcuFile()), size_t{1} << 30);
    }
  }
}

TEST(Registry, SavingLeavesNoTemporaryFiles) {
  auto k = Key::Create(HKEY_CURRENT_USER, "Software\\T");
  for (int i = 0; i < 5; ++i)
    k.SetDword("v" + std::to_string(i), static_cast<uint32_t>(i));
  // After five saves, no leftover name containing ".tmp" may remain in the folder.
  for (const auto& entry : fs::directory_iterator(TestHome()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(Regedit4, ParsesWhatRegeditWrites) {
  // The input uses LF endings and a comment line, @ for the default value, a hex list continued
  // with a backslash and an indented line, spaces around =, escaped backslash and quote, and an
  // empty hex(0).
  const std::string text =
      "REGEDIT4\n"
      "\n"
      "; a comment\n"
      "[HKEY_CURRENT_USER\\A\\B]\n"
      "@=\"dflt\"\n"
      "\"bin\"=hex:01,02,\\\n"
      "  03,04\n"
      "\"w\" = dword:ff\n"
      "\"esc\"=\"a\\\\b\\\"c\"\n"
      "\"none\"=hex(0):\n";
  const auto root = ParseRegedit4(text, "HKEY_CURRENT_USER");
  const HiveKey* b = root->FindSubKey("A")->FindSubKey("B");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->values.size(), 5u);
  // Quoted strings are stored with a NUL appended.
  EXPECT_EQ(b->FindValue("")->data, Bytes("dflt\0"));
  EXPECT_EQ(b->FindValue("bin")->data, "\x01\x02\x03\x04");
  // dword:ff becomes 4 little-endian bytes.
  EXPECT_EQ(b->FindValue("w")->data, Bytes("\xFF\0\0\0"));
  EXPECT_EQ(b->FindValue("esc")->data, Bytes("a\\b\"c\0"));
  // hex(0) gives type 0 with no data.
  EXPECT_EQ(b->FindValue("none")->type, 0u);
  EXPECT_EQ(b->FindValue("none")->data, "");
}

TEST(Regedit4, FaultsNameTheirLine) {
  struct Case {
    std::string text;
    int line;
  };
  // Lines count from 1. In order, the faults are: empty text, a version-5 header, a value before
  // any section, a section of another root, a missing ], an empty path component, the deletion
  // form [-…], an unterminated string, an unescaped \d, a nine-digit dword, one-digit hex bytes, a
  // trailing comma, hex(z), a continuation at the end of the text, a missing =, a stray line, and
  // text after a value.
  const Case cases[] = {
      {"", 1},
      {"Windows Registry Editor Version 5.00\r\n", 1},
      {"REGEDIT4\r\n\"a\"=\"1\"\r\n", 2},
      {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\X]\r\n", 2},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\X\r\n", 2},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\\\X]\r\n", 2},
      {"REGEDIT4\r\n[-HKEY_CURRENT_USER\\X]\r\n", 2},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"=\"unterminated\r\n", 3},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"=\"C:\\dir\"\r\n", 3},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\r\n\"a\"=dword:123456789\r\n", 4},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"=hex:1,2\r\n", 3},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"=hex:01,\r\n", 3},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"=hex(z):01\r\n", 3},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"=hex:01,\\\r\n", 3},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\" \"b\"\r\n", 3},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\ngarbage\r\n", 3},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"=\"1\" tail\r\n", 3},
      // Keys nested past the registry's 512 levels (400,000 would overflow the stack).
      {"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER" +
           [] {
             std::string deep;
             for (int k = 0; k < 400000; ++k)
               deep += "\\a";
             return deep;
           }() +
           "]\r\n",
       3},
  };
  for (const auto& c : cases) {
    try {
      ParseRegedit4(c.text, "HKEY_CURRENT_USER");
      // ADD_FAILURE is non-fatal, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const HiveFormatError& e) {
      EXPECT_EQ(e.Line(), c.line) << c.text << " -> " << e.what();
    }
  }
}

}  // namespace
}  // namespace reg
