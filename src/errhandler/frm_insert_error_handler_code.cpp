#include "errhandler/frm_insert_error_handler_code.h"

#include <string>
#include <vector>

#include "codetext/handler_text.h"
#include "common/help_topics.h"
#include "common/markers.h"
#include "common/preview_colouring.h"
#include "common/scope_list.h"
#include "common/warnings.h"
#include "errhandler/dialog_steps.h"
#include "errhandler/engine_state.h"
#include "errhandler/frm_error_handler_scheme.h"
#include "errhandler/handler_runs.h"
#include "errhandler/sql_error_handler.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "runtime/app_settings.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {

constexpr const char* kObject = "frmInsertErrorHandlerCode";
// The scope box takes an entry whose name has 40 characters, as long as a component's name can
// be, whole in its fixed-pitch font: 60 characters. A narrower box scrolls the entry's start, its
// scope, out of sight. The form, its pages and their boxes widen with it.
constexpr int32_t kBoxLeft = 1290, kBoxWidth = 6750;
constexpr int32_t kDesignWidth = kBoxLeft + kBoxWidth + 90, kDesignHeight = 4800;
constexpr int32_t kPageWidth = kDesignWidth - 180, kPageHeight = 3180;
constexpr int32_t kLabelLeft = 120, kFieldLeft = 1560, kFieldWidth = kPageWidth - kFieldLeft - 180;
constexpr int32_t kRow = 450;

// The sample procedure of the preview, around the header and footer blocks.
constexpr const char* kSampleHead = "Public Sub Example(Param1 As Long, Param2 As String)\r\n";
constexpr const char* kSampleBody =
    "    ' Your procedure code comes here, for example:\r\n"
    "100 If MsgBox(\"Say hello?\", vbYesNo) = vbYes Then\r\n"
    "110      MsgBox \"Thank you!\"\r\n"
    "    End If\r\n";
constexpr const char* kSampleEnd = "End Sub";
// The indent of the preview's fence lines.
constexpr const char* kSampleIndent = "    ";

// The scheme names of a GetListNameError answer; the empty slots it leaves for nameless rows are
// no schemes and are offered in no box.
std::vector<std::string> NamedSchemes(const vb::Variant& list) {
  std::vector<std::string> names;
  if (!list.IsArray()) return names;
  const vb::Array& a = list.GetArray();
  if (a.Dimensions() == 0) return names;
  for (int32_t i = a.LBound(); i <= a.UBound(); ++i) {
    std::string name = vb::TextOf(a(i));
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

frmInsertErrorHandlerCode::frmInsertErrorHandlerCode()
    : ToolFormWindow(kObject, FlagAtUnload::kClears) {
  ComInsertIN.Click += [this] { ComInsertIN_Click(); };
  ComCurrentScheme.Click += [this] { ComCurrentScheme_Click(); };
  btmBegin.Click += [this] { btmBegin_Click(); };
  btmCancel.Click += [this] { btmCancel_Click(); };
  btmEditSchtmes.Click += [this] { btmEditSchtmes_Click(); };
  btmHelp.Click += [this] { btmHelp_Click(); };
}

frmInsertErrorHandlerCode::~frmInsertErrorHandlerCode() = default;

void frmInsertErrorHandlerCode::Design() {
  SetCaption("Insert Error Handler Code");
  SetBorderStyle(forms::vbSizable);
  SetMinButton(false);
  SetClientSize(kDesignWidth, kDesignHeight);
  C1EAll.Move(0, 0, kDesignWidth, kDesignHeight);
  const forms::StdFont sans = forms::StdFont("MS Sans Serif", 8.25);

  lblInsertIN.Move(90, 165, 1200, 255);
  lblInsertIN.SetCaption("Insert In:");
  lblInsertIN.SetFont(sans);
  ComInsertIN.SetStyle(forms::vbComboDropdown);
  ComInsertIN.Move(kBoxLeft, 120, kBoxWidth, 345);
  ComInsertIN.SetTag("Insert In:");
  ComInsertIN.SetFont(forms::StdFont("Courier New", 8.25));

  C1TTab1Tab2.Move(90, 600, kPageWidth + 90, kPageHeight + 420);
  C1TTab1Tab2.SetCaption("&Summary|&Module");
  // The form is designed with the Module page in front.
  C1TTab1Tab2.SetCurrTab(1);

  lblDefaultScheme.Move(kLabelLeft, 150, 3000, 255);
  lblDefaultScheme.SetCaption("Default scheme:");
  lblDefaultScheme.SetFont(sans);
  const struct {
    forms::Label* label;
    forms::ComboBox* box;
    const char* text;
  } defaults[] = {{&lblForm, &ComForm, "Form"},
                  {&lblModule, &ComModule, "Module"},
                  {&lblClass, &ComClass, "Class"},
                  {&lblDocument, &ComDocument, "Document"},
                  {&lblActiveX, &ComActiveX, "ActiveX"}};
  int32_t row = 1;
  for (const auto& d : defaults) {
    const int32_t top = 150 + row * kRow;
    d.label->Move(kLabelLeft + 240, top + 45, kFieldLeft - kLabelLeft - 300, 255);
    d.label->SetCaption(d.text);
    d.label->SetFont(sans);
    d.box->SetStyle(forms::vbComboDropdownList);
    d.box->Move(kFieldLeft, top, kFieldWidth, 315);
    d.box->SetTag(d.text);
    ++row;
  }

  lblCurrentScheme.Move(kLabelLeft, 195, kFieldLeft - kLabelLeft - 60, 255);
  lblCurrentScheme.SetCaption("Current Scheme:");
  lblCurrentScheme.SetFont(sans);
  ComCurrentScheme.SetStyle(forms::vbComboDropdownList);
  ComCurrentScheme.Move(kFieldLeft, 150, kFieldWidth, 315);
  ComCurrentScheme.SetTag("Current Scheme:");
  RicPreView.Move(kLabelLeft, 600, kPageWidth - 2 * kLabelLeft, kPageHeight - 720);
  RicPreView.SetFont(forms::StdFont("Courier New", 9));
  RicPreView.SetMultiLine(true);
  RicPreView.SetScrollBars(3);
  RicPreView.SetText("PreView");

  const struct {
    forms::CommandButton* button;
    int32_t left, width;
    const char* caption;
  } buttons[] = {{&btmEditSchtmes, 90, 1335, "Edit Schtmes"},
                 {&btmBegin, 1500, 1935, "Begin >>"},
                 {&btmCancel, kDesignWidth - 2490, 1155, "Cancel"},
                 {&btmHelp, kDesignWidth - 1260, 1170, "Help"}};
  for (const auto& b : buttons) {
    b.button->Move(b.left, kDesignHeight - 510, b.width, 360);
    b.button->SetCaption(b.caption);
    b.button->SetFont(sans);
  }
}

void frmInsertErrorHandlerCode::Form_Load() {
  ProcGuard proc(kObject, "Form_Load");
  // Preview lines are never wrapped.
  if (!proc.Step(10, [&] { RicPreView.SetRightMargin(6 * RicPreView.Width()); })) return;
  if (!proc.Step(20, [&] { RestorePlacement(); })) return;
  if (!proc.Step(30, [&] { LoadParametr(); })) return;
  if (!proc.Step(40, [&] {
        ComInsertIN.Clear();
        ComInsertIN.SetText("");
      }))
    return;
  // Filling selects the first scope, whose Click shows the page that fits it.
  if (!proc.Step(50, [&] {
        mFunctions::AddListInCombobox(
            ComInsertIN, mFunctions::SplitList(mFormatText::GetProjectForFormated(VBInstance)));
      }))
    return;
  if (!proc.Step(60, [&] {
        if (ComInsertIN.ListCount() > 0) ComInsertIN.SetText(ComInsertIN.List(0));
      }))
    return;
  // Without a project nothing can run; nothing enables Begin again while the form is open.
  proc.Step(70, [&] {
    if (ComInsertIN.Text().empty()) btmBegin.SetEnabled(false);
  });
}

void frmInsertErrorHandlerCode::LoadParametr() {
  ProcGuard proc(kObject, "LoadParametr");
  std::vector<std::string> names;
  if (!proc.Step(10, [&] {
        CSQLErrorHandler schemes;
        names = NamedSchemes(schemes.GetListNameError());
      }))
    return;
  forms::ComboBox* const defaults[] = {&ComForm, &ComDocument, &ComClass, &ComActiveX, &ComModule};
  if (names.empty()) {
    proc.Step(20, [&] {
      ComCurrentScheme.Clear();
      for (forms::ComboBox* box : defaults)
        box->Clear();
    });
    return;
  }
  const vb::Variant list = mFunctions::TextList(names);
  // Selecting the first scheme shows its preview.
  if (!proc.Step(30, [&] { mFunctions::AddListInCombobox(ComCurrentScheme, list); })) return;
  for (forms::ComboBox* box : defaults) {
    // A stored name that no scheme has (the empty default included) selects nothing.
    if (!proc.Step(40, [&] {
          if (!gAppSettings) vb::Raise(vb::err::kObjectNotSet);
          const vb::Variant stored =
              gAppSettings->GetSetting(kSection, box->Name(), vb::Variant(""));
          mFunctions::AddListInCombobox(*box, list, vb::Variant(vb::TextOf(stored)));
        }))
      return;
  }
}

void frmInsertErrorHandlerCode::SaveForm() {
  ProcGuard proc(kObject, "SaveForm");
  forms::ComboBox* const boxes[] = {&ComActiveX, &ComClass, &ComDocument, &ComForm, &ComModule};
  for (forms::ComboBox* box : boxes) {
    if (!proc.Step(10, [&] {
          if (!gAppSettings) vb::Raise(vb::err::kObjectNotSet);
          gAppSettings->SaveSetting(kSection, box->Name(), vb::Variant(box->Text()));
        }))
      return;
  }
}

std::string frmInsertErrorHandlerCode::GeneratorText(const std::string& SchemeName) {
  namespace eh = mInsertErrorHandlerCode;
  ProcGuard proc(kObject, "GeneratorText");
  std::string result;
  vb::Variant record;
  if (!proc.Step(10, [&] {
        CSQLErrorHandler schemes;
        record = schemes.GetRecordTable(SchemeName);
      }))
    return result;
  if (!record.IsArray()) return result;  // no such scheme: the preview is emptied
  // The box turns the stored rich text into the text typed in the editor.
  std::string header, footer;
  if (!proc.Step(20, [&] {
        RicPreView.SetTextRTF(vb::TextOf(record.GetArray()(1)));
        header = RicPreView.Text();
      }))
    return result;
  if (!proc.Step(30, [&] {
        RicPreView.SetTextRTF(vb::TextOf(record.GetArray()(2)));
        footer = RicPreView.Text();
      }))
    return result;
  const mFunctions::PlaceholderValues values = mFunctions::DekodeValues(
      kSampleProject, kSampleComponent, kSampleMember, kSampleMemberType, "");
  proc.Step(40, [&] {
    result = std::string(kSampleHead) +
             eh::BuildBlock(header, kSampleIndent, values, eh::kHeaderOpen, eh::kHeaderClose) +
             kSampleBody +
             eh::BuildBlock(footer, kSampleIndent, values, eh::kFooterOpen, eh::kFooterClose) +
             kSampleEnd;
  });
  return result;
}

void frmInsertErrorHandlerCode::ComInsertIN_Click() {
  ProcGuard proc(kObject, "ComInsertIN_Click");
  proc.Step(10, [&] {
    const std::string prefix = ComInsertIN.Text().substr(0, kScopePrefixLength);
    const bool project = vb::StrComp(prefix, kScopeProject, vb::CompareMethod::Text) == 0;
    C1TTab1Tab2.SetCurrTab(project ? 0 : 1);
  });
}

void frmInsertErrorHandlerCode::ComCurrentScheme_Click() {
  ProcGuard proc(kObject, "ComCurrentScheme_Click");
  std::string text;
  if (!proc.Step(10, [&] { text = GeneratorText(ComCurrentScheme.Text()); })) return;
  proc.Step(20, [&] { mFunctions::ViewTextRichtextbox(RicPreView, text); });
}

void frmInsertErrorHandlerCode::btmBegin_Click() {
  namespace eh = mInsertErrorHandlerCode;
  ProcGuard proc(kObject, "btmBegin_Click");
  if (!SchemesReady()) return;
  std::shared_ptr<vbide::VBProject> project;
  const bool ran = SetRunNames(proc, VBInstance, project) && proc.Step(40, [&] {
    eh::DefaultSchemeActiveX(ComActiveX.Text());
    eh::DefaultSchemeDocument(ComDocument.Text());
    eh::DefaultSchemeClass(ComClass.Text());
    eh::DefaultSchemeForm(ComForm.Text());
    eh::DefaultSchemeModule(ComModule.Text());
  }) && proc.Step(50, [&] {
    eh::RtfConverter(&RicPreView);
  }) && proc.Step(60, [&] {
    Hide();
    win::DoEvents();
  }) && proc.Step(70, [&] {
    const std::string scheme = C1TTab1Tab2.CurrTab() == 0 ? "" : ComCurrentScheme.Text();
    eh::RunInsertErrorHandlerCode(vbide::Need(project).VBComponents(), ComInsertIN.Text(), scheme);
  });
  // The defaults are stored once the run has taken place, also when it was cancelled.
  if (ran) proc.Step(80, [&] { SaveForm(); });
  // The form is closed and the preview box given back on every way out, an aborted step
  // included: a form left hidden would keep the commands greyed. The shell keeps this object
  // alive until the click returns.
  if (mConnect) ResumeNext([&] { mConnect->HideInsertErrorHandlerCode(); });
  eh::RtfConverter(nullptr);
}

void frmInsertErrorHandlerCode::btmCancel_Click() {
  ProcGuard proc(kObject, "btmCancel_Click");
  proc.Step(10, [&] {
    if (mConnect) mConnect->HideInsertErrorHandlerCode();
  });
}

void frmInsertErrorHandlerCode::btmEditSchtmes_Click() {
  ProcGuard proc(kObject, "btmEditSchtmes_Click");
  // Every statement goes on after a failure, unreported.
  ResumeNext([&] {
    if (!mSchemeEditor) mSchemeEditor = std::make_unique<frmErrorHandlerScheme>();
    // Without the add-in object the editor's unload leaves the tool-form flag alone.
    mSchemeEditor->Show(forms::vbModal);
  });
  ResumeNext([&] {
    if (mSchemeEditor && mSchemeEditor->IsLoaded()) mSchemeEditor->Unload();
  });
  ResumeNext([&] { mSchemeEditor.reset(); });
  ResumeNext([&] {
    if (mConnect) mConnect->WindowsFormQuarnNerlix(true);
  });
  ResumeNext([&] { LoadParametr(); });
  ResumeNext([&] { ComCurrentScheme_Click(); });
}

void frmInsertErrorHandlerCode::btmHelp_Click() {
  ProcGuard proc(kObject, "btmHelp_Click");
  proc.Step(10,
            [&] { mGlobals::RunHelpQuarnNerlix(std::string("Insert_Error_Handler_Code.htm")); });
}

void frmInsertErrorHandlerCode::UnloadSteps(int16_t&) {
  UnloadFrame();
}

void frmInsertErrorHandlerCode::Form_Resize() {
  ProcGuard proc(kObject, "Form_Resize");
  FillWithPanel(*this, C1EAll);
}

}  // namespace zazav
