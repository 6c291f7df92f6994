// The names the builders give, held to VB's rules at OK: a name VB would not take is refused with
// the builder's own warning before anything changes, the field focused, the dialog still open.

#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../common/ide_project.h"
#include "builders/frm_argument_builder.h"
#include "builders/frm_class_builder.h"
#include "builders/frm_enum_builder.h"
#include "builders/frm_parameter_enum.h"
#include "builders/frm_procedure_builder.h"
#include "builders/frm_property_builder.h"
#include "builders_fixture.h"
#include "forms_keys.h"
#include "test_support.h"

namespace zazav::test {
namespace {

forms::Control& ControlOf(forms::Form& f, const std::string& name) {
  for (auto* c : f.Controls())
    if (c->Name() == name) return *c;
  throw std::runtime_error("no control " + name);
}

void SetField(forms::Form& f, const std::string& name, const std::string& value) {
  auto& c = ControlOf(f, name);
  if (auto* box = dynamic_cast<forms::TextBox*>(&c))
    box->SetText(value);
  else
    dynamic_cast<forms::ComboBox&>(c).SetText(value);
}

// The field emptied, then the text (UTF-8) typed into it key by key.
void TypeField(forms::Form& f, const std::string& name, const std::string& typed) {
  SetField(f, name, "");
  QWidget* widget = ControlOf(f, name).Widget();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) widget = combo->lineEdit();
  TypeKeys(widget, typed.c_str());
}

std::string Too(const char* field, const char* limit) {
  return std::string("The name can not be longer than ") + limit + " characters, field: \"" +
         field + "\"";
}
std::string Reserved(const char* field) {
  return std::string("A reserved word can not be the name, field: \"") + field + "\"";
}
// The warning for a name holding a character VB takes in no name, which it names.
std::string Impossible(const char* field, const char* symbol) {
  return std::string("Impossible symbols in the field: \"") + field + "\"  \"" + symbol + "\"";
}
// How it names a character typed that the code page cannot hold, which stands there as "?".
constexpr const char* kUnheld = "a character that the code page (WINDOWS-1252) cannot hold";

const std::string k40(40, 'C');  // as long as a component's name may be
const std::string k41(41, 'C');
const std::string k255(255, 'P');  // as long as a name in the code may be
const std::string k256(256, 'P');

struct BadName {
  const char* what;
  const char* dialog;  // the builder, or the sub-dialog that gives the name
  std::vector<std::pair<std::string, std::string>> fields;  // set in order
  const char* focus;                                        // the field refused
  std::string warning;
  std::vector<std::pair<std::string, std::string>> typed = {};  // (UTF-8) typed then, key by key
};

void PrintTo(const BadName& c, std::ostream* os) {
  *os << c.what;
}

class BadNamesTable : public BuilderTest, public ::testing::WithParamInterface<BadName> {
 protected:
  struct Outcome {
    bool open = false;     // the refusing dialog still shown
    bool focused = false;  // its refused field focused
    int32_t listed = -1;   // the builder's list after a sub-dialog's OK
  };

  // Sets the fields, presses OK and looks at the dialog; then leaves it, as Cancel does.
  template <class F>
  Outcome Refuse(F& f, const BadName& c) {
    Outcome out;
    for (const auto& [field, value] : c.fields)
      SetField(f, field, value);
    for (const auto& [field, value] : c.typed)
      TypeField(f, field, value);
    f.btmOK.UserClick();
    out.open = f.IsLoaded() && f.Visible();
    out.focused = out.open && ControlOf(f, c.focus).HasFocus();
    return out;
  }

  Outcome Run(const BadName& c) {
    const std::string dialog = c.dialog;
    Outcome out;
    if (dialog == "frmProcedureBuilder" || dialog == "frmArgumentBuilder") {
      WhenShown<frmProcedureBuilder>("frmProcedureBuilder", [&](frmProcedureBuilder& f) {
        f.ComModule.SetText("Module1");
        if (dialog == "frmProcedureBuilder") {
          out = Refuse(f, c);
        } else {
          WhenShown<frmArgumentBuilder>("frmArgumentBuilder", [&](frmArgumentBuilder& d) {
            out = Refuse(d, c);
            if (out.open) d.btmCansel.UserClick();
          });
          f.btmAdd.UserClick();
          out.listed = f.ListProcedureArguments.ListCount();
        }
        if (f.IsLoaded() && f.Visible()) f.btmCancel.UserClick();
      });
      connect->ShowProcedureBuilder();
    } else if (dialog == "frmPropertyBuilder") {
      WhenShown<frmPropertyBuilder>("frmPropertyBuilder", [&](frmPropertyBuilder& f) {
        f.ComModule.SetText("Module1");
        out = Refuse(f, c);
        if (out.open) f.btmCancel.UserClick();
      });
      connect->ShowPropertyBuilder();
    } else if (dialog == "frmEnumBuilder" || dialog == "frmParameterEnum") {
      WhenShown<frmEnumBuilder>("frmEnumBuilder", [&](frmEnumBuilder& f) {
        f.ComModule.SetText("Module1");
        WhenShown<frmParameterEnum>("frmParameterEnum", [&](frmParameterEnum& d) {
          if (dialog == "frmEnumBuilder") {
            d.txtName.SetText("Red");
            d.btmOK.UserClick();
            return;
          }
          out = Refuse(d, c);
          if (out.open) d.btmCancel.UserClick();
        });
        f.btmAdd.UserClick();
        if (dialog == "frmEnumBuilder")
          out = Refuse(f, c);
        else
          out.listed = f.ListParameters.ListCount();
        if (f.IsLoaded() && f.Visible()) f.btmCancel.UserClick();
      });
      connect->ShowEnum();
    } else {
      WhenShown<frmClassBuilder>("frmClassBuilder", [&](frmClassBuilder& f) {
        out = Refuse(f, c);
        if (out.open) f.btmCancel.UserClick();
      });
      connect->ShowClassBuilder();
    }
    return out;
  }
};

TEST_P(BadNamesTable, RefusedBeforeAnythingChanges) {
  const BadName& c = GetParam();
  AddComponent(vbide::vbext_ct_StdModule, "Module1", kModule);
  AddComponent(vbide::vbext_ct_ClassModule, "Invoice", "Option Explicit");
  const auto names = Names();
  const auto texts = ModuleTexts(project);

  const Outcome out = Run(c);

  EXPECT_EQ(Warnings(), std::vector<std::string>{c.warning});
  EXPECT_TRUE(out.open);
  EXPECT_TRUE(out.focused) << c.focus;
  const std::string dialog = c.dialog;
  if (dialog == "frmArgumentBuilder" || dialog == "frmParameterEnum") {
    EXPECT_EQ(out.listed, 0);  // the builder's list gained nothing
  }
  // No stray module, no line written.
  EXPECT_EQ(Names(), names);
  EXPECT_EQ(ModuleTexts(project), texts);
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
}

const BadName kBadNames[] = {
    // The Collection Class Builder: the class modules it adds.
    {"ItemClassOf40ProposesA41CharacterCollection",
     "frmClassBuilder",
     {{"ComBaseClass", k40}},
     "txtCollectionClassName",
     Too("Collection Class Name", "40")},
    {"TypedCollectionNameOf41",
     "frmClassBuilder",
     {{"ComBaseClass", "Invoice"}, {"txtCollectionClassName", k41}},
     "txtCollectionClassName",
     Too("Collection Class Name", "40")},
    {"NewItemClassOf41",
     "frmClassBuilder",
     {{"ComBaseClass", k41}, {"txtCollectionClassName", "Orders"}},
     "ComBaseClass",
     Too("Base Class", "40")},
    {"NewItemClassNamedByAReservedWord",
     "frmClassBuilder",
     {{"ComBaseClass", "Long"}},
     "ComBaseClass",
     Reserved("Base Class")},
    {"CollectionNameWithAFullStop",
     "frmClassBuilder",
     {{"ComBaseClass", "Invoice"}, {"txtCollectionClassName", "Invoice.S"}},
     "txtCollectionClassName",
     Impossible("Collection Class Name", ".")},
    {"CollectionNameWithABlank",
     "frmClassBuilder",
     {{"ComBaseClass", "Invoice"}, {"txtCollectionClassName", "a b"}},
     "txtCollectionClassName",
     Impossible("Collection Class Name", "blank")},
    {"ItemClassWithALetterOfTheCodePageAndABlank",
     "frmClassBuilder",
     {{"ComBaseClass", "\xE9 b"}, {"txtCollectionClassName", "Orders"}},
     "ComBaseClass",
     Impossible("Base Class", "blank")},
    {"EmptyCollectionName",
     "frmClassBuilder",
     {{"ComBaseClass", "Invoice"}, {"txtCollectionClassName", ""}},
     "txtCollectionClassName",
     "It is required to fill in the filed: \"Collection Class Name\""},
    // The Procedure Builder and its Argument Builder.
    {"ProcedureOf256", "frmProcedureBuilder", {{"txtName", k256}}, "txtName", Too("Name", "255")},
    {"ProcedureNamedByAReservedWord",
     "frmProcedureBuilder",
     {{"txtName", "Print"}},
     "txtName",
     Reserved("Name")},
    {"ProcedureWithAnUnderscoreFirst",
     "frmProcedureBuilder",
     {{"txtName", "_Total"}},
     "txtName",
     Impossible("Name", "_")},
    {"ProcedureWithAFullStop",
     "frmProcedureBuilder",
     {{"txtName", "Sum.Total"}},
     "txtName",
     Impossible("Name", ".")},
    {"ProcedureWithABlank",
     "frmProcedureBuilder",
     {{"txtName", "a b"}},
     "txtName",
     Impossible("Name", "blank")},
    {"ProcedureWithADigitFirst",
     "frmProcedureBuilder",
     {{"txtName", "1st"}},
     "txtName",
     "Number can not be the first symbol in the name, field: \"Name\""},
    {"ArgumentNamedByAReservedWord",
     "frmArgumentBuilder",
     {{"txtName", "ByVal"}},
     "txtName",
     Reserved("Name")},
    {"ArgumentOf256", "frmArgumentBuilder", {{"txtName", k256}}, "txtName", Too("Name", "255")},
    {"ArgumentWithAFullStop",
     "frmArgumentBuilder",
     {{"txtName", "a.b"}},
     "txtName",
     Impossible("Name", ".")},
    // The Property Builder: the property and its member variable.
    {"PropertyNamedByAReservedWord",
     "frmPropertyBuilder",
     {{"txtName", "Dim"}},
     "txtName",
     Reserved("Name")},
    {"PropertyOf256", "frmPropertyBuilder", {{"txtName", k256}}, "txtName", Too("Name", "255")},
    {"PropertyWithALetterOfTheCodePageAndABlank",
     "frmPropertyBuilder",
     {{"txtName", "\xE9 b"}},
     "txtName",
     Impossible("Name", "blank")},
    {"MemberVariableOf256",
     "frmPropertyBuilder",
     {{"txtName", "Visible"}, {"txtMemberVariable", k256}},
     "txtMemberVariable",
     Too("Member Variable", "255")},
    {"MemberVariableNamedByAReservedWord",
     "frmPropertyBuilder",
     {{"txtName", "Visible"}, {"txtMemberVariable", "Len"}},
     "txtMemberVariable",
     Reserved("Member Variable")},
    // The Enum Builder and its member dialog.
    {"EnumNamedByAReservedWord",
     "frmEnumBuilder",
     {{"txtName", "Enum"}},
     "txtName",
     Reserved("Name")},
    {"EnumOf256", "frmEnumBuilder", {{"txtName", k256}}, "txtName", Too("Name", "255")},
    {"EnumWithABlank",
     "frmEnumBuilder",
     {{"txtName", "a b"}},
     "txtName",
     Impossible("Name", "blank")},
    {"MemberNamedByAReservedWord",
     "frmParameterEnum",
     {{"txtPrefix", ""}, {"txtName", "Date"}},
     "txtName",
     Reserved("Name")},
    {"MemberOf256WithItsPrefix",
     "frmParameterEnum",
     {{"txtPrefix", "nn_"}, {"txtName", std::string(253, 'M')}},
     "txtName",
     Too("Name", "255")},
    {"MemberNameWithAFullStop",
     "frmParameterEnum",
     {{"txtPrefix", "nn_"}, {"txtName", "a.b"}},
     "txtName",
     Impossible("Name", ".")},
    {"PrefixWithAnUnderscoreFirst",
     "frmParameterEnum",
     {{"txtPrefix", "_"}, {"txtName", "N"}},
     "txtPrefix",
     Impossible("Prefix", "_")},
    {"MemberNameWithATab",
     "frmParameterEnum",
     {{"txtPrefix", "nn_"}, {"txtName", "a\tb"}},
     "txtName",
     Impossible("Name", "Chr(9)")},
    // Names typed in another script: each character the code page cannot hold stands as "?",
    // which the person never typed, and is named as such; a "?" typed is named as itself.
    {"ProcedureTypedInGreek",
     "frmProcedureBuilder",
     {},
     "txtName",
     Impossible("Name", kUnheld),
     {{"txtName", "lst\u0391\u03B2\u03B3\u03B4\u03B5"}}},
    {"ProcedureTypedWithAQuestionMark",
     "frmProcedureBuilder",
     {},
     "txtName",
     Impossible("Name", "?"),
     {{"txtName", "Why?"}}},
    {"ArgumentTypedInChinese",
     "frmArgumentBuilder",
     {},
     "txtName",
     Impossible("Name", kUnheld),
     {{"txtName", "\u540D\u524D"}}},
    {"PropertyTypedInGreek",
     "frmPropertyBuilder",
     {},
     "txtName",
     Impossible("Name", kUnheld),
     {{"txtName", "\u03A4\u03B9\u03BC\u03AE"}}},
    {"MemberVariableTypedInJapanese",
     "frmPropertyBuilder",
     {{"txtName", "Visible"}},
     "txtMemberVariable",
     Impossible("Member Variable", kUnheld),
     {{"txtMemberVariable", "m\u5024"}}},
    {"EnumTypedInGreek",
     "frmEnumBuilder",
     {},
     "txtName",
     Impossible("Name", kUnheld),
     {{"txtName", "\u03A7\u03C1\u03CE\u03BC\u03B1"}}},
    {"MemberTypedInGreekAfterItsPrefix",
     "frmParameterEnum",
     {{"txtPrefix", "nn_"}},
     "txtName",
     Impossible("Name", kUnheld),
     {{"txtName", "\u039A\u03CC\u03BA\u03BA\u03B9\u03BD\u03BF"}}},
    {"PrefixTypedInGreek",
     "frmParameterEnum",
     {{"txtName", "N"}},
     "txtPrefix",
     Impossible("Prefix", kUnheld),
     {{"txtPrefix", "\u03C0_"}}},
    {"CollectionTypedInGreek",
     "frmClassBuilder",
     {{"ComBaseClass", "Invoice"}},
     "txtCollectionClassName",
     Impossible("Collection Class Name", kUnheld),
     {{"txtCollectionClassName", "\u03A3\u03C5\u03BB\u03BB\u03BF\u03B3\u03AE"}}},
    {"ItemClassTypedInChineseProposesItsCollection",  // the proposal made of what is typed
     "frmClassBuilder",
     {},
     "txtCollectionClassName",
     Impossible("Collection Class Name", kUnheld),
     {{"ComBaseClass", "\u53D1\u7968"}}},
};

INSTANTIATE_TEST_SUITE_P(Builders, BadNamesTable, ::testing::ValuesIn(kBadNames),
                         [](const auto& info) { return std::string(info.param.what); });

// ---------------------------------------------------------------------------------------------

class BuilderNamesTest : public BuilderTest {};

// The longest names VB takes pass: a class of 40 characters and its item class, a procedure of
// 255 with an argument of 255.
TEST_F(BuilderNamesTest, TheLongestNamesPass) {
  AddComponent(vbide::vbext_ct_StdModule, "Module1", kModule);
  const std::string item(39, 'I');
  WhenShown<frmClassBuilder>("frmClassBuilder", [&](frmClassBuilder& f) {
    f.ComBaseClass.SetText(item);
    EXPECT_EQ(f.txtCollectionClassName.Text().size(), 40u);
    f.btmOK.UserClick();
  });
  connect->ShowClassBuilder();
  WhenShown<frmProcedureBuilder>("frmProcedureBuilder", [&](frmProcedureBuilder& f) {
    f.ComModule.SetText("Module1");
    f.txtName.SetText(k255);
    WhenShown<frmArgumentBuilder>("frmArgumentBuilder", [&](frmArgumentBuilder& d) {
      d.txtName.SetText(k255);
      d.btmOK.UserClick();
    });
    f.btmAdd.UserClick();
    f.btmOK.UserClick();
  });
  connect->ShowProcedureBuilder();
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Module1", item + "S", item}));
  EXPECT_NE(Text("Module1").find("Sub " + k255 + " ("), std::string::npos);
}

// Names VB takes though they are keywords of its statements: a collection class named as real
// modules are (Global, Else), a property Error as real classes have, a procedure Step with an
// argument Error, an enum member Step. Each is written, with no warning.
TEST_F(BuilderNamesTest, KeywordsVbTakesAsNamesPass) {
  AddComponent(vbide::vbext_ct_StdModule, "Module1", kModule);
  AddComponent(vbide::vbext_ct_ClassModule, "Invoice", "Option Explicit");
  for (const char* name : {"Global", "Else"}) {
    WhenShown<frmClassBuilder>("frmClassBuilder", [&](frmClassBuilder& f) {
      f.ComBaseClass.SetText("Invoice");
      f.txtCollectionClassName.SetText(name);
      f.btmOK.UserClick();
    });
    connect->ShowClassBuilder();
  }
  WhenShown<frmPropertyBuilder>("frmPropertyBuilder", [&](frmPropertyBuilder& f) {
    f.ComModule.SetText("Invoice");
    f.txtName.SetText("Error");
    f.txtMemberVariable.SetText("mError");
    f.btmOK.UserClick();
  });
  connect->ShowPropertyBuilder();
  WhenShown<frmProcedureBuilder>("frmProcedureBuilder", [&](frmProcedureBuilder& f) {
    f.ComModule.SetText("Module1");
    f.txtName.SetText("Step");
    WhenShown<frmArgumentBuilder>("frmArgumentBuilder", [&](frmArgumentBuilder& d) {
      d.txtName.SetText("Error");
      d.btmOK.UserClick();
    });
    f.btmAdd.UserClick();
    f.btmOK.UserClick();
  });
  connect->ShowProcedureBuilder();
  WhenShown<frmEnumBuilder>("frmEnumBuilder", [&](frmEnumBuilder& f) {
    f.ComModule.SetText("Module1");
    f.txtName.SetText("eMove");
    WhenShown<frmParameterEnum>("frmParameterEnum", [&](frmParameterEnum& d) {
      d.txtPrefix.SetText("");
      d.txtName.SetText("Step");
      d.btmOK.UserClick();
    });
    f.btmAdd.UserClick();
    f.btmOK.UserClick();
  });
  connect->ShowEnum();
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Module1", "Invoice", "Global", "Else"}));
  EXPECT_NE(Text("Invoice").find("Property Get Error()"), std::string::npos) << Text("Invoice");
  EXPECT_NE(Text("Module1").find("Sub Step (Optional ByRef Error )"), std::string::npos)
      << Text("Module1");
  EXPECT_NE(Text("Module1").find("\r\n   Step\r\n"), std::string::npos) << Text("Module1");
}

// A module picked in the list that is gone by OK would be added anew under its name; a name read
// from a file may be longer than a person may give one, and is refused as the module's.
TEST_F(BuilderNamesTest, AVanishedModuleIsNotAddedUnderANameTooLong) {
  TempDir dir;
  const std::string longName = "m" + std::string(44, 'L');
  WriteFileBytes(dir.path() / "m.bas", "Attribute VB_Name = \"" + longName + "\"\r\n" + kModule);
  project =
      OpenProjectFile(vbe, dir.path(), "Tools", "Type=Exe\r\nModule=" + longName + "; m.bas\r\n");
  vbe->SetActiveVBProject(project);
  AddComponent(vbide::vbext_ct_StdModule, "Module1", kModule);
  bool open = false, focused = false;
  WhenShown<frmProcedureBuilder>("frmProcedureBuilder", [&](frmProcedureBuilder& f) {
    f.ComModule.SetText(longName);
    ASSERT_EQ(f.ComModule.Text(), longName);
    project->VBComponents()->Remove(project->VBComponents()->Item(longName));
    f.btmOK.UserClick();
    open = f.IsLoaded() && f.Visible();
    focused = f.ComModule.HasFocus();
    if (open) f.btmCancel.UserClick();
  });
  connect->ShowProcedureBuilder();
  EXPECT_EQ(Warnings(), std::vector<std::string>{Too("Module", "40")});
  EXPECT_TRUE(open);
  EXPECT_TRUE(focused);
  EXPECT_EQ(Names(), std::vector<std::string>{"Module1"});
  EXPECT_EQ(Text("Module1"), kModule);
}

}  // namespace
}  // namespace zazav::test
