// The toolbar "ZazavUV6" with its popups, the click sinks of its controls, command enabling and
// the click handlers.

#include <cstring>

#include "common/caret_insertions.h"
#include "common/connection_mdb.h"
#include "common/help_topics.h"
#include "platform/vb/ansi.h"
#include "platform/vb/app.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"
#include "platform/win/clipboard.h"
#include "platform/win/timers.h"
#include "resources/res_file.h"
#include "runtime/app_settings.h"
#include "runtime/error_handler.h"
#include "runtime/proc_guard.h"
#include "shell/button_face.h"
#include "shell/connect.h"
#include "shell/shell_support.h"

namespace zazav {

namespace {

// What each row of the control table is.
enum class Kind { Button, Popup, Item, Submenu, Template, Scheme };

struct Row {
  Kind kind;
  // Row index of the control this row's control is added under; AddMenuCommandBarPopupUPRCommand
  // looks up commands_[parent].control for template rows, so a parent row must be built before its
  // children.
  int parent;  // row of the popup or submenu; 0 for the bar
  const char* caption;
  const char* onAction;  // nullptr: not set
  // Passed as BeginGroup when the control is made; for a submenu row it is applied only when true.
  bool group;
  int32_t bitmap;  // resource number; 0 none
  // Used only when bitmap is 0. Toolbar buttons apply it unconditionally, while popup items skip
  // values below 0. So row 8 gets face 3253, and rows 46 and 47 get face 0.
  int32_t faceId;  // -1: face left untouched
  // Names the click procedure: SinkName returns it and Click reports "<sink>_Click". A row with no
  // sink (popups, submenus) is never greyed by AddToAddInCommandBarEvents.
  const char* sink;
  // When set, RowAvailable decides the row's availability only from ToolFormAvailable on this
  // name, before looking at the kind.
  const char* form;  // the tool form the command opens; nullptr for none
};

// Rows 1 to 52 (index 0 unused). Row 52 follows row 24 in the popup "ZazavUV6".
const Row kRows[kCommandRows + 1] = {
    {},
    {Kind::Button, 0, "Project Explorer", nullptr, false, 105, -1, "MenuFastProjectExplorer",
     nullptr},
    {Kind::Button, 0, "Snippet Manager", nullptr, true, 106, -1, "MenuFastFragmentBuilder",
     "frmFragmentBuilder"},
    {Kind::Button, 0, "Insert Snippet", nullptr, false, 107, -1, "MenuFastGetFromNerlix",
     "frmGetFromNerlix"},
    {Kind::Button, 0, "Store to Snippets", nullptr, false, 108, -1, "MenuFastStoreToNerlix",
     "frmStoreToNerlix"},
    {Kind::Button, 0, "Procedure Builder", nullptr, true, 104, -1, "MenuFastProcedureBuilder",
     "frmProcedureBuilder"},
    {Kind::Button, 0, "Property Builder", nullptr, false, 103, -1, "MenuFastPropertyBuilder",
     "frmPropertyBuilder"},
    {Kind::Button, 0, "Collection Builder", nullptr, false, 102, -1, "MenuFastClassBuilder",
     "frmClassBuilder"},
    {Kind::Button, 0, "Enum Builder", nullptr, false, 0, 3253, "MenuFastCreadeDeclareEnum",
     "frmEnumBuilder"},
    {Kind::Button, 0, "Code Formatter", nullptr, true, 111, -1, "MenuFastFormatText",
     "frmFormatText"},
    {Kind::Button, 0, "Insert Error Handler Code", nullptr, false, 109, -1,
     "MenuFastInsertErrorHandlerCode", "frmInsertErrorHandlerCode"},
    {Kind::Button, 0, "Remove Error Handler Code", nullptr, false, 110, -1,
     "MenuFastRemoveErrorHandlerCode", "frmRemoveErrorHandlerCode"},
    {Kind::Popup, 0, nullptr, nullptr, true, 0, -1, nullptr, nullptr},
    {Kind::Item, 12, "Project Explorer", "ProjectExplorer", false, 105, -1,
     "MenuHandlerProjectExplorer", nullptr},
    {Kind::Item, 12, "Snippet Manager", "FragmentBuilder", true, 106, -1,
     "MenuHandlerFragmentBuilder", "frmFragmentBuilder"},
    {Kind::Item, 12, "Insert Snippet", "GetFromNerlix", false, 107, -1, "MenuHandlerGetFromNerlix",
     "frmGetFromNerlix"},
    {Kind::Item, 12, "Store to Snippets", "StoreToNerlix", false, 108, -1,
     "MenuHandlerStoreToNerlix", "frmStoreToNerlix"},
    {Kind::Item, 12, "Procedure Builder", "ProcedureBuilder", true, 104, -1,
     "MenuHandlerProcedureBuilder", "frmProcedureBuilder"},
    {Kind::Item, 12, "Property Builder", "PropertyBuilder", false, 103, -1,
     "MenuHandlerPropertyBuilder", "frmPropertyBuilder"},
    {Kind::Item, 12, "Collection Builder", "CollectionBuilder", false, 102, -1,
     "MenuHandlerClassBuilder", "frmClassBuilder"},
    {Kind::Item, 12, "Enum Builder", "EnumBuilder", false, 0, 3253, "MenuHandlerCreadeDeclareEnum",
     "frmEnumBuilder"},
    {Kind::Item, 12, "Setttings", "Setttings", true, 0, 1714, "MenuHandlerSetttings",
     "frmSettings"},
    {Kind::Item, 12, "Code Formatter", "Code Formatter", false, 111, -1, "MenuHandlerFormatText",
     "frmFormatText"},
    {Kind::Item, 12, "Insert Error Handler Code", "Insert Error Handler Code", false, 109, -1,
     "MenuHandlerInsertErrorHandlerCode", "frmInsertErrorHandlerCode"},
    {Kind::Item, 12, "Remove Error Handler Code", "Remove Error Handler Code", false, 110, -1,
     "MenuHandlerRemoveErrorHandlerCode", "frmRemoveErrorHandlerCode"},
    {Kind::Submenu, 12, "IF", nullptr, true, 0, -1, nullptr, nullptr},
    {Kind::Template, 25, "If ... Then", nullptr, false, 0, -1, "MenuComBarIf", nullptr},
    {Kind::Template, 25, "If ... Then Else ... End If", nullptr, false, 0, -1, "MenuComBarIfElse",
     nullptr},
    {Kind::Template, 25, "If ... Then ElseIF ... Then ... End If", nullptr, false, 0, -1,
     "MenuComBarIfElseIf", nullptr},
    {Kind::Template, 25, "If ... Then ElseIF ... Then ... Else ... End If", nullptr, false, 0, -1,
     "MenuComBarIfElseIfElse", nullptr},
    {Kind::Submenu, 12, "Select / With", nullptr, false, 0, -1, nullptr, nullptr},
    {Kind::Template, 30, "Select Case ... End Select", nullptr, false, 0, -1, "MenuComBarSelect",
     nullptr},
    {Kind::Template, 30, "With ... End With", nullptr, true, 0, -1, "MenuComBarWith", nullptr},
    {Kind::Submenu, 12, "For / Do", nullptr, false, 0, -1, nullptr, nullptr},
    {Kind::Template, 33, "For ... Next", nullptr, false, 0, -1, "MenuComBarFor", nullptr},
    {Kind::Template, 33, "For Each {E} In ... Next", nullptr, false, 0, -1, "MenuComBarForEach",
     nullptr},
    {Kind::Template, 33, "Do ... Loop Until", nullptr, true, 0, -1, "MenuComBarDoLoopUntil",
     nullptr},
    {Kind::Template, 33, "Do ... Loop While", nullptr, false, 0, -1, "MenuComBarDoLoopWhile",
     nullptr},
    {Kind::Template, 33, "Do While ... Loop", nullptr, false, 0, -1, "MenuComBarDoWhileLoop",
     nullptr},
    {Kind::Template, 33, "Do Until ... Loop", nullptr, false, 0, -1, "MenuComBarDoUntilLoop",
     nullptr},
    {Kind::Template, 33, "Do ... Loop", nullptr, false, 0, -1, "MenuComBarDoLoop", nullptr},
    {Kind::Submenu, 12, "On Error", nullptr, false, 0, -1, nullptr, nullptr},
    {Kind::Template, 41, "On Error Goto ...", nullptr, false, 0, -1, "MenuComBarOnErrLabel",
     nullptr},
    {Kind::Template, 41, "On Error GoTo 0", nullptr, false, 0, -1, "MenuComBarOnErr0", nullptr},
    {Kind::Template, 41, "On Error Resume Next", nullptr, false, 0, -1, "MenuComBarOnErrResumeNext",
     nullptr},
    {Kind::Popup, 0, nullptr, nullptr, true, 0, -1, nullptr, nullptr},
    {Kind::Scheme, 45, nullptr, nullptr, false, 0, 0, "MenuDimamHandler", nullptr},
    {Kind::Item, 45, "Skip", "Skip", true, 0, 0, "MenuDimamHandlerSkip", nullptr},
    {Kind::Item, 45, "Edit Error Handler Scheme", "Edit Error Handler Scheme", true, 0, 3049,
     "MenuHandlerEditErrorHandkerScheme", "frmErrorHandlerScheme"},
    {Kind::Popup, 0, "Help", nullptr, true, 0, -1, nullptr, nullptr},
    {Kind::Item, 49, "Help", "Help", false, 0, 984, "MenuComBarHelp", nullptr},
    {Kind::Item, 49, "About", "About", false, 0, 201, "MenuComBarAbout", "frmAbout"},
    {Kind::Item, 12, "Update Control Name", "Update Control Name", false, 0, -1,
     "MenuUpdateControlName", nullptr},
};

// Sink binding order; 0 stands for the scheme items.
constexpr int kBindOrder[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 0,  47, 13, 14,
                              15, 16, 17, 18, 19, 20, 21, 22, 48, 23, 24, 52, 26, 27, 28,
                              29, 31, 32, 34, 35, 36, 37, 38, 39, 40, 43, 44, 42, 50, 51};

// The controls greyed while a tool form is open, in the order they are set.
constexpr int kGreyed[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 14, 15, 16,
                           17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 31,
                           32, 34, 35, 36, 37, 38, 39, 40, 42, 43, 44, 48, 52};

}  // namespace

// Out-of-range rows and rows without a sink, such as popup row 12 or submenu row 25, give an empty
// string, never nullptr.
const char* Connect::SinkName(int row) {
  return row >= 1 && row <= kCommandRows && kRows[row].sink ? kRows[row].sink : "";
}

// Row 0 and rows past kCommandRows give nullptr; so does any row whose control was never made.
std::shared_ptr<win::CommandBarControl> Connect::Control(int row) const {
  return row >= 1 && row <= kCommandRows ? commands_[row].control : nullptr;
}
// Scheme slots are indexed from 0 to kMaxSchemeItems - 1, matching the scheme name array indices
// that AddCommandBarDinamMenu accepts.
std::shared_ptr<win::CommandBarControl> Connect::SchemeControl(int index) const {
  return index >= 0 && index < kMaxSchemeItems ? schemeItems_[index].control : nullptr;
}
std::shared_ptr<win::CommandBarEvents> Connect::Sink(int row) const {
  return row >= 1 && row <= kCommandRows ? commands_[row].sink : nullptr;
}
std::shared_ptr<win::CommandBarEvents> Connect::SchemeSink(int index) const {
  return index >= 0 && index < kMaxSchemeItems ? schemeItems_[index].sink : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building the bar.

vb::Variant Connect::AddToAddInCommandBar(std::string& sCaption) {
  // The lookup runs under ResumeNext, so a bar that does not exist yet leaves bar null instead of
  // raising, and the code below creates it.
  std::shared_ptr<win::CommandBars> bars;
  std::shared_ptr<win::CommandBar> bar;
  ResumeNext([&] {
    bars = IdeCommandBars(VBInstance);
    bar = bars->Item("ZazavUV6");
  });
  // Every later step runs under this guard, tagged with its step number.
  MsgBoxGuard guard(SubsystemWord::ViduzAZI, "Connect", "AddToAddInCommandBar");
  // Only a newly created bar takes its visibility and position from the settings; a bar found by
  // name keeps its current state.
  if (!bar) {
    guard.Step(20,
               [&] { bar = vbide::Need(bars).Add("ZazavUV6", win::msoBarFloating, false, true); });
    guard.Step(30, [&] {
      // With no stored value the default 1 shows the bar; any stored value above 0 shows it.
      vbide::Need(bar).Visible(
          vb::CLng(vbide::Need(gAppSettings).GetSetting("Settings", "ToolBarVisible", 1)) > 0);
    });
    guard.Step(40, [&] {
      vbide::Need(bar).Position(
          vb::CLng(vbide::Need(gAppSettings).GetSetting("Settings", "ToolBarPosition", 1)));
    });
    guard.Step(50, [&] {
      auto& b = vbide::Need(bar);
      // The bar's current Top is the default, so a missing setting leaves the position unchanged;
      // Left below works the same way.
      b.Top(vb::CLng(vbide::Need(gAppSettings).GetSetting("Settings", "ToolBarTop", b.Top())));
    });
    guard.Step(60, [&] {
      auto& b = vbide::Need(bar);
      b.Left(vb::CLng(vbide::Need(gAppSettings).GetSetting("Settings", "ToolBarLeft", b.Left())));
    });
  }
  // Rows 1 to 11 are the toolbar buttons. Each lands in commands_[row].control, where
  // AddToAddInCommandBarEvents later finds it for sink binding.
  for (int row = 1; row <= 11; ++row) {
    guard.Step(70, [&] {
      const Row& r = kRows[row];
      AddMenuCommandBarButton(bar, row, r.caption, r.faceId, r.group, r.bitmap);
    });
  }
  std::shared_ptr<win::CommandBarControl> popup;
  guard.Step(80,
             [&] { popup = vbide::Need(vbide::Need(bar).Controls()).Add(win::msoControlPopup); });
  // Kept in row 12 so that Control(12) returns the popup. Row 12 has no sink, so it is neither
  // bound nor greyed.
  commands_[12].control = popup;
  // The popup caption comes from the caller, because kRows[12] has no caption.
  guard.Step(90, [&] { vbide::Need(popup).Caption(sCaption); });
  guard.Step(100, [&] { vbide::Need(popup).BeginGroup(true); });
  // Each item is written straight into its commands_ slot through the reference parameter.
  for (int row = 13; row <= 24; ++row) {
    guard.Step(110, [&] {
      const Row& r = kRows[row];
      AddMenuCommandBarPopup(popup, commands_[row].control, r.caption, r.onAction, r.faceId,
                             r.group, r.bitmap);
    });
  }
  // Added here, before the submenus, so "Update Control Name" sits right after row 24 in the
  // popup.
  guard.Step(115, [&] {
    const Row& r = kRows[52];
    AddMenuCommandBarPopup(popup, commands_[52].control, r.caption, r.onAction, r.faceId, r.group,
                           r.bitmap);
  });
  // The submenus and templates for rows 25 to 44 go into the same popup after row 52.
  guard.Step(120, [&] { AddMenuCommandBarPopupUPRCommand(popup); });
  // This adds a separate popup directly on the bar, captioned "Modifiers". It finds the bar by
  // name, so the bar must already exist at this point.
  guard.Step(130, [&] {
    std::string modifiers = "Modifiers";
    AddCommandBarDinamMenu(modifiers);
  });
  // The Help popup is added after the scheme popup, so it is the last control on the bar.
  std::shared_ptr<win::CommandBarControl> help;
  guard.Step(140,
             [&] { help = vbide::Need(vbide::Need(bar).Controls()).Add(win::msoControlPopup); });
  commands_[49].control = help;
  guard.Step(150, [&] { vbide::Need(help).Caption("Help"); });
  guard.Step(160, [&] { vbide::Need(help).BeginGroup(true); });
  for (int row = 50; row <= 51; ++row) {
    guard.Step(170, [&] {
      const Row& r = kRows[row];
      AddMenuCommandBarPopup(help, commands_[row].control, r.caption, r.onAction, r.faceId, r.group,
                             r.bitmap);
    });
  }
  // Always an empty Variant; failures are reported by the guard, not by the result.
  return vb::Variant();
}

void Connect::PasteBitmapFace(const std::shared_ptr<win::CommandBarControl>& control,
                              int32_t bitmap) {
  // The user's clipboard comes back after the paste.
  mClipboard::PasteButtonFace(control, LoadResPicture(bitmap), 0xFF00FF);
}

// Each step runs only if the one before it succeeded. The control is stored in commands_[row] at
// step 10, so a later failure leaves a partly set control that still gets a sink bound and can be
// greyed.
void Connect::AddMenuCommandBarButton(const std::shared_ptr<win::CommandBar>& bar, int row,
                                      const std::string& caption, int32_t faceId, bool beginGroup,
                                      int32_t bitmap) {
  ProcGuard proc("Connect", "AddMenuCommandBarButton");
  auto& control = commands_[row].control;
  if (!proc.Step(10, [&] {
        control = vbide::Need(vbide::Need(bar).Controls()).Add(win::msoControlButton, 1);
      }))
    return;
  if (!proc.Step(20, [&] { vbide::Need(control).BeginGroup(beginGroup); })) return;
  if (!proc.Step(30, [&] { vbide::Need(control).Caption(caption); })) return;
  // A non-zero bitmap means a pasted picture with automatic style. Otherwise faceId is applied as
  // is, so -1 is not filtered here.
  if (bitmap != 0) {
    if (!proc.Step(40, [&] { vbide::Need(control).Style(win::msoButtonAutomatic); })) return;
    if (!proc.Step(50, [&] { PasteBitmapFace(control, bitmap); })) return;
  } else {
    if (!proc.Step(60, [&] { vbide::Need(control).FaceId(faceId); })) return;
  }
  proc.Step(70, [&] { vbide::Need(control).Visible(true); });
}

// control is the caller's slot, either in commands_ or in schemeItems_, and is filled at step 10.
// OnAction is set before the face; SchemeClick later reads this text back from the clicked
// control.
void Connect::AddMenuCommandBarPopup(const std::shared_ptr<win::CommandBarControl>& popup,
                                     std::shared_ptr<win::CommandBarControl>& control,
                                     const std::string& caption, const std::string& onAction,
                                     int32_t faceId, bool beginGroup, int32_t bitmap) {
  ProcGuard proc("Connect", "AddMenuCommandBarPopup");
  if (!proc.Step(10, [&] {
        control = vbide::Need(vbide::Need(popup).Controls()).Add(win::msoControlButton, 1);
      }))
    return;
  if (!proc.Step(20, [&] { vbide::Need(control).Caption(caption); })) return;
  if (!proc.Step(30, [&] { vbide::Need(control).BeginGroup(beginGroup); })) return;
  if (!proc.Step(40, [&] { vbide::Need(control).OnAction(onAction); })) return;
  // Unlike the toolbar version, no Style is set before pasting. A faceId of -1 leaves the face
  // alone, while 0 (scheme items, Skip) sets face 0.
  if (bitmap != 0) {
    if (!proc.Step(50, [&] { PasteBitmapFace(vbide::Need(control).shared_from_this(), bitmap); }))
      return;
  } else if (faceId >= 0) {
    if (!proc.Step(60, [&] { vbide::Need(control).FaceId(faceId); })) return;
  }
  proc.Step(70, [&] { vbide::Need(control).Visible(true); });
}

// Rows are walked in table order. Each submenu row (25, 30, 33, 41) creates its popup before the
// templates that name it as parent. The first failed step abandons all remaining rows.
void Connect::AddMenuCommandBarPopupUPRCommand(
    const std::shared_ptr<win::CommandBarControl>& popup) {
  ProcGuard proc("Connect", "AddMenuCommandBarPopupUPRCommand");
  for (int row = 25; row <= 44; ++row) {
    const Row& r = kRows[row];
    if (r.kind == Kind::Submenu) {
      auto& submenu = commands_[row].control;
      if (!proc.Step(10, [&] {
            submenu = vbide::Need(vbide::Need(popup).Controls()).Add(win::msoControlPopup, 1);
          }))
        return;
      if (!proc.Step(20, [&] { vbide::Need(submenu).Caption(r.caption); })) return;
      if (r.group && !proc.Step(30, [&] { vbide::Need(submenu).BeginGroup(true); })) return;
    } else {
      if (!proc.Step(40, [&] {
            // For example, row 26 has parent 25, so "If ... Then" goes into the IF submenu created
            // one pass earlier.
            AddMenuComBarCommand(commands_[r.parent].control, row, r.caption, r.group);
          }))
        return;
    }
  }
}

// Template buttons get no face and no OnAction; clicks reach Click through the sink bound by
// AddToAddInCommandBarEvents.
void Connect::AddMenuComBarCommand(const std::shared_ptr<win::CommandBarControl>& submenu, int row,
                                   const std::string& caption, bool beginGroup) {
  ProcGuard proc("Connect", "AddMenuComBarCommand");
  auto& control = commands_[row].control;
  if (!proc.Step(10, [&] {
        control = vbide::Need(vbide::Need(submenu).Controls()).Add(win::msoControlButton, 1);
      }))
    return;
  if (!proc.Step(20, [&] { vbide::Need(control).Caption(caption); })) return;
  if (!proc.Step(30, [&] { vbide::Need(control).BeginGroup(beginGroup); })) return;
  proc.Step(40, [&] { vbide::Need(control).Visible(true); });
}

vb::Variant Connect::AddCommandBarDinamMenu(std::string& sCaption) {
  ProcGuard proc("Connect", "AddCommandBarDinamMenu");
  // Until the popup holds its scheme items, no scheme sink may be bound.
  schemeMenuUBound_ = -1;
  OnErrorGoTo(
      [&] {
        // If the bar is missing, no scheme popup is made, and the upper bound stays -1, so the
        // scheme loop in AddToAddInCommandBarEvents binds nothing.
        auto bar = vbide::Need(IdeCommandBars(VBInstance)).Find("ZazavUV6");
        if (!bar) return;
        // The raised error goes to the handler below, which shows it in a message box; no scheme
        // popup is added in that case.
        if (!Services().GetListNameError) {
          vb::Raise(429, "ZazavUV6", "The scheme list of the personal database is not available");
        }
        // Without the personal database (start-up said why it is not open) there is no scheme to
        // list; Skip and the scheme editor stay.
        vb::Variant list =
            PersonalDatabaseOpen() ? Services().GetListNameError() : vb::Variant::Null();
        auto popup = vbide::Need(bar->Controls()).Add(win::msoControlPopup);
        commands_[45].control = popup;
        popup->Caption(sCaption);
        popup->BeginGroup(true);
        if (list.IsArray()) {
          const vb::Array& names = list.GetArray();
          // The bounds are kept as int16_t for AddToAddInCommandBarEvents. For example, names with
          // LBound 0 and UBound 3 fill slots 0 to 3. Any index below 0 or at or past
          // kMaxSchemeItems is skipped here and again when sinks are bound.
          schemeMenuLBound_ = static_cast<int16_t>(names.LBound());
          schemeMenuUBound_ = static_cast<int16_t>(names.UBound());
          for (int32_t i = names.LBound(); i <= names.UBound(); ++i) {
            if (i < 0 || i >= kMaxSchemeItems) continue;
            const std::string text = vb::TextOf(names(i));
            // The scheme name serves both as caption and as OnAction, so SchemeClick can read the
            // chosen name back from the control.
            AddMenuCommandBarPopup(popup, schemeItems_[i].control, text, text, 0, false, 0);
          }
        }
        // Skip and the scheme editor always follow the scheme names, even when the list is empty.
        for (int row = 47; row <= 48; ++row) {
          const Row& r = kRows[row];
          AddMenuCommandBarPopup(popup, commands_[row].control, r.caption, r.onAction, r.faceId,
                                 r.group, r.bitmap);
        }
      },
      [&](const vb::VbError& err) {
        // Interface text of the add-in's own: it keeps its characters to the screen.
        vb::person().MsgBoxUtf8("Ошибка в AddCommandBarDinamMenuErr " +
                                    std::to_string(err.Number()) + " " +
                                    vb::AnsiToUtf8(err.Description()),
                                vb::vbOKOnly, vb::AnsiToUtf8(vb::App::Title()));
      });
  // Errors never propagate: the handler above shows them and the result is always empty.
  return vb::Variant();
}

// ---------------------------------------------------------------------------------------------
// Sinks and enabling.

bool Connect::RowAvailable(int row) const {
  const Row& r = kRows[row];
  // Rows with a form, for example 48 "frmErrorHandlerScheme", depend only on that form. Only row
  // 46 has Kind::Scheme.
  if (r.form) return ToolFormAvailable(r.form);
  switch (r.kind) {
    case Kind::Template:
      return static_cast<bool>(CaretInsertions().TemplateLine);
    case Kind::Scheme:
      return static_cast<bool>(CaretInsertions().MarkerLine);
    default:
      break;
  }
  // Both Project Explorer entries need the explorer binding service. Skip (row 47) has no form, so
  // it is checked against the marker service explicitly. Popups, submenus and Help fall through to
  // true.
  if (row == 1 || row == 13) return static_cast<bool>(Services().BindExplorerDocument);
  if (row == 47) return static_cast<bool>(CaretInsertions().MarkerLine);
  if (row == 52) return static_cast<bool>(Services().UpdateControlName);
  return true;
}

void Connect::AddToAddInCommandBarEvents() {
  ProcGuard proc("Connect", "AddToAddInCommandBarEvents");
  std::shared_ptr<vbide::Events> events;
  if (!proc.Step(10, [&] { events = vbide::Need(VBInstance).Events(); })) return;
  // The bounds come from AddCommandBarDinamMenu. After a failed or empty scheme list the upper
  // bound is -1, and the loop below runs no passes.
  const int16_t lower = schemeMenuLBound_, upper = schemeMenuUBound_;
  for (int row : kBindOrder) {
    if (row == 0) {
      // Slots inside the bounds that never got a control, for example after a failed add, are
      // skipped.
      for (int i = lower; i <= upper; ++i) {
        if (i < 0 || i >= kMaxSchemeItems || !schemeItems_[i].control) continue;
        if (!proc.Step(30, [&] {
              auto sink = win::CommandBarEventsFor(schemeItems_[i].control);
              // The index is part of the procedure name, e.g. slot 2 gives
              // "MenuDimamHandler2_Click". SchemeClick uses this name for its error reporting.
              const std::string handler = "MenuDimamHandler" + std::to_string(i) + "_Click";
              // The handler string is captured by value. The control passed in is the clicked one,
              // whose OnAction holds the scheme name.
              sink->OnClick([this, handler](const std::shared_ptr<win::CommandBarControl>& c, bool&,
                                            bool&) { SchemeClick(handler, c); });
              schemeItems_[i].sink = sink;
            }))
          return;
      }
      continue;
    }
    if (!commands_[row].control) continue;  // never made: nothing to bind
    if (!proc.Step(20, [&] {
          auto sink = win::CommandBarEventsFor(commands_[row].control);
          // Skip is routed like a scheme item, so its OnAction "Skip" goes to
          // InsertErrStrInComponent; it never reaches Click.
          if (row == 47) {
            sink->OnClick([this](const std::shared_ptr<win::CommandBarControl>& c, bool&, bool&) {
              SchemeClick("MenuDimamHandlerSkip_Click", c);
            });
          } else {
            // Every other row, templates included, dispatches by row number.
            sink->OnClick([this, row](const std::shared_ptr<win::CommandBarControl>&, bool&,
                                      bool&) { Click(row); });
          }
          commands_[row].sink = sink;
        }))
      return;
  }
  // Commands whose subsystem is not part of this build stay greyed.
  for (int row = 1; row <= kCommandRows; ++row) {
    if (commands_[row].control && kRows[row].sink && !RowAvailable(row)) {
      // Failures are ignored here, so one control that cannot be disabled does not stop the
      // others.
      ResumeNext([&] { commands_[row].control->Enabled(false); });
    }
  }
  // All scheme slots holding a control are disabled, not just those inside the bound range.
  if (!CaretInsertions().MarkerLine) {
    for (auto& item : schemeItems_) {
      if (item.control) ResumeNext([&] { item.control->Enabled(false); });
    }
  }
}

// Greys or restores the rows in kGreyed. Rows 1, 13, 47, 50 and 51, and all scheme items, are
// never touched here. Re-enabling still respects RowAvailable, so a row that is unavailable in
// this build stays greyed. bEnable is only read.
void Connect::EnableDisableCmd(bool& bEnable) {
  ProcGuard proc("Connect", "EnableDisableCmd");
  for (int row : kGreyed) {
    if (!commands_[row].control) continue;  // never made
    // A failed step stops the loop, leaving the remaining rows in their previous state.
    if (!proc.Step(10, [&] { commands_[row].control->Enabled(bEnable && RowAvailable(row)); })) {
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Click handlers.

// Every scheme item and Skip: the marker names what the clicked control's OnAction holds.
void Connect::SchemeClick(const std::string& handler,
                          const std::shared_ptr<win::CommandBarControl>& control) {
  // The name comes from the clicked control's OnAction, not from the handler string. Step 20 runs
  // only when reading it succeeded.
  std::string name;
  ProcGuard proc("Connect", handler);
  if (!proc.Step(10, [&] {
        vb::Variant action = vbide::Need(control).Property("OnAction");
        name = vb::CStr(action);
      }))
    return;
  proc.Step(20, [&] { InsertErrStrInComponent(name); });
}

void Connect::Click(int row) {
  const Row& r = kRows[row];
  // Row 13 is handled before the procedure guard; its steps run under ResumeNext instead.
  if (row == 13) {
    // The popup's Project Explorer reports nothing and always clears ExplorerShowing.
    ResumeNext([&] { explorerShowing_ = true; });
    ResumeNext([&] { ShowProjectExplorer(); });
    ResumeNext([&] { explorerShowing_ = false; });
    return;
  }
  // For example, row 2 reports as "MenuFastFragmentBuilder_Click".
  ProcGuard proc("Connect", std::string(r.sink) + "_Click");
  // Each template passes its sink name as the key, e.g. row 26 passes "MenuComBarIf".
  if (r.kind == Kind::Template) {
    proc.Step(10, [&] { TemplateClick(r.sink); });
    return;
  }
  switch (row) {
    case 1:
      // Unlike row 13, a failed step returns here, so explorerShowing_ can stay true if showing
      // fails.
      if (!proc.Step(10, [&] { explorerShowing_ = true; })) return;
      if (!proc.Step(20, [&] { ShowProjectExplorer(); })) return;
      proc.Step(30, [&] { explorerShowing_ = false; });
      return;
    case 2:
    case 14:
      proc.Step(10, [&] { ShowProjectFragment(); });
      return;
    // The toolbar's Insert Snippet and Enum Builder (rows 3 and 8) refresh the explorer
    // afterwards; their popup twins (15 and 20) do not.
    case 3:
      if (!proc.Step(10, [&] { ShowGetFromNerlix(); })) return;
      proc.Step(20, [&] { RefreshTreeExplorer(true); });
      return;
    case 15:
      proc.Step(10, [&] { ShowGetFromNerlix(); });
      return;
    case 4:
    case 16:
      proc.Step(10, [&] { ShowStoreToNerlix(); });
      return;
    case 5:
    case 17:
      proc.Step(10, [&] { ShowProcedureBuilder(); });
      return;
    case 6:
    case 18:
      proc.Step(10, [&] { ShowPropertyBuilder(); });
      return;
    case 7:
    case 19:
      proc.Step(10, [&] { ShowClassBuilder(); });
      return;
    case 8:
      if (!proc.Step(10, [&] { ShowEnum(); })) return;
      proc.Step(20, [&] { RefreshTreeExplorer(true); });
      return;
    case 20:
      proc.Step(10, [&] { ShowEnum(); });
      return;
    case 21:
      // Pending messages are processed before the settings form opens, and an empty list text is
      // passed to it.
      if (!proc.Step(10, [&] { win::DoEvents(); })) return;
      proc.Step(20, [&] { ShowSettings(""); });
      return;
    case 9:
    case 22:
      proc.Step(10, [&] { ShowFormatText(); });
      return;
    case 10:
    case 23:
      proc.Step(10, [&] { ShowInsertErrorHandlerCode(); });
      return;
    case 11:
    case 24:
      proc.Step(10, [&] { ShowRemoveErrorHandlerCode(); });
      return;
    case 48:
      proc.Step(10, [&] { ShowEditErrorHandlerScheme(); });
      return;
    case 50:
      proc.Step(10, [&] { mGlobals::RunHelpQuarnNerlix("support.htm"); });
      return;
    case 51:
      proc.Step(10, [&] { ShowAbout(); });
      return;
    case 52:
      proc.Step(10, [&] { VBAUpdateControlName(); });
      return;
    // Rows with no handler, such as popups, submenus and Skip, do nothing.
    default:
      return;
  }
}

}  // namespace zazav
