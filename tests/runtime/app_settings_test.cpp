/*
 * Checks CAppSettings, which keeps values in the registry under root, main branch, company,
 * application and section, as kKeyPath and the local-machine test show. Raw and PutRaw go past the
 * store through the reg layer: they see exactly what was written and plant value types the store
 * never writes. Most tests use a fixture whose company and application match kKeyPath. The tests
 * cover the stored type for each Variant type, read-back types, defaults, error numbers and texts,
 * key listing, deletion, property checks and a corrupt hive file.
 */
#include "runtime/app_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/registry/registry.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "test_support.h"

namespace zazav {
namespace {

using vb::Variant;
constexpr const char* kSection = "Settings\\Nerlix\\frmTest";
// This is kSection as it lands under the default Software branch for the fixture's company and
// application.
constexpr const char* kKeyPath = "Software\\RurivUR\\ZazavUV6\\Settings\\Nerlix\\frmTest";

struct Stored {
  reg::LONG rc = -1;
  reg::DWORD type = 0;
  std::string data;
};

// What the registry holds, read past the store.
Stored Raw(const char* value, reg::HKEY root = reg::HKEY_CURRENT_USER,
           const char* path = kKeyPath) {
  // The value is queried twice: first without a buffer to learn its type and size, then into a
  // buffer of that size. data keeps every byte, including the trailing NULs of text values.
  Stored s;
  reg::HKEY k = 0;
  s.rc = reg::RegOpenKeyEx(root, path, 0, reg::KEY_READ, &k);
  // A key that cannot be opened returns the open error, with type 0 and empty data.
  if (s.rc != reg::ERROR_SUCCESS) return s;
  reg::DWORD size = 0;
  s.rc = reg::RegQueryValueEx(k, value, nullptr, &s.type, nullptr, &size);
  s.data.resize(size);
  if (s.rc == reg::ERROR_SUCCESS)
    s.rc = reg::RegQueryValueEx(k, value, nullptr, &s.type,
                                reinterpret_cast<reg::BYTE*>(s.data.data()), &size);
  reg::RegCloseKey(k);
  return s;
}

// Writes raw bytes of any registry type, so tests can set up values the store would never write. A
// failing ASSERT here only leaves this helper; the calling test carries on.
void PutRaw(const char* value, reg::DWORD type, const std::string& data) {
  reg::Key k = reg::Key::Create(reg::HKEY_CURRENT_USER, kKeyPath);
  ASSERT_EQ(reg::RegSetValueEx(k.Handle(), value, 0, type,
                               reinterpret_cast<const reg::BYTE*>(data.data()),
                               static_cast<reg::DWORD>(data.size())),
            reg::ERROR_SUCCESS);
}

// The number and text a call raises; number 0 when it raises nothing.
using test::RaisedError;

class AppSettingsTest : public ::testing::Test {
 protected:
  AppSettingsTest() { settings.Init("RurivUR", "ZazavUV6"); }
  CAppSettings settings;
};

// Answers 6.5 as its default value; the Object case below expects it stored as 6.
class ObjectWithDefault : public vb::Object {
 public:
  bool HasDefaultValue() const override { return true; }
  double DefaultValue() const override { return 6.5; }
};

TEST_F(AppSettingsTest, StoredTypeFollowsTheVariantsType) {
  // Fixes the locale so that dates are written as the DateTime cases expect.
  vb::SetLocale(vb::Locale{});
  struct Case {
    const char* name;
    Variant value;
    reg::DWORD type;
    std::string data;
  };
  // Text, Boolean and Date values are stored as REG_SZ with a trailing NUL. Numbers, Empty and an
  // object with a default value are stored as a little-endian REG_DWORD. Halves round to even: 2.5
  // gives 2, 3.5 gives 4 and -2.5 gives -2. Currency 25000 and 35000 stand for 2.5 and 3.5 and
  // round the same way, and -2 is stored as FE FF FF FF.
  const Case cases[] = {
      {"String1", Variant("1"), reg::REG_SZ, std::string("1\0", 2)},
      {"Integer1", Variant(int16_t{1}), reg::REG_DWORD, std::string("\x01\0\0\0", 4)},
      {"True", Variant(true), reg::REG_SZ, std::string("True\0", 5)},
      {"False", Variant(false), reg::REG_SZ, std::string("False\0", 6)},
      {"Half", Variant(2.5), reg::REG_DWORD, std::string("\x02\0\0\0", 4)},
      {"ThreeHalves", Variant(3.5), reg::REG_DWORD, std::string("\x04\0\0\0", 4)},
      {"MinusHalf", Variant(-2.5), reg::REG_DWORD, std::string("\xFE\xFF\xFF\xFF", 4)},
      {"Currency", Variant(vb::Currency{25000}), reg::REG_DWORD, std::string("\x02\0\0\0", 4)},
      {"CurrencyOdd", Variant(vb::Currency{35000}), reg::REG_DWORD, std::string("\x04\0\0\0", 4)},
      {"Long", Variant(int32_t{-2}), reg::REG_DWORD, std::string("\xFE\xFF\xFF\xFF", 4)},
      {"Empty", Variant(), reg::REG_DWORD, std::string(4, '\0')},
      {"Object", Variant(std::shared_ptr<vb::Object>(std::make_shared<ObjectWithDefault>())),
       reg::REG_DWORD, std::string("\x06\0\0\0", 4)},
      {"DateTime", Variant(vb::DateTime(2024, 3, 5, 14, 7, 9)), reg::REG_SZ,
       std::string("3/5/2024 2:07:09 PM\0", 20)},
      {"DateOnly", Variant(vb::DateSerial(2024, 12, 31)), reg::REG_SZ,
       std::string("12/31/2024\0", 11)},
      {"TimeOnly", Variant(vb::Date{0.5}), reg::REG_SZ, std::string("12:00:00 PM\0", 12)},
      {"EmptyText", Variant(""), reg::REG_SZ, std::string("\0", 1)},
  };
  // All values are saved before any is read, so a later save must not disturb an earlier value.
  for (const auto& c : cases)
    settings.SaveSetting(kSection, c.name, c.value);
  for (const auto& c : cases) {
    const Stored s = Raw(c.name);
    ASSERT_EQ(s.rc, reg::ERROR_SUCCESS) << c.name;
    EXPECT_EQ(s.type, c.type) << c.name;
    EXPECT_EQ(s.data, c.data) << c.name;
  }
}

TEST_F(AppSettingsTest, ReadsTextAsStringAndDoubleWordsAsLong) {
  settings.SaveSetting(kSection, "Flag", Variant(true));
  settings.SaveSetting(kSection, "Count", Variant(int16_t{7}));
  settings.SaveSetting(kSection, "Blank", Variant(""));
  // Text comes back as a String whatever the default's type, so a saved True reads back as the
  // text "True", not a Boolean.
  EXPECT_EQ(settings.GetSetting(kSection, "Flag", Variant(false)), Variant("True"));
  // Whatever type Default has, a double word comes back a Long.
  EXPECT_EQ(settings.GetSetting(kSection, "Count", Variant("x")), Variant(int32_t{7}));
  EXPECT_EQ(settings.GetSetting(kSection, "Count", Variant(int16_t{0})), Variant(int32_t{7}));
  // The one-byte empty text the store writes reads back as "" rather than the default.
  EXPECT_EQ(settings.GetSetting(kSection, "Blank", Variant("d")), Variant(""));
  // Value names and sections ignore case, as the registry does.
  EXPECT_EQ(settings.GetSetting("SETTINGS\\nerlix\\FRMTEST", "count", Variant()),
            Variant(int32_t{7}));
}

TEST_F(AppSettingsTest, DefaultComesBackUnchanged) {
  // Expandable, binary and multi-string values are not read: like a missing value or section, each
  // gives back the default unchanged, including Null and Empty.
  PutRaw("Expand", reg::REG_EXPAND_SZ, std::string("%X%\0", 4));
  PutRaw("Binary", reg::REG_BINARY, "\x01\x02");
  PutRaw("Multi", reg::REG_MULTI_SZ, std::string("a\0\0", 3));
  const Variant defaults[] = {Variant::Null(), Variant(), Variant(int16_t{3}), Variant("dflt")};
  for (const auto& d : defaults) {
    for (const char* name : {"Expand", "Binary", "Multi", "Missing"})
      EXPECT_EQ(settings.GetSetting(kSection, name, d), d) << name;
    EXPECT_EQ(settings.GetSetting("No\\Such\\Section", "x", d), d);
  }
}

TEST_F(AppSettingsTest, ZeroSizedTextRaisesTheCatchAll) {
  // A REG_SZ of zero bytes, unlike the one-byte empty text above, raises an error instead of
  // returning the default.
  PutRaw("Zero", reg::REG_SZ, "");
  const vb::VbError e = RaisedError([&] { settings.GetSetting(kSection, "Zero", Variant("d")); });
  EXPECT_EQ(e.Number(), -2147204476);  // 0x80044284
  EXPECT_EQ(e.Description(), "CAppSettings component failure");
  EXPECT_EQ(e.Source(), "ZazavUV6.CAppSettings");
}

TEST_F(AppSettingsTest, UnconvertibleValueFailsAfterCreatingTheKeyAndKeepsTheOldValue) {
  settings.SaveSetting(kSection, "Kept", Variant(int32_t{41}));
  vb::Array arr(1, 2);
  // Null, an array, ±3e9 (beyond the 32-bit range), a plain object and a null object reference all
  // fail to convert, and each raises the same component failure.
  const Variant bad[] = {Variant::Null(),
                         Variant(arr),
                         Variant(3e9),
                         Variant(-3e9),
                         Variant(std::shared_ptr<vb::Object>(std::make_shared<vb::Object>())),
                         Variant(std::shared_ptr<vb::Object>())};
  for (const auto& v : bad) {
    const vb::VbError e = RaisedError([&] { settings.SaveSetting(kSection, "Kept", v); });
    EXPECT_EQ(e.Number(), vb::ClassError(CAppSettings::kErrComponentFailure));
    EXPECT_EQ(e.Description(), "CAppSettings component failure");
  }
  // Every failed save left the earlier 41 in place.
  EXPECT_EQ(settings.GetSetting(kSection, "Kept", Variant()), Variant(int32_t{41}));
  // The section's key is created before the value is converted.
  RaisedError([&] { settings.SaveSetting("Fresh", "x", Variant::Null()); });
  EXPECT_TRUE(reg::Key::Open(reg::HKEY_CURRENT_USER, "Software\\RurivUR\\ZazavUV6\\Fresh"));
  EXPECT_EQ(Raw("x", reg::HKEY_CURRENT_USER, "Software\\RurivUR\\ZazavUV6\\Fresh").rc,
            reg::ERROR_FILE_NOT_FOUND);
}

TEST_F(AppSettingsTest, GetAllKeysListsValuesInRegistryOrder) {
  settings.SaveSetting(kSection, "Zeta", Variant("1"));
  settings.SaveSetting(kSection, "alpha", Variant(int16_t{1}));
  settings.SaveSetting(kSection, "Mid", Variant("2"));
  settings.SaveSetting(kSection, "ZETA", Variant(int16_t{5}));  // replaced in place
  // Whatever bounds keys has beforehand, it comes back 1-based, with one element per value in the
  // section.
  vb::Array keys(0, 9);
  settings.GetAllKeys(kSection, keys);
  ASSERT_EQ(keys.LBound(), 1);
  ASSERT_EQ(keys.UBound(), 3);
  // The order is the order of creation, not sorted. The first name keeps its first spelling,
  // because the later ZETA matched it without regard to case.
  EXPECT_EQ(keys(1), Variant("Zeta"));
  EXPECT_EQ(keys(2), Variant("alpha"));
  EXPECT_EQ(keys(3), Variant("Mid"));

  // A section without values: no elements, no error.
  settings.SaveSetting("Parent\\Child", "x", Variant("1"));
  // Parent holds only the sub-key Child and no values, so the list is empty and no error is
  // raised.
  settings.GetAllKeys("Parent", keys);
  EXPECT_EQ(keys.Size(), 0u);

  // Even the failing call leaves keys empty.
  const vb::VbError e = RaisedError([&] { settings.GetAllKeys("No Such Section", keys); });
  EXPECT_EQ(e.Number(), vb::ClassError(0x80044283));
  EXPECT_EQ(e.Description(), "Failed getting all the application keys");
  EXPECT_EQ(keys.Size(), 0u);
}

TEST_F(AppSettingsTest, DeleteSettingDeletesKeysNeverValues) {
  settings.SaveSetting("Connect MDB", "ViduzAZI", Variant("C:\\Data\\Nerlix.MDB"));
  settings.SaveSetting("Windows settings\\frmA", "Left", Variant(int32_t{10}));

  struct Case {
    const char* section;
    const char* key;
    bool fails;
  };
  // The cases run in order and build on each other. Windows settings can be deleted only once frmA
  // is gone, and Connect MDB is deleted in the last case even though it holds a value: only a
  // sub-key blocks deletion.
  const Case cases[] = {
      {"Connect MDB", "ViduzAZI", true},  // a value, not a key
      {"Windows settings", "", true},     // has a sub-key
      {"Nowhere", "", true},
      {"Windows settings", "frmA", false},
      {"Windows settings", "", false},
      {"Connect MDB", "", false},
  };
  for (const auto& c : cases) {
    const vb::VbError e = RaisedError([&] { settings.DeleteSetting(c.section, c.key); });
    if (c.fails) {
      EXPECT_EQ(e.Number(), vb::ClassError(0x80044282)) << c.section << "|" << c.key;
      EXPECT_EQ(e.Description(), "Failed deleting the application setting");
    } else {
      EXPECT_EQ(e.Number(), 0) << c.section << "|" << c.key << ": " << e.Description();
    }
    if (std::string(c.key) == "ViduzAZI") {  // nothing was deleted
      EXPECT_EQ(settings.GetSetting("Connect MDB", "ViduzAZI", Variant()),
                Variant("C:\\Data\\Nerlix.MDB"));
    }
  }
  // The Connect MDB key is gone, so Raw's open fails with ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(Raw("x", reg::HKEY_CURRENT_USER, "Software\\RurivUR\\ZazavUV6\\Connect MDB").rc,
            reg::ERROR_FILE_NOT_FOUND);
}

TEST(AppSettings, PropertiesRejectBadValuesAndKeepTheOldOnes) {
  CAppSettings s;
  // A store that was never initialised starts from these values.
  EXPECT_EQ(s.RootKey(), CAppSettings::kHKeyCurrentUser);
  EXPECT_EQ(s.MainBranch(), "Software");
  EXPECT_EQ(s.CompanyName(), "RurivUR");
  EXPECT_EQ(s.AppName(), "QuarnVB");

  struct Case {
    std::function<void()> let;
    uint32_t number;
    const char* text;
  };
  // Each setter raises its own number, and both 0x80000000 and 0 are refused as roots; the checks
  // below show that every old value is kept.
  const Case cases[] = {
      {[&] { s.AppName(""); }, 0x8004427D, "Invalid AppName value"},
      {[&] { s.CompanyName(""); }, 0x8004427E, "Invalid CompanyName value"},
      {[&] { s.MainBranch(""); }, 0x8004427F, "Invalid MainBranch value"},
      {[&] { s.RootKey(0x80000000); }, 0x80044280, "Invalid root key value"},
      {[&] { s.RootKey(0); }, 0x80044280, "Invalid root key value"},
  };
  for (const auto& c : cases) {
    const vb::VbError e = RaisedError(c.let);
    EXPECT_EQ(e.Number(), vb::ClassError(c.number)) << c.text;
    EXPECT_EQ(e.Description(), c.text);
    EXPECT_EQ(e.Source(), "ZazavUV6.CAppSettings");
  }
  EXPECT_EQ(s.RootKey(), CAppSettings::kHKeyCurrentUser);
  EXPECT_EQ(s.MainBranch(), "Software");
  EXPECT_EQ(s.AppName(), "QuarnVB");

  // Init checks the company first and keeps it when the application name is refused.
  const vb::VbError e = RaisedError([&] { s.Init("NewCo", ""); });
  EXPECT_EQ(e.Number(), -2147204483);  // 0x8004427D
  EXPECT_EQ(s.CompanyName(), "NewCo");
  EXPECT_EQ(s.AppName(), "QuarnVB");
  EXPECT_EQ(RaisedError([&] { s.Init("", "App"); }).Number(), vb::ClassError(0x8004427E));
  EXPECT_EQ(s.CompanyName(), "NewCo");
}

TEST(AppSettings, LocalMachineRootAndOtherBranches) {
  CAppSettings s;
  s.Init("Co", "App");
  // The new root and branch take effect on the next save, so the value exists only under
  // HKEY_LOCAL_MACHINE\Other\Co\App\Sec.
  s.RootKey(CAppSettings::kHKeyLocalMachine);
  s.MainBranch("Other");
  s.SaveSetting("Sec", "v", Variant("m"));
  EXPECT_EQ(Raw("v", reg::HKEY_LOCAL_MACHINE, "Other\\Co\\App\\Sec").data, std::string("m\0", 2));
  EXPECT_EQ(Raw("v", reg::HKEY_CURRENT_USER, "Other\\Co\\App\\Sec").rc, reg::ERROR_FILE_NOT_FOUND);
}

TEST_F(AppSettingsTest, ASecondStoreSeesWhatTheFirstSaved) {
  CAppSettings other;
  other.Init("RurivUR", "ZazavUV6");
  EXPECT_EQ(other.GetSetting("Settings", "ProjectExplorerWindow", Variant("0")), Variant("0"));
  settings.SaveSetting("Settings", "ProjectExplorerWindow", Variant("1"));
  // The second store sees a save made through the first even after an earlier read, so reads do
  // not reuse earlier results.
  EXPECT_EQ(other.GetSetting("Settings", "ProjectExplorerWindow", Variant("0")), Variant("1"));
}

TEST_F(AppSettingsTest, CorruptHiveFailsSavesAndIsKept) {
  settings.SaveSetting("Settings", "a", Variant("1"));
  const auto file = reg::HiveFile(reg::HKEY_CURRENT_USER);
  // A value with nothing after the equals sign on the hive's third line makes the hive unreadable.
  // Saves then fail, reads give the default, the file is left byte for byte as written, and
  // HiveProblem names the line.
  const std::string bad = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software]\r\n\"a\"=\r\n";
  test::WriteFileBytes(file, bad);
  EXPECT_EQ(RaisedError([&] { settings.SaveSetting("Settings", "a", Variant("2")); }).Number(),
            vb::ClassError(0x80044281));
  EXPECT_EQ(settings.GetSetting("Settings", "a", Variant("dflt")), Variant("dflt"));
  EXPECT_EQ(test::ReadFileBytes(file), bad);
  EXPECT_NE(reg::HiveProblem(reg::HKEY_CURRENT_USER).find("line 3"), std::string::npos);
}

}  // namespace
}  // namespace zazav
