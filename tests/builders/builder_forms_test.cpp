// The four builders and their two sub-dialogs on the IDE stand-in, driven through the add-in
// object's Show procedures with the scripted person.

#include <QCoreApplication>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../common/ide_project.h"
#include "builders/frm_argument_builder.h"
#include "builders/frm_class_builder.h"
#include "builders/frm_enum_builder.h"
#include "builders/frm_parameter_enum.h"
#include "builders/frm_procedure_builder.h"
#include "builders/frm_property_builder.h"
#include "builders_fixture.h"
#include "platform/registry/registry.h"
#include "runtime/app_settings.h"
#include "shown_whole.h"
#include "test_support.h"

namespace zazav::test {
namespace {

// Lines in a text (a last line without its break counts too).
int32_t LineCount(const std::string& text) {
  int32_t n = 0;
  // Counts CRLF pairs only; a lone CR or LF is not a break. Checking i + 1 < size keeps the loop
  // from running on an empty text. Example: "a\r\nb" has one pair here and gains one more below,
  // giving 2.
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') ++n;
  // The size check keeps compare inside the string. A text that does not end in CRLF has one more
  // line after its last pair, so "a\r\nb" counts 2 while "a\r\n" counts 1.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") != 0) ++n;
  return n;
}

// One run of a builder: what the preview showed when OK was pressed.
struct Shown {
  // Read before OK is pressed, while the form is still loaded, so the tests can compare it with
  // what OK wrote into the module.
  std::string preview;
};

// Adds the helpers that open a builder through the add-in object's Show procedure and script it.
// The person, the IDE, the project and the add-in object come from BuilderTest.
class BuilderFormsTest : public BuilderTest {
 protected:
  // Opens the builder through its Show procedure; `body` sets the fields and ends the display
  // (OK, Cancel or the close box).
  template <class F>
  void Open(void (Connect::*show)(), const char* formName, std::function<void(F&)> body) {
    // The handler is registered before the command runs because the command shows the form, and
    // the person runs the handler while it is shown. Registered afterwards, it would miss the
    // showing.
    WhenShown<F>(formName, std::move(body));
    (connect.get()->*show)();
  }
  // Opens and presses OK after `set`; answers what the preview showed then.
  template <class F>
  Shown OkWith(void (Connect::*show)(), const char* formName, forms::RichTextBox F::*preview,
               std::function<void(F&)> set = {}) {
    // Filled from inside the handler by reference, so it holds the preview once the command has
    // returned.
    Shown run;
    // After `set`, the preview is read and then OK is pressed. The preview therefore shows the
    // fields as `set` left them, not as OK might change or unload them.
    Open<F>(show, formName, [&](F& f) {
      if (set) set(f);
      run.preview = (f.*preview).Text();
      f.btmOK.UserClick();
      if (f.IsLoaded()) f.CloseBox();  // a refused OK must not block the test
    });
    return run;
  }
  // Adds one member through the member dialog.
  void AddMember(frmEnumBuilder& f, const std::string& name, const std::string& prefix = "nn_") {
    // The handler keeps copies of name and prefix and runs when the builder's Add button shows the
    // member dialog. It then types the prefix and name and confirms.
    WhenShown<frmParameterEnum>("frmParameterEnum", [=](frmParameterEnum& d) {
      d.txtPrefix.SetText(prefix);
      d.txtName.SetText(name);
      d.btmOK.UserClick();
    });
    // Add shows frmParameterEnum modally, and the handler registered just above fills it and
    // confirms it before this returns.
    f.btmAdd.UserClick();
  }
  // Adds one argument through the Argument Builder.
  void AddArgument(frmProcedureBuilder& f, const std::function<void(frmArgumentBuilder&)>& set) {
    // The handler keeps its own copy of `set`, runs it on the Argument Builder when Add shows it,
    // and then confirms with OK.
    WhenShown<frmArgumentBuilder>("frmArgumentBuilder", [=](frmArgumentBuilder& d) {
      set(d);
      d.btmOK.UserClick();
    });
    f.btmAdd.UserClick();
  }
};

// ---------------------------------------------------------------------------------------------
// What OK writes: the preview's text, at the builder's place, with the caret on the declaration;
// deleting the inserted lines gives the module back byte for byte.

struct WriteCase {
  // Picks the builder: "procedure" and "property" name theirs, and any other value falls to the
  // enum builder in OkOn.
  const char* builder;
  // Whether the builder's header check box is ticked, so that the comment header is written above
  // the declaration.
  bool header;
  int32_t mode;    // 1 after the last line, 2 after the declarations
  int32_t offset;  // caret line below the first inserted line
};

// Runs each WriteCase on one of three builders, checking what OK writes against what the preview
// showed.
class WriteTable : public BuilderFormsTest, public ::testing::WithParamInterface<WriteCase> {
 protected:
  Shown OkOn(const WriteCase& c) {
    const std::string builder = c.builder;
    // The header flag becomes the check box value: 1 for ticked, 0 for clear.
    const int16_t header = c.header ? 1 : 0;
    // The builder name picks the form: "procedure" and "property" open their builders, and every
    // other name reaches the enum builder below.
    if (builder == "procedure")
      return OkWith<frmProcedureBuilder>(&Connect::ShowProcedureBuilder, "frmProcedureBuilder",
                                         &frmProcedureBuilder::RicViewProcedureBuilder,
                                         [&](frmProcedureBuilder& f) {
                                           f.chkHeader.SetValue(header);
                                           f.txtDescription.SetText("Adds up");
                                         });
    if (builder == "property")
      return OkWith<frmPropertyBuilder>(&Connect::ShowPropertyBuilder, "frmPropertyBuilder",
                                        &frmPropertyBuilder::RicViewPropertyBuilder,
                                        [&](frmPropertyBuilder& f) {
                                          f.chkHeader.SetValue(header);
                                          f.txtName.SetText("Visible");
                                        });
    return OkWith<frmEnumBuilder>(&Connect::ShowEnum, "frmEnumBuilder",
                                  &frmEnumBuilder::RicViewEnumBuilder, [&](frmEnumBuilder& f) {
                                    f.chkHeader.SetValue(header);
                                    f.txtName.SetText("eColor");
                                    // A member is needed; with none, OK is refused (see the
                                    // refusals test), and nothing would be written.
                                    AddMember(f, "Red");
                                  });
  }
};

TEST_P(WriteTable, IntoAnExistingModule) {
  // One WriteCase gives the builder, the header flag, where the insertion must land and where the
  // caret must stand afterwards.
  const auto& c = GetParam();
  auto module = AddComponent(vbide::vbext_ct_StdModule, "Module1", kModule);
  vbe->SetSelectedVBComponent(module);
  const auto code = module->CodeModule();
  // The expected first inserted line. Mode 1 puts it after the last line and mode 2 after the
  // declarations. Example: in a module of 20 lines with 4 declaration lines, mode 1 gives 21 and
  // mode 2 gives 5.
  const int32_t at = c.mode == 1 ? code->CountOfLines() + 1 : code->CountOfDeclarationLines() + 1;

  const Shown run = OkOn(c);
  ASSERT_FALSE(run.preview.empty());
  // The number of lines written must equal the preview's line count, so it sets both the range
  // read back and the range deleted.
  const int32_t count = LineCount(run.preview);
  // The preview is exactly what was written, and nothing else was.
  EXPECT_EQ(code->Lines(at, count) + "\r\n", run.preview);
  // The module grows by exactly the preview's lines, so no line was added elsewhere.
  EXPECT_EQ(code->CountOfLines(), LineCount(std::string(kModule)) + count);
  EXPECT_EQ(CaretLine(), at + c.offset);
  EXPECT_EQ(vbe->ActiveCodePane(), code->CodePane());
  // Removing the inserted block must restore the module byte for byte, which proves the lines
  // around it were left as they were.
  code->DeleteLines(at, count);
  EXPECT_EQ(Text("Module1"), kModule);
  // Reports false once the builder has closed, so no tool form counts as open after a write.
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
}

TEST_P(WriteTable, IntoANewModule) {
  const auto& c = GetParam();
  const Shown run = OkOn(c);  // no component selected: a new module under the IDE's name
  // With no selected component, OK creates exactly one standard module under the IDE's next name.
  ASSERT_EQ(Names(), (std::vector<std::string>{"Module1"}));
  // The new module holds only the block; its text lacks the preview's final break, hence the
  // appended CRLF.
  EXPECT_EQ(Text("Module1") + "\r\n", run.preview);
  EXPECT_EQ(CaretLine(), 1 + c.offset);
  const auto code = project->VBComponents()->Item("Module1")->CodeModule();
  // Deleting every line must leave the empty text a freshly added module has.
  code->DeleteLines(1, code->CountOfLines());
  EXPECT_EQ(Text("Module1"), "");  // what VBComponents.Add made
}

// Only the procedure builder writes after the last line (mode 1); properties and enums go after
// the declarations (mode 2). With a header, the caret lands 6, 8 and 6 lines below the start;
// without one it lands on the first line.
INSTANTIATE_TEST_SUITE_P(
    Builders, WriteTable,
    ::testing::Values(WriteCase{"procedure", true, 1, 6}, WriteCase{"procedure", false, 1, 0},
                      WriteCase{"property", true, 2, 8}, WriteCase{"property", false, 2, 0},
                      WriteCase{"enum", true, 2, 6}, WriteCase{"enum", false, 2, 0}));

// ---------------------------------------------------------------------------------------------
// The collection class: a new class module and, after it, the item class.

TEST_F(BuilderFormsTest, CollectionClassAndItsItemClassAreCreatedInOrder) {
  // One entry per added component, recording whether a tool form was still open when the event
  // fired.
  std::vector<std::string> added;
  auto sink = vbe->Events()->VBComponentsEvents();
  // The component-added event runs inside OK, while the builder is still open.
  sink->ItemAdded = [&](const std::shared_ptr<vbide::VBComponent>&) {
    // WindowsFormQuarnNerlix is true while a builder is shown, so "inside OK" means the add
    // happened before the dialog closed.
    added.push_back(connect->WindowsFormQuarnNerlix() ? "inside OK" : "after OK");
  };
  const Shown run =
      OkWith<frmClassBuilder>(&Connect::ShowClassBuilder, "frmClassBuilder",
                              &frmClassBuilder::RicViewClassBuilder, [](frmClassBuilder& f) {
                                // The project has no class modules, so the item class list starts
                                // empty and the name is typed.
                                EXPECT_EQ(f.ComBaseClass.ListCount(), 0);
                                f.ComBaseClass.SetText("Invoice");
                                f.txtDescription.SetText("");
                                f.chkHeader.SetValue(0);
                              });
  // Both components are added during OK, before the builder closes.
  EXPECT_EQ(added, (std::vector<std::string>{"inside OK", "inside OK"}));
  // Names lists the components in the order they were added: the collection class InvoiceS first,
  // then its item class Invoice.
  EXPECT_EQ(Names(), (std::vector<std::string>{"InvoiceS", "Invoice"}));
  EXPECT_EQ(project->VBComponents()->Item("InvoiceS")->Type(), vbide::vbext_ct_ClassModule);
  EXPECT_EQ(project->VBComponents()->Item("Invoice")->Type(), vbide::vbext_ct_ClassModule);
  // The text has no final line break, and the preview shows none.
  EXPECT_EQ(Text("InvoiceS"), run.preview);
  // "Option Explicit" is 15 characters, and with its CRLF it fills the first 17, so this checks
  // that the first line is exactly that statement.
  EXPECT_EQ(Text("InvoiceS").substr(0, 17), "Option Explicit\r\n");
  EXPECT_EQ(Text("Invoice"), "Option Explicit");
  // The item class, the last one made, ends up in the active code pane.
  EXPECT_EQ(vbe->ActiveCodePane(),
            project->VBComponents()->Item("Invoice")->CodeModule()->CodePane());
}

TEST_F(BuilderFormsTest, CollectionClassUnderTheRequireDeclarationSwitchHasOneOptionExplicit) {
  // With the IDE adding Option Explicit to new modules, the builder's own text must not add a
  // second one.
  RequireDeclaration(true);
  const Shown run =
      OkWith<frmClassBuilder>(&Connect::ShowClassBuilder, "frmClassBuilder",
                              &frmClassBuilder::RicViewClassBuilder, [](frmClassBuilder& f) {
                                f.ComBaseClass.SetText("Invoice");
                                f.chkHeader.SetValue(0);
                                f.txtDescription.SetText("");
                              });
  // The module holds what the preview showed: one Option Explicit, the IDE's.
  EXPECT_EQ(Text("InvoiceS"), run.preview);
  EXPECT_EQ(Text("Invoice"), "Option Explicit");
  auto code = project->VBComponents()->Item("InvoiceS")->CodeModule();
  code->DeleteLines(2, LineCount(run.preview) - 1);
  EXPECT_EQ(Text("InvoiceS"), "Option Explicit");
}

TEST_F(BuilderFormsTest, CollectionClassRefusalsAndExistingItemClasses) {
  // A form whose name the collection class will try to take in different letters.
  AddComponent(vbide::vbext_ct_VBForm, "Orders");
  // An existing module named like the item class, whose text "' kept" must survive the build.
  auto item = AddComponent(vbide::vbext_ct_StdModule, "Invoice", "' kept");
  // A name a form already uses: message 8, nothing created, the dialog stays open.
  bool stayedOpen = false;
  Open<frmClassBuilder>(&Connect::ShowClassBuilder, "frmClassBuilder", [&](frmClassBuilder& f) {
    f.ComBaseClass.SetText("Invoice");
    // "orders" matches the form Orders only when case is ignored, and it is still refused.
    f.txtCollectionClassName.SetText("orders");
    f.btmOK.UserClick();
    // Read right after the refused OK, before the second name is tried.
    stayedOpen = f.IsLoaded() && f.Visible();
    f.txtCollectionClassName.SetText("Invoices");
    // "Invoices" is free, so this OK writes and closes the builder.
    f.btmOK.UserClick();
  });
  EXPECT_TRUE(stayedOpen);
  ASSERT_FALSE(Warnings().empty());
  // The first warning names the refused text as typed, in lower case.
  EXPECT_EQ(Warnings().front(), "The \"orders\" component already exits in this project.");
  // The existing item class (a module here) is left alone.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Orders", "Invoice", "Invoices"}));
  EXPECT_EQ(Text("Invoice"), "' kept");
  // The caret on the first inserted line of the collection class.
  EXPECT_EQ(vbe->ActiveCodePane(),
            project->VBComponents()->Item("Invoices")->CodeModule()->CodePane());
  EXPECT_EQ(CaretLine(), 1);
  (void)item;

  // An item class equal to the collection class finds the module just made.
  OkWith<frmClassBuilder>(&Connect::ShowClassBuilder, "frmClassBuilder",
                          &frmClassBuilder::RicViewClassBuilder, [](frmClassBuilder& f) {
                            // An item class named like the collection class makes only one
                            // component, because the item class is looked up after the collection
                            // class exists.
                            f.ComBaseClass.SetText("Node");
                            f.txtCollectionClassName.SetText("Node");
                          });
  EXPECT_EQ(Names(), (std::vector<std::string>{"Orders", "Invoice", "Invoices", "Node"}));
}

// Classes named outside ASCII by the builder are saved under their names and open again.
TEST_F(BuilderFormsTest, CollectionClassesNamedOutsideAsciiAreSavedAndOpenAgain) {
  const std::string item = "Gr\xF6\xDF\x65", list = "Gr\xF6\xDF\x65nListe";  // Größe, GrößenListe
  // Both names hold bytes outside ASCII, set through the builder's fields like typed names.
  OkWith<frmClassBuilder>(&Connect::ShowClassBuilder, "frmClassBuilder",
                          &frmClassBuilder::RicViewClassBuilder, [&](frmClassBuilder& f) {
                            f.ComBaseClass.SetText(item);
                            f.txtCollectionClassName.SetText(list);
                          });
  // The collection class comes first, then its item class, as in the ASCII case.
  ASSERT_EQ(Names(), (std::vector<std::string>{list, item}));
  TempDir dir;
  project->SaveAs(dir.path() / "P.vbp");
  // The saved class file is found under the file name given here, and its bytes are exactly what
  // the component serializes to.
  EXPECT_EQ(ReadFileBytes(dir.path() / "Gr\xC3\xB6\xC3\x9F\x65nListe.cls"),
            project->VBComponents()->Item(list)->Serialize());
  // A fresh IDE opens the saved project, so nothing carries over from the first one.
  auto again = vbide::VBE::Create()->OpenProject(dir.path() / "P.vbp");
  // Every file the project names loads, with no errors.
  EXPECT_EQ(again->LoadErrors(), std::vector<std::string>{});
  EXPECT_EQ(again->VBComponents()->Count(), 2);
  // Each class reads back to the same serialized text it was saved with.
  for (const std::string& name : {list, item})
    EXPECT_EQ(again->VBComponents()->Item(name)->Serialize(),
              project->VBComponents()->Item(name)->Serialize())
        << name;
}

// ---------------------------------------------------------------------------------------------
// The target module.

TEST_F(BuilderFormsTest, NewModuleTwiceThenTheIdesName) {
  // Two runs of the enum builder, each asking for a new module.
  for (int i = 0; i < 2; ++i) {
    OkWith<frmEnumBuilder>(&Connect::ShowEnum, "frmEnumBuilder",
                           &frmEnumBuilder::RicViewEnumBuilder, [this](frmEnumBuilder& f) {
                             // "New Module" is the last entry of the module list.
                             EXPECT_EQ(f.ComModule.List(f.ComModule.ListCount() - 1), "New Module");
                             f.ComModule.SetText("New Module");
                             AddMember(f, "Red");
                           });
  }
  // The first run takes the name NewModule. With that taken, the second gets the IDE's next name,
  // Module1.
  EXPECT_EQ(Names(), (std::vector<std::string>{"NewModule", "Module1"}));
  EXPECT_NE(Text("NewModule").find("Enum Name"), std::string::npos);
  EXPECT_NE(Text("Module1").find("Enum Name"), std::string::npos);
}

// A project whose lines name modules and classes whose files are missing: the builders' new
// module takes none of their names, the collection class builder refuses a class name a line
// gives, naming that line and its missing file, and adds no item class that a line lists
// already; saved and opened again, the project file names each component once.
TEST_F(BuilderFormsTest, NewModulesAndClassesTakeNoNameALineOfTheProjectGives) {
  TempDir dir;
  // Four lines naming files that do not exist: two modules, including module1 in lower case, and
  // two classes.
  WriteFileBytes(dir.path() / "P.vbp",
                 "Type=Exe\r\nModule=NewModule; Gone.bas\r\nModule=module1; Gone1.bas\r\n"
                 "Class=Invoices; Invoices.cls\r\nClass=Invoice; Invoice.cls\r\nName=\"P\"\r\n");
  project = vbe->OpenProject(dir.path() / "P.vbp");
  const std::vector<std::string> missing = project->LoadErrors();
  // One load error per line whose file is missing.
  ASSERT_EQ(missing.size(), 4u);
  OkWith<frmEnumBuilder>(&Connect::ShowEnum, "frmEnumBuilder", &frmEnumBuilder::RicViewEnumBuilder,
                         [this](frmEnumBuilder& f) {
                           f.ComModule.SetText("New Module");
                           AddMember(f, "Red");
                         });
  // NewModule and module1 are taken by lines (module1 even in other letters), so the new module
  // gets Module2.
  EXPECT_EQ(Names(), std::vector<std::string>{"Module2"});
  EXPECT_NE(Text("Module2").find("Enum Name"), std::string::npos);

  // Runs the collection builder with Invoice as the item class and `name` as the collection class.
  auto collection = [this](const char* name) {
    OkWith<frmClassBuilder>(&Connect::ShowClassBuilder, "frmClassBuilder",
                            &frmClassBuilder::RicViewClassBuilder, [name](frmClassBuilder& f) {
                              f.ComBaseClass.SetText("Invoice");
                              f.txtCollectionClassName.SetText(name);
                            });
  };
  // INVOICES matches the line Class=Invoices only when case is ignored, and it is refused with
  // that line and the missing file's full path.
  collection("INVOICES");
  EXPECT_EQ(Warnings(), std::vector<std::string>{
                            "Name conflicts with a line of the project whose file is missing: "
                            "Class=Invoices; Invoices.cls (File not found: '" +
                            (dir.path() / "Invoices.cls").string() + "')"});
  // The refusal added nothing.
  EXPECT_EQ(Names(), std::vector<std::string>{"Module2"});
  // InvoiceList is free. No Invoice class is added because a line already lists one, so only the
  // collection class appears.
  collection("InvoiceList");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Module2", "InvoiceList"}));

  // Saved over the original file; the lines whose files were missing must come through unchanged.
  project->Save();
  auto again = vbide::VBE::Create()->OpenProject(dir.path() / "P.vbp");
  // The same four load errors after reopening show every original line was kept.
  EXPECT_EQ(again->LoadErrors(), missing);
  EXPECT_EQ(again->VBComponents()->Count(), 2);
  // The two new components follow the old lines in the project file, each named once.
  EXPECT_NE(ReadFileBytes(dir.path() / "P.vbp")
                .find("\r\nModule=Module2; Module2.bas\r\nClass=InvoiceList; InvoiceList.cls\r\n"),
            std::string::npos);
}

TEST_F(BuilderFormsTest, ModuleNamesDifferingInCaseAndNoActiveProject) {
  auto module = AddComponent(vbide::vbext_ct_StdModule, "Helpers", "Option Explicit");
  // The list shows the IDE's selection; a name in other letters still finds the component.
  OkWith<frmPropertyBuilder>(&Connect::ShowPropertyBuilder, "frmPropertyBuilder",
                             &frmPropertyBuilder::RicViewPropertyBuilder,
                             [](frmPropertyBuilder& f) {
                               // No entry of the module list is selected at first.
                               EXPECT_EQ(f.ComModule.ListIndex(), -1);
                               // The name typed in capitals still finds the module Helpers.
                               f.ComModule.SetText("HELPERS");
                             });
  // No module is added; the property went into Helpers.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Helpers"}));
  // The default property declares its member variable as a Boolean with the b prefix.
  EXPECT_NE(Text("Helpers").find("Private bName As Boolean"), std::string::npos);

  // Without an active project the list is empty and OK writes nothing but closes.
  vbe->SetActiveVBProject(nullptr);
  // Set by the handler: true when the refused-free OK unloaded the form.
  bool closed = false;
  Open<frmProcedureBuilder>(&Connect::ShowProcedureBuilder, "frmProcedureBuilder",
                            [&](frmProcedureBuilder& f) {
                              // Without an active project there are no modules to list.
                              EXPECT_EQ(f.ComModule.ListCount(), 0);
                              f.btmOK.UserClick();
                              closed = !f.IsLoaded();
                            });
  EXPECT_TRUE(closed);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Helpers"}));
  (void)module;
}

// ---------------------------------------------------------------------------------------------
// The dispatcher: one builder at a time; the close box writes nothing.

TEST_F(BuilderFormsTest, ASecondCommandDoesNothingAndTheCloseBoxWritesNothing) {
  AddComponent(vbide::vbext_ct_StdModule, "Module1", kModule);
  int shown = 0;
  Open<frmEnumBuilder>(&Connect::ShowEnum, "frmEnumBuilder", [&](frmEnumBuilder& f) {
    ++shown;
    // True while the enum builder is open, which is what keeps the other commands from opening a
    // second builder.
    EXPECT_TRUE(connect->WindowsFormQuarnNerlix());
    connect->ShowProcedureBuilder();  // greyed: nothing opens
    // Even the same command does nothing while its builder is open: `shown` stays at 1.
    connect->ShowEnum();
    EXPECT_EQ(connect->FormReference("frmProcedureBuilder"), nullptr);
    f.ComModule.SetText("Module1");
    // A member is added so the builder has something it could write, yet the close box still
    // writes nothing.
    AddMember(f, "Red");
    f.CloseBox();
  });
  EXPECT_EQ(shown, 1);
  // The module is unchanged, byte for byte.
  EXPECT_EQ(Text("Module1"), kModule);
  // The open flag is cleared once the close box has closed the builder.
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  // After it closed, the command opens the builder again.
  Open<frmEnumBuilder>(&Connect::ShowEnum, "frmEnumBuilder", [&](frmEnumBuilder& f) {
    ++shown;
    // Cancel also closes without writing, as the text check after it shows.
    f.btmCancel.UserClick();
  });
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(Text("Module1"), kModule);
}

// ---------------------------------------------------------------------------------------------
// The sub-dialogs: Add then Cancel or the close box adds nothing; OK adds one entry, selected.

TEST_F(BuilderFormsTest, SubDialogsAddOnlyOnOk) {
  Open<frmProcedureBuilder>(
      &Connect::ShowProcedureBuilder, "frmProcedureBuilder", [this](frmProcedureBuilder& f) {
        // The first Add is dismissed by btmCansel and the second by the close box; neither may add
        // an argument.
        WhenShown<frmArgumentBuilder>("frmArgumentBuilder",
                                      [](frmArgumentBuilder& d) { d.btmCansel.UserClick(); });
        f.btmAdd.UserClick();
        WhenShown<frmArgumentBuilder>("frmArgumentBuilder",
                                      [](frmArgumentBuilder& d) { d.CloseBox(); });
        f.btmAdd.UserClick();
        // Both dismissals left the argument list empty.
        EXPECT_EQ(f.ListProcedureArguments.ListCount(), 0);
        // A required Long argument: the Optional box is cleared and the type is set.
        AddArgument(f, [](frmArgumentBuilder& d) {
          d.txtName.SetText("A");
          d.chkOptional.SetValue(0);
          d.ComType.SetText("Long");
        });
        // Only the name is set, so B keeps the dialog's defaults, which the preview shows as
        // Optional ByRef with no type.
        AddArgument(f, [](frmArgumentBuilder& d) { d.txtName.SetText("B"); });
        EXPECT_EQ(f.ListProcedureArguments.ListCount(), 2);
        // The newest argument, at index 1, is the selected one.
        EXPECT_EQ(f.ListProcedureArguments.ListIndex(), 1);
        // The sub-dialog is unloaded again after each OK.
        EXPECT_FALSE(f.ArgumentBuilder().IsLoaded());
        // The preview lists both arguments in the order added, with the dialog's spacing.
        EXPECT_NE(
            f.RicViewProcedureBuilder.Text().find("Sub Name (ByRef A  As Long, Optional ByRef B )"),
            std::string::npos);
        f.btmCancel.UserClick();
      });
  Open<frmEnumBuilder>(&Connect::ShowEnum, "frmEnumBuilder", [this](frmEnumBuilder& f) {
    AddMember(f, "Red");
    // One member was added by OK. Cancel and the close box then each add nothing, leaving one
    // entry, selected.
    WhenShown<frmParameterEnum>("frmParameterEnum",
                                [](frmParameterEnum& d) { d.btmCancel.UserClick(); });
    f.btmAdd.UserClick();
    WhenShown<frmParameterEnum>("frmParameterEnum", [](frmParameterEnum& d) { d.CloseBox(); });
    f.btmAdd.UserClick();
    EXPECT_EQ(f.ListParameters.ListCount(), 1);
    EXPECT_EQ(f.ListParameters.ListIndex(), 0);
    EXPECT_FALSE(f.MemberDialog().IsLoaded());
    f.btmCancel.UserClick();
  });
}

TEST_F(BuilderFormsTest, ArgumentBuilderFillsItsTypesOnActivateAndReadsItsDefaults) {
  // A null value leaves that registry value unset, so the defaults apply.
  struct Case {
    const char* byRef;
    const char* byVal;
    const char* text;
  } cases[] = {
      {nullptr, nullptr, "Optional ByRef N "},  // registry defaults
      {"1", "1", "Optional ByVal N "},
      {"0", "0", "Optional N "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Clears every stored setting so one case's values cannot reach the next.
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
    if (c.byRef) Store("OptByRef", vb::Variant(c.byRef));
    if (c.byVal) Store("OptByVal", vb::Variant(c.byVal));
    std::string result;
    Open<frmProcedureBuilder>(
        &Connect::ShowProcedureBuilder, "frmProcedureBuilder", [&](frmProcedureBuilder& f) {
          WhenShown<frmArgumentBuilder>("frmArgumentBuilder", [&](frmArgumentBuilder& d) {
            // Filled at activation from the builder's type list, the first entry selected.
            EXPECT_EQ(d.ComType.ListCount(), 6);
            EXPECT_EQ(d.ComType.Text(), "(None)");
            // The result label shows the argument as it would be written, from the stored ByRef
            // and ByVal choices.
            result = d.lblResult.Caption();
            d.btmCansel.UserClick();
          });
          f.btmAdd.UserClick();
          f.btmCancel.UserClick();
        });
    EXPECT_EQ(result, c.text);
  }
}

// ---------------------------------------------------------------------------------------------
// Loading: the stored defaults, and the chains that values set from code start.

TEST_F(BuilderFormsTest, StoredDefaultsAreSelectedIgnoringCase) {
  // Stored in other letters; the list picks the matching entry ignoring case.
  Store("ComAccessibilityProcedure", vb::Variant("private"));
  Store("ComStaticProcedure", vb::Variant("Static"));
  Store("ComTypeProcedure", vb::Variant("function"));
  // Decimal is not in the list, so no entry is selected but the list stays enabled.
  Store("ComReturnValueTypeProcedure", vb::Variant("Decimal"));  // no such type
  Store("txtDescriptionProcedure", vb::Variant("Stored"));
  Store("chkHeaderProcedure", vb::Variant(int32_t{0}));
  Open<frmProcedureBuilder>(&Connect::ShowProcedureBuilder, "frmProcedureBuilder",
                            [](frmProcedureBuilder& f) {
                              EXPECT_EQ(f.ComAccessibility.Text(), "Private");
                              EXPECT_EQ(f.ComStatic.Text(), "Static");
                              EXPECT_EQ(f.ComType.Text(), "Function");
                              EXPECT_EQ(f.ComReturnValueType.ListIndex(), -1);
                              EXPECT_TRUE(f.ComReturnValueType.Enabled());
                              EXPECT_EQ(f.txtDescription.Text(), "Stored");
                              EXPECT_EQ(f.chkHeader.Value(), 0);
                              EXPECT_EQ(f.RicViewProcedureBuilder.Text(),
                                        "'==========================\r\n"
                                        "' Description: Stored\r\n"
                                        "'--------------------------\r\n"
                                        "Private Static Function Name () As \r\n"
                                        "   'TODO: Add 'Name' body here.\r\n"
                                        "End Function\r\n");
                              // OK is refused for a Function without a return type, and the
                              // builder stays loaded.
                              f.btmOK.UserClick();  // no return type: refused
                              EXPECT_TRUE(f.IsLoaded());
                              f.btmCancel.UserClick();
                            });
  // The only warning of this part, with its wording exactly as the builder shows it.
  EXPECT_EQ(
      Warnings(),
      (std::vector<std::string>{"It is required to fill in the filed: \"Return Value Type\""}));

  Store("ComAccessibilityEnum", vb::Variant("public"));
  Store("txtDescriptionEnum", vb::Variant("Colours"));
  Store("chkHeaderEnum", vb::Variant(int32_t{2}));  // greyed counts as clear
  Open<frmEnumBuilder>(&Connect::ShowEnum, "frmEnumBuilder", [](frmEnumBuilder& f) {
    // "public" is stored in lower case and shows as the list's entry Public.
    EXPECT_EQ(f.ComAccessibility.Text(), "Public");
    EXPECT_EQ(f.RicViewEnumBuilder.Text(),
              "'==========================\r\n' Description: Colours\r\n"
              "'--------------------------\r\nPublic Enum Name\r\nEnd Enum\r\n");
    f.btmCancel.UserClick();
  });

  // "LONG" selects the list's Long, and the member variable takes its l prefix in the preview.
  Store("ComValueTipeProperty", vb::Variant("LONG"));
  Store("ComAccessibilityProperty", vb::Variant("Friend"));
  Store("chkGet", vb::Variant(int32_t{0}));
  Store("chkLetSet", vb::Variant(int32_t{0}));
  Store("chkHeaderProperty", vb::Variant(int32_t{0}));
  Open<frmPropertyBuilder>(&Connect::ShowPropertyBuilder, "frmPropertyBuilder",
                           [](frmPropertyBuilder& f) {
                             EXPECT_EQ(f.ComValueType.Text(), "Long");
                             EXPECT_EQ(f.ComAccessibility.Text(), "Friend");
                             EXPECT_EQ(f.RicViewPropertyBuilder.Text(),
                                       "Private lName As Long\r\n\r\n"
                                       "Friend Property Let Name(ByVal l As Long)\r\n"
                                       "    lName = l\r\nEnd Property\r\n\r\n");
                             f.btmCancel.UserClick();
                           });

  Store("txtCollectionClassName", vb::Variant("Things"));
  Store("txtDescriptionClass", vb::Variant("Stored"));
  Store("chkHeaderClass", vb::Variant(int32_t{0}));
  Open<frmClassBuilder>(&Connect::ShowClassBuilder, "frmClassBuilder", [](frmClassBuilder& f) {
    // No class module: the stored name and description stay.
    EXPECT_EQ(f.ComBaseClass.Text(), "");
    // With no class module to pick, the stored collection name and description are not replaced by
    // derived ones.
    EXPECT_EQ(f.txtCollectionClassName.Text(), "Things");
    EXPECT_EQ(f.txtDescription.Text(), "Stored");
    EXPECT_EQ(f.RicViewClassBuilder.Text().substr(0, 52),
              "'==========================\r\n' Description: Stored\r\n");
    f.btmCancel.UserClick();
  });
}

TEST_F(BuilderFormsTest, LoadChainsFollowTheTypeAndTheItemClass) {
  // One standard module and two class modules; only the classes go into the item class list.
  AddComponent(vbide::vbext_ct_StdModule, "Module1");
  AddComponent(vbide::vbext_ct_ClassModule, "Alpha");
  AddComponent(vbide::vbext_ct_ClassModule, "Beta");
  // The stored suffix is appended to the item class name: Alpha gives AlphaCol.
  Store("txtPrefixCollectionClassName", vb::Variant("Col"));
  Open<frmClassBuilder>(&Connect::ShowClassBuilder, "frmClassBuilder", [](frmClassBuilder& f) {
    EXPECT_EQ(f.ComBaseClass.ListCount(), 2);
    // The first class module is picked at load, and the collection name and description follow
    // from it.
    EXPECT_EQ(f.ComBaseClass.Text(), "Alpha");
    EXPECT_EQ(f.txtCollectionClassName.Text(), "AlphaCol");
    EXPECT_EQ(f.txtDescription.Text(), "Collection Class for Alpha");
    // The member variable is m_ followed by the suffix and the collection name: m_Col plus
    // AlphaCol.
    EXPECT_NE(f.RicViewClassBuilder.Text().find("Private m_ColAlphaCol As Collection"),
              std::string::npos);
    // A hand-typed name gives way to the next item class.
    f.txtCollectionClassName.SetText("Mine");
    // Picking Beta replaces the hand-typed "Mine" with BetaCol.
    f.ComBaseClass.UserSelect(1);
    EXPECT_EQ(f.txtCollectionClassName.Text(), "BetaCol");
    f.btmCancel.UserClick();
  });

  Open<frmPropertyBuilder>(
      &Connect::ShowPropertyBuilder, "frmPropertyBuilder", [](frmPropertyBuilder& f) {
        // Set by the type's Click during loading, before the dialog shows.
        EXPECT_EQ(f.ComValueType.Text(), "Boolean");
        // The member variable is the type's prefix plus the property name: b plus Name.
        EXPECT_EQ(f.txtMemberVariable.Text(), "bName");
        f.txtMemberVariable.SetText("mine");
        f.txtName.SetText("Shown");
        // Changing the name rebuilds the member variable, overwriting the hand-typed "mine".
        EXPECT_EQ(f.txtMemberVariable.Text(), "bShown");
        f.ComValueType.SetText("Variant");  // a type without a prefix
        // Variant has no prefix, so m is used: mShown.
        EXPECT_EQ(f.txtMemberVariable.Text(), "mShown");
        // For a Variant the preview writes a Property Set.
        EXPECT_NE(
            f.RicViewPropertyBuilder.Text().find("Property Set Shown(ByVal NewValue As Variant)"),
            std::string::npos);
        f.btmCancel.UserClick();
      });
}

// ---------------------------------------------------------------------------------------------
// Refusals at OK: the warning, the focus, the selected item; nothing written.

TEST_F(BuilderFormsTest, RefusalsFocusTheFieldAndWriteNothing) {
  AddComponent(vbide::vbext_ct_StdModule, "Module1", kModule);
  Open<frmEnumBuilder>(&Connect::ShowEnum, "frmEnumBuilder", [this](frmEnumBuilder& f) {
    f.ComModule.SetText("Module1");
    // Refused with no members: the warning shows and focus goes to the member list.
    f.btmOK.UserClick();  // no members
    EXPECT_TRUE(f.ListParameters.HasFocus());
    AddMember(f, "Red");
    // The member dialog tests the whole member name, prefix and name together.
    WhenShown<frmParameterEnum>("frmParameterEnum", [](frmParameterEnum& d) {
      // A blank inside the name is refused, and the dialog stays shown with focus on the name.
      d.txtName.SetText("My Name");
      d.btmOK.UserClick();
      EXPECT_TRUE(d.Visible());
      EXPECT_TRUE(d.txtName.HasFocus());
      // "1" alone would start with a digit, but the prefix comes first, so the whole member name
      // nn_1 passes.
      d.txtName.SetText("1");
      d.btmOK.UserClick();  // nn_1 passes
    });
    f.btmAdd.UserClick();
    AddMember(f, "Blue");
    // Red, nn_1 and Blue, in the order added.
    EXPECT_EQ(f.ListParameters.ListCount(), 3);
    EXPECT_EQ(f.ListParameters.List(1), "nn_1");
    // An enum name that starts with a digit is refused, with focus on the name field.
    f.txtName.SetText("1st");
    f.btmOK.UserClick();
    EXPECT_TRUE(f.txtName.HasFocus());
    f.btmCancel.UserClick();
  });
  Open<frmPropertyBuilder>(&Connect::ShowPropertyBuilder, "frmPropertyBuilder",
                           [](frmPropertyBuilder& f) {
                             f.ComModule.SetText("Module1");
                             f.ComValueType.SetText("String");
                             // A member variable equal to the setter's argument name is refused.
                             f.txtMemberVariable.SetText("S");  // equals the argument
                             f.btmOK.UserClick();
                             EXPECT_TRUE(f.txtMemberVariable.HasFocus());
                             f.btmCancel.UserClick();
                           });
  // The four warnings in the order they were raised. The member dialog's refusal of "My Name" is
  // the second, and nn_1 raised none.
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{
                "It is necessary to have at least one meaning for  Enum parameter",
                "Impossible symbols in the field: \"Name\"  \"blank\"",
                "Number can not be the first symbol in the name, field: \"Name\"",
                "The member variable must differ from the property name and its argument: \"S\""}));
  // No refusal wrote anything into the module.
  EXPECT_EQ(Text("Module1"), kModule);
}

TEST_F(BuilderFormsTest, WithoutMemberTypesNoDeclarationWithoutATypeIsWritten) {
  database.reset();
  // A database whose MemberType table is empty, so no types are listed anywhere.
  database = std::make_unique<dbtest::PersonalDatabase>();  // table MemberType empty
  AddComponent(vbide::vbext_ct_StdModule, "Module1", kModule);
  Open<frmPropertyBuilder>(&Connect::ShowPropertyBuilder, "frmPropertyBuilder",
                           [](frmPropertyBuilder& f) {
                             EXPECT_EQ(f.ComValueType.ListCount(), 0);
                             // With no type chosen, the member variable has no prefix and keeps
                             // this default text.
                             EXPECT_EQ(f.txtMemberVariable.Text(), "MemberVariable");
                             f.ComModule.SetText("Module1");
                             f.btmOK.UserClick();
                             // OK is refused without a value type, and focus goes to the type
                             // list.
                             EXPECT_TRUE(f.ComValueType.HasFocus());
                             f.btmCancel.UserClick();
                           });
  Open<frmProcedureBuilder>(&Connect::ShowProcedureBuilder, "frmProcedureBuilder",
                            [this](frmProcedureBuilder& f) {
                              // The builder's type list comes back null when the table is empty.
                              EXPECT_TRUE(f.TypeList().IsNull());
                              AddArgument(f, [](frmArgumentBuilder& d) {
                                EXPECT_EQ(d.ComType.ListCount(), 0);
                                d.chkOptional.SetValue(0);
                              });
                              // With no type and Optional cleared, the argument is written as
                              // ByRef and its name only.
                              EXPECT_EQ(f.ListProcedureArguments.List(0), "ByRef N ");
                              f.ComModule.SetText("Module1");
                              f.ComType.SetText("Function");
                              // A Function needs a return type; with none available, OK is
                              // refused, and Cancel then closes the builder.
                              f.btmOK.UserClick();
                              f.btmCancel.UserClick();
                            });
  // One warning from each builder, in the order the two were opened.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{
                            "It is required to fill in the filed: \"Value Type\"",
                            "It is required to fill in the filed: \"Return Value Type\""}));
  // Neither refused OK wrote into the module.
  EXPECT_EQ(Text("Module1"), kModule);
}

TEST_F(BuilderFormsTest, WithoutThePersonalDatabaseTheFailureIsReportedAndTheDialogStillCloses) {
  // The fixture is told to expect the error reports this test causes.
  errorsExpected = true;
  database.reset();  // no connection "PersonalViduzAZI"
  // The same check runs for both builders that read types from the personal database.
  for (auto show : {&Connect::ShowPropertyBuilder, &Connect::ShowProcedureBuilder}) {
    errorReports.clear();
    bool shown = false;
    // Handlers for both forms are registered each time, so whichever builder the command opens is
    // cancelled.
    person->OnShowModal("frmPropertyBuilder", [&](forms::Form& f) {
      shown = true;
      static_cast<frmPropertyBuilder&>(f).btmCancel.UserClick();
    });
    person->OnShowModal("frmProcedureBuilder", [&](forms::Form& f) {
      shown = true;
      static_cast<frmProcedureBuilder&>(f).btmCancel.UserClick();
    });
    (connect.get()->*show)();
    // The builder still shows despite the failure.
    EXPECT_TRUE(shown);
    // The reader could not be made, and the load step that needs it says so too (error 91).
    ASSERT_GE(errorReports.size(), 2u);
    // The second report comes from the load step that needed the reader and names error 91.
    EXPECT_NE(errorReports[1].find("Error: 91"), std::string::npos);
    // After Cancel no builder counts as open, so the failure did not leave one behind.
    EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  }
}

// ---------------------------------------------------------------------------------------------
// A component's name runs to 40 characters, as long as VB lets one be. Each component name a
// builder lists, picked by the person, shows whole in its box, and so does the collection class
// name made from a picked item class.

class LongNamesTable : public BuilderFormsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The names of the builder's boxes that do not show whole, with each box's width.
  std::vector<std::string> CutNames(const std::string& builder) {
    // One entry for each box text that does not show whole, prefixed with the box's name.
    std::vector<std::string> cut;
    const auto look = [&](forms::Form& f, forms::ComboBox& box) {
      // Shown first, so the boxes have their real on-screen sizes before they are measured.
      f.Window()->show();
      // Each entry the check reports as cut is recorded with the box that lists it.
      for (auto& entry : EntriesCut(box, f.Window()))
        cut.push_back(box.Name() + ": " + entry);
    };
    if (builder == "procedure")
      Open<frmProcedureBuilder>(&Connect::ShowProcedureBuilder, "frmProcedureBuilder",
                                [&](frmProcedureBuilder& f) {
                                  look(f, f.ComModule);
                                  f.btmCancel.UserClick();
                                });
    if (builder == "property")
      Open<frmPropertyBuilder>(&Connect::ShowPropertyBuilder, "frmPropertyBuilder",
                               [&](frmPropertyBuilder& f) {
                                 look(f, f.ComModule);
                                 f.btmCancel.UserClick();
                               });
    if (builder == "enum")
      Open<frmEnumBuilder>(&Connect::ShowEnum, "frmEnumBuilder", [&](frmEnumBuilder& f) {
        look(f, f.ComModule);
        f.btmCancel.UserClick();
      });
    if (builder == "class")
      Open<frmClassBuilder>(&Connect::ShowClassBuilder, "frmClassBuilder", [&](frmClassBuilder& f) {
        // The item class list holds the long class name along with the project's others.
        look(f, f.ComBaseClass);
        // The last item class picked names the collection class.
        if (!TextShownWhole(f.txtCollectionClassName, f.Window()))
          cut.push_back("txtCollectionClassName: " + f.txtCollectionClassName.Text() + " in " +
                        std::to_string(f.txtCollectionClassName.Widget()->width()) + " pixels");
        f.btmCancel.UserClick();
      });
    return cut;
  }
};

TEST_P(LongNamesTable, EachNameShowsWholeInItsBox) {
  TempDir dir;
  // Opens the project of long names in its own temporary folder.
  OpenLongNamesProject(vbe, dir.path());
  const std::string className = "CCustomerOrderHistoryQuarterlyReporting1";
  // 40 characters, the longest name the test allows a component.
  ASSERT_EQ(className.size(), 40u);
  // A class module of that name, so the class builder lists it and derives a collection class name
  // from it.
  vbe->ActiveVBProject()->VBComponents()->Add(vbide::vbext_ct_ClassModule)->SetName(className);
  // Any cut name fails the test, listing every box and entry affected.
  EXPECT_EQ(CutNames(GetParam()), std::vector<std::string>{});
}

// Each instance is named after its builder, so a failure names the builder.
INSTANTIATE_TEST_SUITE_P(Builders, LongNamesTable,
                         ::testing::Values("procedure", "property", "enum", "class"),
                         [](const auto& info) { return std::string(info.param); });

// ---------------------------------------------------------------------------------------------

TEST_F(BuilderFormsTest, ScreenshotsOfTheFourBuilders) {
  // A class module, so the class builder has an item class to show.
  AddComponent(vbide::vbext_ct_ClassModule, "Invoice");
  const auto dir = BuildDir() / "screenshots";
  std::filesystem::create_directories(dir);
  const auto save = [&](forms::Form& f, const char* file) {
    f.Window()->show();
    QCoreApplication::processEvents();  // the preview paints its text
    const auto path = (dir / file).string();
    // save reports whether the file could be written, and the size check below rules out an empty
    // file.
    EXPECT_TRUE(f.Window()->grab().save(QString::fromStdString(path)));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
  };
  Open<frmProcedureBuilder>(&Connect::ShowProcedureBuilder, "frmProcedureBuilder",
                            [&](frmProcedureBuilder& f) {
                              save(f, "procedure_builder.png");
                              f.btmCancel.UserClick();
                            });
  Open<frmPropertyBuilder>(&Connect::ShowPropertyBuilder, "frmPropertyBuilder",
                           [&](frmPropertyBuilder& f) {
                             save(f, "property_builder.png");
                             f.btmCancel.UserClick();
                           });
  Open<frmClassBuilder>(&Connect::ShowClassBuilder, "frmClassBuilder", [&](frmClassBuilder& f) {
    save(f, "class_builder.png");
    f.btmCancel.UserClick();
  });
  Open<frmEnumBuilder>(&Connect::ShowEnum, "frmEnumBuilder", [&](frmEnumBuilder& f) {
    // A member, so the enum builder's list and preview are not empty in the picture.
    AddMember(f, "Red");
    save(f, "enum_builder.png");
    f.btmCancel.UserClick();
  });
}

}  // namespace
}  // namespace zazav::test
