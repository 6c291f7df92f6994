/*
 * Tests the warning and list helpers in mFunctions. myBreak shows a numbered warning with its
 * placeholders filled from the given words. AddListInCombobox fills a combo box from an array or a
 * single text and selects an item by text, ignoring case. TransMatrix swaps the two dimensions of
 * an array. GetBadSymbols and CheckNumberValue check field input. A small form counts its combo's
 * Click events. A scripted person answers each message box, so failures sent to the error service
 * can be checked by their text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/warnings.h"
#include "error_service_env.h"
#include "platform/forms/form.h"
#include "platform/forms/forms_person.h"
#include "test_support.h"

namespace zazav {
namespace {

class frmCombo : public forms::Form {
 public:
  frmCombo() : Form("frmCombo") {
    // Each Click the combo raises is counted, so a test can tell whether a fill selected an item.
    ComModule.Click += [this] { ++clicks; };
  }
  forms::ComboBox ComModule{*this, "ComModule"};
  int clicks = 0;

 protected:
  void Design() override { ComModule.SetStyle(forms::vbComboDropdownList); }
};

class WarningsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    person = std::make_shared<forms::ScriptedFormsPerson>();
    vb::SetPerson(person);
    test::InstallErrorService();
  }
  std::string LastBox() const {
    const auto boxes = person->EventsOfKind("MsgBox");
    return boxes.empty() ? "<none>" : boxes.back().text;
  }
  std::shared_ptr<forms::ScriptedFormsPerson> person;
};

TEST_F(WarningsTest, MyBreakFillsThePlacesOneAfterTheOther) {
  struct Case {
    int32_t number;
    std::string t1, t2, shown;
  };
  // Numbers with no warning text, such as 0 and 26, still show a box, with empty text. An empty
  // second word is written as a pair of empty quotes. For 25 the first word follows a line break
  // after the fixed sentence.
  const std::vector<Case> cases = {
      {8, "Class1", "", "The \"Class1\" component already exits in this project."},
      {3, "Name", "", "Impossible symbols in the field: \"Name\"  \"\""},
      {3, "Name", "blank", "Impossible symbols in the field: \"Name\"  \"blank\""},
      {4, "AdditionalInformation2", "Tag", "It is required to fill in the filed: \"Tag\""},
      {9, "", "", "It is necessary to have at least one meaning for  Enum parameter"},
      {0, "x", "", ""},
      {20, "bName", "",
       "The member variable must differ from the property name and its argument: \"bName\""},
      {21, "New Folder", "", "The snippet database refused the change: \"New Folder\""},
      {22, "C:\\a.xyz", "it has no line",
       "File: \"C:\\a.xyz\" holds no component to store: it has no line"},
      {23, "Collection Class Name", "40",
       "The name can not be longer than 40 characters, field: \"Collection Class Name\""},
      {24, "Name", "", "A reserved word can not be the name, field: \"Name\""},
      {25, "The database 'N.MDB' is read-only; it cannot be opened for changes.", "",
       "The snippet library can not be changed.\r\nThe database 'N.MDB' is read-only; it cannot "
       "be opened for changes."},
      {26, "x", "", ""},
      {99, "x", "", ""},
  };
  for (const auto& c : cases) {
    // Each warning box is answered OK before it is raised.
    person->AnswerMsgBox(vb::vbOK);
    mFunctions::myBreak(c.number, c.t1, c.t2, "");
    const auto e = person->EventsOfKind("MsgBox").back();
    EXPECT_EQ(e.text, c.shown) << c.number;
    // Every warning shares the same title and the exclamation icon.
    EXPECT_EQ(e.title, "ZazavUV6");
    EXPECT_EQ(e.buttons, vb::vbExclamation);
  }
  // WarningText answers the template itself, with its placeholders still unfilled.
  EXPECT_EQ(mFunctions::WarningText(5),
            "It is not possible to increase the quantity of Arguments,\r\ni.e.in "
            "\"AdditionalInformation1\" in the field: in \"AdditionalInformation2\" meaning = "
            "\"AdditionalInformation3\"");
}

TEST_F(WarningsTest, AddListInComboboxSelectsByTextWithoutCase) {
  frmCombo f;
  // Bounds 0 to 2 give three elements.
  vb::Array abc(0, 2);
  abc(0) = vb::Variant("A");
  abc(1) = vb::Variant("B");
  abc(2) = vb::Variant("C");
  struct Case {
    std::optional<vb::Variant> select;
    int32_t index;
  };
  // "b" selects B at index 1 despite the case; "D" matches nothing and leaves no selection; with
  // no choice the first item is selected.
  const std::vector<Case> cases = {
      {vb::Variant("b"), 1}, {vb::Variant("D"), -1}, {std::nullopt, 0}};
  for (const auto& c : cases) {
    // The index is cleared before each fill, so the result comes from the fill alone.
    f.ComModule.SetListIndex(-1);
    mFunctions::AddListInCombobox(f.ComModule, vb::Variant(abc), c.select);
    // The list is replaced on each fill, not appended to: three items every time.
    EXPECT_EQ(f.ComModule.ListCount(), 3);
    EXPECT_EQ(f.ComModule.ListIndex(), c.index);
  }
  f.clicks = 0;
  // An empty array empties the combo and selects nothing, so no Click is counted.
  mFunctions::AddListInCombobox(f.ComModule, vb::Variant(vb::Array()));  // empty array
  EXPECT_EQ(f.ComModule.ListCount(), 0);
  EXPECT_EQ(f.ComModule.ListIndex(), -1);
  mFunctions::AddListInCombobox(f.ComModule, vb::Variant("X"));
  EXPECT_EQ(f.ComModule.Text(), "X");
  EXPECT_EQ(f.clicks, 1);  // selecting raises the combo's Click
  // An empty text and Null both clear the combo without adding an item.
  for (const vb::Variant& v : {vb::Variant(""), vb::Variant::Null()}) {
    mFunctions::AddListInCombobox(f.ComModule, v);
    EXPECT_EQ(f.ComModule.ListCount(), 0);
  }
}

// An element that is no text is reported at its step. Ignore leaves it out, and the choice still
// selects its own item; Abort ends the fill with the elements before it in the list.
TEST_F(WarningsTest, AddListInComboboxPassesOverAnElementThatIsNoText) {
  frmCombo f;
  vb::Array list(0, 2);
  list(0) = vb::Variant("A");
  list(1) = vb::Variant::Null();
  list(2) = vb::Variant("B");
  struct Case {
    int answer;
    std::vector<std::string> items;
    int32_t index;
  };
  // Ignore skips the Null, and "b" still selects B, now at index 1. Abort stops before B is added,
  // so only A remains and nothing is selected.
  const std::vector<Case> cases = {{vb::vbIgnore, {"A", "B"}, 1}, {vb::vbAbort, {"A"}, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    person->AnswerMsgBox(c.answer);
    mFunctions::AddListInCombobox(f.ComModule, vb::Variant(list), vb::Variant("b"));
    std::vector<std::string> items;
    for (int32_t i = 0; i < f.ComModule.ListCount(); ++i)
      items.push_back(f.ComModule.List(i));
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(f.ComModule.ListIndex(), c.index);
    // Both answers come from the same box, raised at the same step.
    EXPECT_THAT(LastBox(),
                ::testing::HasSubstr("ZazavUV6.mFunctions.AddListInCombobox at line 30"));
  }
}

TEST_F(WarningsTest, TransMatrixSwapsBoundsAndElements) {
  // The first dimension runs from 0 to 1 and the second from 1 to 3.
  vb::Array a(0, 1, 1, 3);
  for (int i = 0; i <= 1; ++i)
    for (int j = 1; j <= 3; ++j)
      a(i, j) = vb::Variant(int32_t{i * 10 + j});
  const vb::Variant t = mFunctions::TransMatrix(vb::Variant(a));
  ASSERT_TRUE(t.IsArray());
  const vb::Array& r = t.GetArray();
  // The bounds are swapped along with the elements: the first dimension now runs from 1 to 3.
  EXPECT_EQ(r.LBound(1), 1);
  EXPECT_EQ(r.UBound(1), 3);
  EXPECT_EQ(r.LBound(2), 0);
  EXPECT_EQ(r.UBound(2), 1);
  EXPECT_EQ(r(2, 1), a(1, 2));
  // r(3,0) comes from a(0,3), which holds 0*10+3 = 3.
  EXPECT_EQ(r(3, 0), vb::Variant(int32_t{3}));
  // A value that is not an array answers Empty.
  EXPECT_TRUE(mFunctions::TransMatrix(vb::Variant("x")).IsEmpty());

  person->AnswerMsgBox(vb::vbAbort);  // a one-dimensional array is reported
  EXPECT_TRUE(mFunctions::TransMatrix(vb::Variant(vb::Array(0, 2))).IsEmpty());
  EXPECT_THAT(LastBox(), ::testing::HasSubstr("ZazavUV6.mFunctions.TransMatrix"));
}

TEST_F(WarningsTest, BadSymbolsAndNumberChecks) {
  using mFunctions::kBadSymbols;
  // The bad-symbol set has 27 characters.
  EXPECT_EQ(kBadSymbols.size(), 27u);
  // A space and a hyphen are bad symbols; an underscore and digits are not.
  EXPECT_TRUE(mFunctions::GetBadSymbols(vb::Variant("my name"), kBadSymbols));
  EXPECT_TRUE(mFunctions::GetBadSymbols(vb::Variant("my-name"), kBadSymbols));
  EXPECT_FALSE(mFunctions::GetBadSymbols(vb::Variant("my_name2"), kBadSymbols));
  EXPECT_FALSE(mFunctions::GetBadSymbols(vb::Variant(""), kBadSymbols));
  // An empty symbol set finds nothing in any text.
  EXPECT_FALSE(mFunctions::GetBadSymbols(vb::Variant("a b"), ""));

  // Empty, an empty text, an integer text and a negative decimal all pass without a box.
  for (const vb::Variant& ok :
       {vb::Variant(), vb::Variant(""), vb::Variant("12"), vb::Variant("-3.5")})
    EXPECT_TRUE(mFunctions::CheckNumberValue(ok));
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());
  person->AnswerMsgBox(vb::vbOK);
  // Trailing letters make the value fail, and the box shows the warning text.
  EXPECT_FALSE(mFunctions::CheckNumberValue(vb::Variant("12a")));
  EXPECT_EQ(LastBox(), "The meaning can not be a number");
}

}  // namespace
}  // namespace zazav
