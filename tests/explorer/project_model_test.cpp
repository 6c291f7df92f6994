// The project model's keyed collections: lookups without letter case, insertion order, item
// creating what it lacks, the errors of each level.

#include "explorer/project_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vb/ansi.h"
#include "platform/vb/error.h"
#include "test_support.h"

namespace zazav {
namespace {

template <class C>
std::vector<std::string> Names(const C& collection) {
  std::vector<std::string> names;
  for (const auto& child : collection.NewEnum())
    names.push_back(child->Name());
  return names;
}

TEST(ProjectModel, ItemFindsWithoutLetterCaseAndCreatesWhatIsMissing) {
  cTypeComponentes forms;
  auto form1 = forms.item("Form1");
  EXPECT_EQ(form1->Name(), "Form1");
  EXPECT_EQ(forms.item("FORM1"), form1);
  EXPECT_EQ(forms.item(vb::Variant("form1")), form1);
  EXPECT_EQ(forms.Count(), 1);
  EXPECT_EQ(form1->Name(), "Form1");  // the case it was created with stays
  EXPECT_EQ(form1->Row(), 0);
  EXPECT_EQ(form1->CountLines(), 0);
  EXPECT_EQ(form1->Count(), 0);
}

TEST(ProjectModel, ChildrenKeepTheOrderTheyWereAppendedIn) {
  cComponentes module;
  module.item("B");
  module.item("A");
  module.item("b");
  EXPECT_EQ(Names(module), (std::vector<std::string>{"B", "A"}));
  // With many children, order and lookups still hold.
  for (int i = 0; i < 100; ++i)
    module.item("P" + std::to_string(i));
  EXPECT_EQ(module.Count(), 102);
  EXPECT_EQ(module.item("p57")->Name(), "P57");
  EXPECT_EQ(module.Count(), 102);
  EXPECT_EQ(module.NewEnum()[2]->Name(), "P0");
  module.Remove("p3");
  EXPECT_EQ(module.NewEnum()[5]->Name(), "P4");
  EXPECT_EQ(module.item("P99")->Name(), "P99");
  EXPECT_EQ(module.Count(), 101);
}

// A collection that shrinks and grows again around the size where lookups start going through
// its hash map still finds each child once, under its key, and nothing it removed.
TEST(ProjectModel, RemovingAndAddingAroundTheIndexedSize) {
  cComponentes module;
  std::vector<std::shared_ptr<cNameProcedures>> made;
  for (int i = 0; i < 10; ++i)
    made.push_back(module.item("N" + std::to_string(i)));
  for (const char* gone : {"n1", "N8", "n9", "N0"})
    module.Remove(gone);
  EXPECT_EQ(module.Count(), 6);
  for (const char* gone : {"N1", "N8", "N9", "N0"})
    EXPECT_EQ(module.Find(gone), nullptr) << gone;
  EXPECT_EQ(module.Find("n5"), made[5]);
  // Growing past the size again: the removed keys make new children, the kept ones are found.
  auto again = module.item("n8");
  EXPECT_NE(again, made[8]);
  for (int i = 20; i < 25; ++i)
    module.item("N" + std::to_string(i));
  EXPECT_EQ(module.Count(), 12);
  EXPECT_EQ(module.item("N8"), again);
  EXPECT_EQ(module.item("n2"), made[2]);
  EXPECT_EQ(module.Find("N1"), nullptr);
  EXPECT_EQ(module.Count(), 12);
  EXPECT_EQ(test::ErrorNumberOf([&] { module.Add(std::make_shared<cNameProcedures>(), "n7"); }),
            457);
  module.Remove("N7");
  EXPECT_EQ(module.Find("n7"), nullptr);
  EXPECT_EQ(Names(module), (std::vector<std::string>{"N2", "N3", "N4", "N5", "N6", "n8", "N20",
                                                     "N21", "N22", "N23", "N24"}));
}
// Numeric keys are their decimal text: an index is always a key, never a position.
TEST(ProjectModel, NumbersAreKeysNotPositions) {
  cProjectes project;
  auto five = project.item(vb::Variant(int32_t{5}));
  EXPECT_EQ(five->TypeComponent(), 5);
  EXPECT_EQ(project.item(vb::Variant("5")), five);
  EXPECT_EQ(project.item(5), five);
  EXPECT_EQ(project.item(vb::Variant(5.0)), five);
  EXPECT_EQ(project.Count(), 1);

  cNameProcedures name;
  auto event = name.item(vb::Variant(int32_t{99}));
  EXPECT_EQ(event->vbext(), 99);
  EXPECT_EQ(name.item(vb::Variant("99")), event);
  EXPECT_EQ(name.item(99), event);

  cProjecteses root;
  auto one = root.item(vb::Variant("Project1"));
  EXPECT_EQ(one->Name(), "Project1");
  auto byNumber = root.item(vb::Variant(int32_t{1}));
  EXPECT_NE(byNumber, one);  // a project whose display key is 1
  EXPECT_EQ(byNumber->Name(), "1");
  EXPECT_EQ(root.Count(), 2);
}

TEST(ProjectModel, ErrorsOfEachLevel) {
  struct Case {
    const char* what;
    std::function<void()> call;
    int32_t error;
  };
  cProjectes project;
  cNameProcedures name;
  cTypeComponentes forms;
  auto form1 = forms.item("Form1");
  const std::vector<Case> cases = {
      {"a type from text that is no number", [&] { project.item(vb::Variant("x")); }, 13},
      {"a kind from text that is no number", [&] { name.item(vb::Variant("Get")); }, 13},
      {"a kind outside 16 bits", [&] { name.item(vb::Variant(int32_t{40000})); }, 6},
      {"a kind outside 16 bits, as a number", [&] { name.item(70000); }, 6},
      {"a kind outside 16 bits, as text", [&] { name.item(vb::Variant("-40000")); }, 6},
      {"Remove of a missing key", [&] { forms.Remove("Form2"); }, 5},
      {"Add under a taken key", [&] { forms.Add(std::make_shared<cComponentes>(), "FORM1"); }, 457},
      {"a Null key", [&] { forms.item(vb::Variant::Null()); }, 94},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(test::ErrorNumberOf(c.call), c.error);
  }
  // Nothing was added by the failures.
  EXPECT_EQ(project.Count(), 0);
  EXPECT_EQ(name.Count(), 0);
  EXPECT_EQ(forms.Count(), 1);
  // A key that does not convert is still found when a child is there under it.
  auto x = project.Add(std::make_shared<cTypeComponentes>(), "X");
  EXPECT_EQ(project.item(vb::Variant("x")), x);
}

TEST(ProjectModel, RemoveAndClear) {
  cTypeComponentes forms;
  auto form1 = forms.item("Form1");
  forms.item("Form2");
  forms.Remove("form1");
  EXPECT_EQ(Names(forms), std::vector<std::string>{"Form2"});
  // A removed child lives on with whoever holds it, and a new one can take its key.
  form1->CountLines(7);
  EXPECT_EQ(form1->CountLines(), 7);
  EXPECT_NE(forms.item("Form1"), form1);
  auto kept = forms.item("Form2");
  forms.Clear();
  EXPECT_EQ(forms.Count(), 0);
  EXPECT_EQ(kept->Name(), "Form2");
  // Add uses the key, and item finds it without letter case; Add answers the child.
  auto added = std::make_shared<cComponentes>();
  EXPECT_EQ(forms.Add(added, "Added"), added);
  EXPECT_EQ(forms.item("ADDED"), added);
  EXPECT_EQ(added->Name(), "");  // Add sets no identity field
}

// Keys are upper-cased by the rules of the code page: é and É are one key in Windows-1252.
TEST(ProjectModel, KeysFoldByTheCodePage) {
  cTypeComponentes forms;
  auto e = forms.item(std::string("Caf\xE9"));
  EXPECT_EQ(forms.item(std::string("CAF\xC9")), e);
  EXPECT_EQ(forms.Count(), 1);
  // In Windows-1251 0xB8 and 0xA8 are the two cases of one letter; in Windows-1252 they are
  // two marks without case.
  cTypeComponentes western;
  western.item(std::string("\xB8"));
  western.item(std::string("\xA8"));
  EXPECT_EQ(western.Count(), 2);
  vb::SetCodePage("WINDOWS-1251");
  cTypeComponentes cyrillic;
  cyrillic.item(std::string("\xB8"));
  cyrillic.item(std::string("\xA8"));
  EXPECT_EQ(cyrillic.Count(), 1);
  vb::SetCodePage("WINDOWS-1252");
}

TEST(ProjectModel, ProjectsAreHeldByDisplayKeyAndFileName) {
  cProjecteses root;
  auto a = root.item("Project1[Project1.vbp]", "C:\\a\\Project1.vbp");
  auto b = root.item("Project1[Project1.vbp]", "C:\\b\\Project1.vbp");
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Name(), "Project1[Project1.vbp]");  // the caption stays the display key
  EXPECT_EQ(b->FullFileName(), "C:\\b\\Project1.vbp");
  EXPECT_EQ(root.item("PROJECT1[project1.VBP]", "c:\\A\\project1.vbp"), a);
  // Never saved, one name: one entry.
  EXPECT_EQ(root.item("Project2", ""), root.item("Project2", ""));
  EXPECT_EQ(root.Count(), 3);
  root.Remove(ProjectKey(*a));
  EXPECT_EQ(root.Count(), 2);
  EXPECT_EQ(root.NewEnum()[0], b);
}

}  // namespace
}  // namespace zazav
