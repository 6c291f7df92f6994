/*
 * Tests cConnectReestr, a list of named database paths kept in the "Connect MDB" section of a
 * CAppSettings store. The fixture creates a fresh settings object and initialises the list over it
 * before each test. Entries reads GetAllConnect's two-column array back as "name=path" strings in
 * row order. The tests cover generated names, replacing and deleting values, values stored as
 * numbers, and the errors raised before Init.
 */
#include "common/connect_reestr.h"

#include <gtest/gtest.h>

#include "database_fixture.h"

#include "platform/vb/error.h"

namespace {

using zazav::cConnectReestr;

class ConnectReestrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = std::make_shared<zazav::CAppSettings>();
    settings->Init("RurivUR", "ZazavUV6");
    list.Init(settings);
  }
  // The list as "name=path" entries in order.
  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    vb::Variant v = list.GetAllConnect();
    // An empty list comes back as a Variant that is not an array, so it reads as no entries.
    if (!v.IsArray()) return out;
    const vb::Array& a = v.GetArray();
    // Rows run from 0 to UBound(1); column 0 holds the name and column 1 the path.
    for (int32_t r = 0; r <= a.UBound(1); ++r)
      out.push_back(a(r, 0).GetString() + "=" + a(r, 1).GetString());
    return out;
  }
  std::shared_ptr<zazav::CAppSettings> settings;
  cConnectReestr list;
};

TEST_F(ConnectReestrTest, MissingOrEmptySectionIsAnEmptyListAndTheFirstNameIsUserConnect1) {
  EXPECT_TRUE(list.GetAllConnect().IsEmpty());
  EXPECT_TRUE(list.AddNewConnection("C:\\db\\a.mdb"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"UserConnect1=C:\\db\\a.mdb"}));
}

// With UserConnect1 and UserConnect3 present, the first new path takes the gap, UserConnect2. The
// lowercase userconnect4 then counts as taken, so the next path gets UserConnect5. New entries are
// appended at the end rather than sorted.
TEST_F(ConnectReestrTest, NewNamesFillTheSmallestGapAndTakenNamesIgnoreCase) {
  list.SaveConnect("UserConnect1", "a");
  list.SaveConnect("UserConnect3", "c");
  ASSERT_TRUE(list.AddNewConnection("b"));
  settings->SaveSetting("Connect MDB", "userconnect4", vb::Variant("d"));
  ASSERT_TRUE(list.AddNewConnection("e"));
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"UserConnect1=a", "UserConnect3=c", "UserConnect2=b",
                                      "userconnect4=d", "UserConnect5=e"}));
  // A path registered already, in another letter case, is refused and nothing is written.
  EXPECT_FALSE(list.AddNewConnection("B"));
  EXPECT_EQ(Entries().size(), 5u);
}

// Saving the same name replaces its path in place. A value stored as a number reads back as its
// text, "42".
TEST_F(ConnectReestrTest, SaveConnectReplacesAndDoubleWordsReadAsNumbers) {
  list.SaveConnect("ViduzAZI", "/old/Nerlix.MDB");
  list.SaveConnect("ViduzAZI", "/new/Nerlix.MDB");
  settings->SaveSetting("Connect MDB", "Odd", vb::Variant(int32_t{42}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"ViduzAZI=/new/Nerlix.MDB", "Odd=42"}));
}

TEST_F(ConnectReestrTest, DeleteConnectionRemovesOnlyTheMatchingValues) {
  list.SaveConnect("ViduzAZI", "/x/Nerlix.MDB");
  list.SaveConnect("UserConnect1", "/x/user.mdb");
  list.SaveConnect("PersonalViduzAZI", "/x/Personal.MDB");
  list.SaveConnect("UserConnect2", "/X/USER.MDB");
  settings->SaveSetting("Connect MDB", "Count", vb::Variant(int32_t{7}));
  // Every value whose path matches ignoring case is deleted, here both user.mdb entries. The call
  // answers an empty Variant.
  EXPECT_TRUE(list.DeleteConnection("/x/User.mdb").IsEmpty());
  EXPECT_EQ(Entries(), (std::vector<std::string>{"ViduzAZI=/x/Nerlix.MDB",
                                                 "PersonalViduzAZI=/x/Personal.MDB", "Count=7"}));
  // The untouched double word stays a double word.
  EXPECT_EQ(settings->GetSetting("Connect MDB", "Count", vb::Variant()), vb::Variant(int32_t{7}));
  // A path that is not registered leaves all 3 remaining entries as they were.
  list.DeleteConnection("/not/registered.mdb");
  EXPECT_EQ(Entries().size(), 3u);
}

TEST_F(ConnectReestrTest, DeletingTheLastValueLeavesAListThatReadsEmpty) {
  list.SaveConnect("UserConnect1", "/only.mdb");
  list.DeleteConnection("/only.mdb");
  EXPECT_TRUE(list.GetAllConnect().IsEmpty());
  EXPECT_TRUE(list.AddNewConnection("/next.mdb"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"UserConnect1=/next.mdb"}));
}

// Before Init, reading and saving raise the not-initialised error. Adding and deleting raise a
// component failure that names the missing value. Init(nullptr) and an empty key name each raise
// their own number. The lambda n casts the unsigned constants to the signed type that Number
// returns.
TEST(ConnectReestr, ErrorsBeforeInitAndForBadSettings) {
  cConnectReestr list;
  std::string text;
  const auto n = [](uint32_t h) { return static_cast<int32_t>(h); };
  EXPECT_EQ(dbtest::ErrorOf([&] { list.GetAllConnect(); }, &text),
            n(cConnectReestr::kErrNotInitialized));
  EXPECT_EQ(text, "Object not properly initialized");
  EXPECT_EQ(dbtest::ErrorOf([&] { list.SaveConnect("a", "b"); }),
            n(cConnectReestr::kErrNotInitialized));
  EXPECT_EQ(dbtest::ErrorOf([&] { list.AddNewConnection("b"); }, &text),
            n(cConnectReestr::kErrComponentFailure));
  EXPECT_EQ(text, "Invalid AppName value");
  EXPECT_EQ(dbtest::ErrorOf([&] { list.DeleteConnection("b"); }, &text),
            n(cConnectReestr::kErrComponentFailure));
  EXPECT_EQ(text, "Invalid DelName value");
  EXPECT_EQ(dbtest::ErrorOf([&] { list.Init(nullptr); }, &text),
            n(cConnectReestr::kErrInvalidAppSettings));
  EXPECT_EQ(text, "Invalid AppSettings object");
  try {
    list.KeyName("");
    FAIL();
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), n(cConnectReestr::kErrInvalidKeyName));
    EXPECT_EQ(e.Source(), "ZazavUV6.cConnectReestr");
  }
  // The failed KeyName("") call leaves the default section name in place.
  EXPECT_EQ(list.KeyName(), "Connect MDB");
}

}  // namespace
