// Designers, their controls, and property lists.

#include <algorithm>

#include "platform/vb/ansi.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"
#include "platform/win/windows.h"

namespace vbide {

namespace {

using Node = VBControl::Node;

// Turns the weak form reference that the control collections hold into a strong one. It raises
// object-not-set once the form is gone, so callers never see a null form.
std::shared_ptr<VBForm> NeedForm(const std::weak_ptr<VBForm>& w) {
  auto f = w.lock();
  if (!f) vb::Raise(vb::err::kObjectNotSet, "VBIDE");
  return f;
}

// The component's file behind a designer.
ComponentFile& FileOf(VBForm& form) {
  // A designer whose component has been dropped has no file left to read, so this raises instead
  // of returning.
  auto c = form.Parent();
  if (!c) vb::Raise(vb::err::kObjectNotSet, "VBIDE");
  return c->File();
}

// Flattens the designer's block tree in the order that Descendants gives. The root block itself is
// not added, so the list holds controls only, and it is empty when the file has no root.
std::vector<std::shared_ptr<Node>> NodesOf(VBForm& form) {
  std::vector<std::shared_ptr<Node>> out;
  if (const auto& root = FileOf(form).Root()) root->Descendants(out);
  return out;
}

// The control at a place from 0 in designer order; error 9 outside.
std::shared_ptr<VBControl> ControlAt(const std::shared_ptr<VBForm>& form, int32_t index) {
  // The index here counts from 0: VBControls::Item passes its 1-based index minus one, while
  // Controls::Item passes its index as it is. For example, VBControls.Item(1) and Controls.Item(0)
  // both reach nodes[0].
  auto nodes = NodesOf(*form);
  if (index < 0 || index >= static_cast<int32_t>(nodes.size()))
    vb::Raise(vb::err::kSubscriptOutOfRange, "VBIDE");
  return form->ControlFor(nodes[static_cast<size_t>(index)]);
}

// The base of a new control's default name: Command for VB.CommandButton.
std::string DefaultBaseName(const std::string& progId) {
  // The lookup ignores letter case. A class not in the table takes the text after its last dot, so
  // "MSComctlLib.Toolbar" gives "Toolbar".
  static const std::pair<const char*, const char*> kBases[] = {
      {"VB.CommandButton", "Command"},
      {"VB.TextBox", "Text"},
      {"VB.Label", "Label"},
      {"VB.CheckBox", "Check"},
      {"VB.OptionButton", "Option"},
      {"VB.Frame", "Frame"},
      {"VB.ListBox", "List"},
      {"VB.ComboBox", "Combo"},
      {"VB.PictureBox", "Picture"},
      {"VB.Image", "Image"},
      {"VB.Timer", "Timer"},
      {"VB.HScrollBar", "HScroll"},
      {"VB.VScrollBar", "VScroll"},
      {"VB.DriveListBox", "Drive"},
      {"VB.DirListBox", "Dir"},
      {"VB.FileListBox", "File"},
      {"VB.Shape", "Shape"},
      {"VB.Line", "Line"},
      {"VB.Data", "Data"},
      {"VB.OLE", "OLE"},
      {"VB.Menu", "mnu"},
  };
  for (const auto& [id, base] : kBases)
    if (vb::SameText(progId, id)) return base;
  size_t dot = progId.rfind('.');
  return dot == std::string::npos ? progId : progId.substr(dot + 1);
}

// Which text property a new control of the class shows its name in.
const char* TextPropertyOf(const std::string& progId) {
  // Classes that are not listed here return nullptr, and Add then writes no text property for
  // them.
  if (vb::SameText(progId, "VB.TextBox") || vb::SameText(progId, "VB.ComboBox")) return "Text";
  if (vb::SameText(progId, "VB.CommandButton") || vb::SameText(progId, "VB.Label") ||
      vb::SameText(progId, "VB.CheckBox") || vb::SameText(progId, "VB.OptionButton") ||
      vb::SameText(progId, "VB.Frame") || vb::SameText(progId, "VB.Menu"))
    return "Caption";
  return nullptr;
}

// Renders a string the way ControlProperties::Set writes any string value, so a new control's
// caption reads like one set through its properties.
std::string Quote(const std::string& s) {
  return FormatPropertyValue(vb::Variant(s));
}

// The properties through which a control names another control of its form: a bound control's
// data control, the image lists of a toolbar, tab strip, tree view, image combo or list view, an
// up-down's buddy, a data-bound list's row source. VB's designer holds them as references and
// writes the control's name; a form whose reference names no control loses the binding or the
// pictures when VB loads it.
constexpr std::string_view kControlReferences[] = {
    "DataSource", "RowSource",  "ImageList",         "HotImageList", "DisabledImageList",
    "Icons",      "SmallIcons", "ColumnHeaderIcons", "BuddyControl"};

// Checks the property name against kControlReferences, ignoring letter case.
bool IsControlReference(std::string_view property) {
  return std::any_of(std::begin(kControlReferences), std::end(kControlReferences),
                     [&](std::string_view name) { return vb::SameText(property, name); });
}

// Points the control references of a designer block that name `oldName` ("Data1", as VB writes
// the name, quoted) at `newName`, keeping the rest of each line byte for byte. Only the block's
// own properties: a property bag (BeginProperty ... EndProperty) holds the settings of a part of
// the control, where a word of the same name means something else.
void RenameReferencesIn(Node& node, const std::string& oldName, const std::string& newName) {
  // Trace for the line `   DataSource = "Data1"` with oldName "data1": after the key it finds '=',
  // skips the blanks and requires a quote there. The quoted text matches regardless of case, and
  // the value becomes "newName". Unquoted values, other property names and child items are
  // skipped.
  for (auto& it : node.items) {
    if (it.kind != Node::Item::kProperty || !IsControlReference(node.Key(it))) continue;
    const std::string_view raw = node.Raw(it);
    // The search for '=' begins after the key, so an '=' inside the key span is never taken as the
    // separator.
    size_t open = raw.find('=', it.keyAt + it.keyLen);
    if (open == std::string_view::npos) continue;
    open = raw.find_first_not_of(" \t", open + 1);
    if (open == std::string_view::npos || raw[open] != '"') continue;
    const size_t close = raw.find('"', open + 1);
    if (close == std::string_view::npos ||
        !vb::SameText(raw.substr(open + 1, close - open - 1), oldName))
      continue;
    // The kept prefix runs through the opening quote, and the tail runs from the closing quote, so
    // any trailing text and the line break stay as they were.
    std::string line(raw.substr(0, open + 1));
    line += newName;
    line += raw.substr(close);
    node.SetRaw(it, line);
  }
}

// Property lists.

struct ControlProperties : Properties::Source {
  // This is weak because the control owns props_, and props_ holds this source; a strong reference
  // here would keep the control alive through its own property list.
  std::weak_ptr<VBControl> control;
  std::shared_ptr<VBControl> C() const {
    auto c = control.lock();
    if (!c) vb::Raise(vb::err::kObjectNotSet, "VBIDE");
    return c;
  }
  std::vector<std::string> Names() const override {
    // "Name" always comes first, followed by the block's own property names. "Index" is not
    // listed, yet Properties::Item(name) still hands it out.
    std::vector<std::string> out{"Name"};
    for (auto& n : C()->N().PropertyNames())
      out.push_back(n);
    return out;
  }
  vb::Variant Get(const std::string& name) const override {
    auto c = C();
    // Name and Index come from the block's header rather than its property text, so they are
    // answered even when no such property line exists.
    if (vb::SameText(name, "Name")) return vb::Variant(c->Name());
    if (vb::SameText(name, "Index")) return vb::Variant(c->Index());
    bool has = false;
    std::string t = c->N().PropertyText(name, &has);
    // A property that the block does not hold raises error 9 instead of returning an empty value.
    if (!has) vb::Raise(vb::err::kSubscriptOutOfRange, "VBIDE");
    return ParsePropertyValue(t);
  }
  // The lock check runs before any change. "Name" goes through Rename, so it gets the validity and
  // clash checks and the references follow it. Any other name is formatted and stored as text.
  void Set(const std::string& name, const vb::Variant& v) override {
    auto c = C();
    auto form = c->Form();
    if (form) {
      if (auto comp = form->Parent()) comp->CheckUnlocked();
    }
    if (vb::SameText(name, "Name")) {
      if (!v.IsString()) vb::Raise(vb::err::kInvalidPropertyValue, "VBIDE");
      c->Rename(v.GetString());
      return;
    }
    c->N().SetPropertyText(name, FormatPropertyValue(v));
    // The header is marked changed so that a later save rewrites the designer text. When the form
    // is gone, the property text changes but nothing is marked.
    if (form) FileOf(*form).MarkHeaderChanged();
  }
  std::shared_ptr<vbide::VBE> VBE() const override { return C()->VBE(); }
};

struct ComponentProperties : Properties::Source {
  std::weak_ptr<VBComponent> component;
  std::shared_ptr<VBComponent> C() const {
    auto c = component.lock();
    if (!c) vb::Raise(vb::err::kObjectNotSet, "VBIDE");
    return c;
  }
  // Uses the designer's root block when there is one, otherwise the file's class block. This may
  // be null: then Names lists only "Name", and Get and Set raise error 9.
  static Node* Block(VBComponent& c) {
    if (c.File().Root()) return c.File().Root().get();
    return c.File().ClassBlock().get();
  }
  std::vector<std::string> Names() const override {
    auto c = C();
    std::vector<std::string> out{"Name"};
    if (Node* b = Block(*c))
      for (auto& n : b->PropertyNames())
        out.push_back(n);
    return out;
  }
  vb::Variant Get(const std::string& name) const override {
    auto c = C();
    if (vb::SameText(name, "Name")) return vb::Variant(c->Name());
    bool has = false;
    Node* b = Block(*c);
    // With no block, `has` stays false, so the lookup falls through to the error-9 raise below.
    std::string t = b ? b->PropertyText(name, &has) : std::string();
    if (!has) vb::Raise(vb::err::kSubscriptOutOfRange, "VBIDE");
    return ParsePropertyValue(t);
  }
  void Set(const std::string& name, const vb::Variant& v) override {
    auto c = C();
    // The lock check comes first, so a locked project refuses even a rename.
    c->CheckUnlocked();
    if (vb::SameText(name, "Name")) {
      if (!v.IsString()) vb::Raise(vb::err::kInvalidPropertyValue, "VBIDE");
      c->SetName(v.GetString());
      return;
    }
    Node* b = Block(*c);
    if (!b) vb::Raise(vb::err::kSubscriptOutOfRange, "VBIDE");
    b->SetPropertyText(name, FormatPropertyValue(v));
    c->File().MarkHeaderChanged();
  }
  std::shared_ptr<vbide::VBE> VBE() const override { return C()->VBE(); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Properties.

int32_t Properties::Count() const {
  // Names is rebuilt on each call, so the count follows properties that were added since the last
  // call.
  return static_cast<int32_t>(source_->Names().size());
}

// The index here counts from 1. Each call returns a new Property that holds only the parent and
// the name, so its value is read afresh on every access.
std::shared_ptr<Property> Properties::Item(int32_t index) {
  auto names = source_->Names();
  if (index < 1 || index > static_cast<int32_t>(names.size()))
    vb::Raise(vb::err::kSubscriptOutOfRange, "VBIDE");
  return std::make_shared<Property>(shared_from_this(), names[static_cast<size_t>(index) - 1]);
}

// The name is matched without regard to case, but the Property keeps the spelling stored in the
// block. "Index" is accepted even though Names omits it.
std::shared_ptr<Property> Properties::Item(const std::string& name) {
  for (const auto& n : source_->Names())
    if (vb::SameText(n, name)) return std::make_shared<Property>(shared_from_this(), n);
  if (vb::SameText(name, "Index")) return std::make_shared<Property>(shared_from_this(), "Index");
  vb::Raise(vb::err::kSubscriptOutOfRange, "VBIDE");
}

std::shared_ptr<vbide::VBE> Properties::VBE() const {
  return source_->VBE();
}

// A Property holds its list weakly, so once the list is gone, reading or writing the value raises
// object-not-set.
vb::Variant Property::Value() const {
  auto p = parent_.lock();
  if (!p) vb::Raise(vb::err::kObjectNotSet, "VBIDE");
  return p->Src().Get(name_);
}

void Property::SetValue(const vb::Variant& v) {
  auto p = parent_.lock();
  if (!p) vb::Raise(vb::err::kObjectNotSet, "VBIDE");
  p->Src().Set(name_, v);
}

// The list is made on first use and then cached, so repeated calls return the same object.
std::shared_ptr<vbide::Properties> VBComponent::Properties() {
  if (!props_) {
    auto src = std::make_shared<ComponentProperties>();
    src->component = shared_from_this();
    props_ = std::make_shared<vbide::Properties>(src);
  }
  return props_;
}

// ---------------------------------------------------------------------------------------------
// VBForm.

std::shared_ptr<vbide::VBE> VBForm::VBE() const {
  // Returns null, not an error, when the component is gone.
  auto c = parent_.lock();
  return c ? c->VBE() : nullptr;
}

// VBControls is cached, whereas Controls below returns a new object on each call.
std::shared_ptr<vbide::VBControls> VBForm::VBControls() {
  if (!controls_) controls_ = std::make_shared<vbide::VBControls>(shared_from_this());
  return controls_;
}

std::shared_ptr<vbide::Controls> VBForm::Controls() {
  return std::make_shared<vbide::Controls>(shared_from_this());
}

// The window is made once and kept until ForgetWindow drops it. It is registered in the IDE's
// window list and given a native window only when there is a VBE.
std::shared_ptr<vbide::Window> VBForm::Window() {
  if (window_) return window_;
  auto c = Parent();
  if (!c) vb::Raise(vb::err::kObjectNotSet, "VBIDE");
  auto vbe = VBE();
  const std::string caption = c->WindowCaption(vbext_wt_Designer);
  window_ = std::make_shared<vbide::Window>(vbext_wt_Designer, caption, 0);
  window_->SetShown(nullptr, c);
  if (vbe) {
    window_->SetVBE(vbe);
    vbe->Windows()->Add(window_);
    window_->SetHWnd(win::CreateWindowExA(0, "DesignerWindow", caption, vbe->MdiClientHWnd()));
  }
  return window_;
}

// The check is by identity, so forgetting some other window leaves the cached one in place.
void VBForm::ForgetWindow(const vbide::Window& w) {
  if (window_.get() == &w) window_.reset();
}

// The map keyed by node gives one VBControl per block, so repeated lookups return the same object.
// Add and Remove rely on comparing objects by identity. Remove calls Forget for every block it
// takes out.
std::shared_ptr<VBControl> VBForm::ControlFor(const std::shared_ptr<VBControl::Node>& node) {
  auto it = controlsByNode_.find(node.get());
  if (it != controlsByNode_.end()) return it->second;
  auto c = std::make_shared<VBControl>(node, shared_from_this());
  controlsByNode_.emplace(node.get(), c);
  return c;
}

// ---------------------------------------------------------------------------------------------
// VBControls and Controls.

std::shared_ptr<vbide::VBE> VBControls::VBE() const {
  auto f = form_.lock();
  return f ? f->VBE() : nullptr;
}

// Results come in designer order, the same order Item uses.
std::vector<std::shared_ptr<VBControl>> VBControls::All() const {
  auto form = NeedForm(form_);
  std::vector<std::shared_ptr<VBControl>> out;
  for (const auto& n : NodesOf(*form))
    out.push_back(form->ControlFor(n));
  return out;
}

int32_t VBControls::Count() const {
  return static_cast<int32_t>(NodesOf(*NeedForm(form_)).size());
}

// Converts the 1-based index to the 0-based one that ControlAt expects, so 0 raises error 9.
std::shared_ptr<VBControl> VBControls::Item(int32_t index) const {
  return ControlAt(NeedForm(form_), index - 1);
}

// Steps: the lock check, then a ProgID with a dot, then a container on this same form; without a
// container, the parent is the form's root block.
std::shared_ptr<VBControl> VBControls::Add(const std::string& progId,
                                           const std::shared_ptr<VBControl>& container) {
  auto form = NeedForm(form_);
  auto comp = form->Parent();
  if (comp) comp->CheckUnlocked();
  if (progId.empty() || progId.find('.') == std::string::npos)
    vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "'" + progId + "' is no control class");
  ComponentFile& file = FileOf(*form);
  std::shared_ptr<Node> parent = file.Root();
  if (container) {
    if (container->Form() != form)
      vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "The container is on another designer");
    parent = container->NodePtr();
  }
  auto nodes = NodesOf(*form);
  std::string base = DefaultBaseName(progId);
  std::string name;
  // Takes the first base+n, counting from 1, that matches neither the form's own name nor any
  // control's name, ignoring case. With Command1 and Command2 present, the new name is Command3.
  for (int n = 1;; ++n) {
    name = base + std::to_string(n);
    bool taken = vb::SameText(name, file.Name()) ||
                 std::any_of(nodes.begin(), nodes.end(),
                             [&](const auto& x) { return vb::SameText(x->name, name); });
    if (!taken) break;
  }
  auto node = std::make_shared<Node>();
  // The block is indented three spaces deeper than its parent, and its Begin and End lines are
  // built in the CRLF form the designer text uses.
  node->indent = parent->indent + "   ";
  node->progId = progId;
  node->name = name;
  node->beginPrefix = node->indent + "Begin " + progId + " ";
  node->beginSuffix = " \r\n";
  node->endRaw = node->indent + "End\r\n";
  node->parent = parent;
  // For example, a new VB.Label named Label1 gets the Caption "Label1".
  if (const char* textProp = TextPropertyOf(progId)) node->SetPropertyText(textProp, Quote(name));
  // Menus get no size or position. Every other control gets the same default rectangle.
  if (!vb::SameText(progId, "VB.Menu")) {
    node->SetPropertyText("Height", "495");
    node->SetPropertyText("Left", "120");
    node->SetPropertyText("Top", "120");
    node->SetPropertyText("Width", "1215");
  }
  // The block is appended as the last child item of its parent, so it comes last among its
  // siblings.
  parent->items.push_back(Node::ChildItem(node));
  file.MarkHeaderChanged();
  auto control = form->ControlFor(node);
  // Selection and the ControlAdded event happen only when the form still reaches a VBE.
  if (auto vbe = VBE()) {
    // A control is added on the designer in front of the person: its component is selected.
    if (comp) vbe->SetSelectedVBComponent(comp);
    vbe->Events()->RaiseControlAdded(control);
  }
  return control;
}

// Refuses a control from another designer by identity. It unlinks the block from its parent, then
// forgets the block and all of its descendants from the form's map.
void VBControls::Remove(const std::shared_ptr<VBControl>& control) {
  auto form = NeedForm(form_);
  if (auto comp = form->Parent()) comp->CheckUnlocked();
  if (!control || control->Form() != form)
    vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "The control is not on this designer");
  auto node = control->NodePtr();
  auto parent = node->parent.lock();
  if (!parent) vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "The control was removed");
  // Only the child item pointing at this block is removed. Its siblings keep their order.
  std::erase_if(parent->items, [&](const Node::Item& it) { return it.child == node; });
  std::vector<std::shared_ptr<Node>> gone{node};
  node->Descendants(gone);
  for (const auto& g : gone)
    form->Forget(g.get());
  // Clearing the parent makes a second Remove of the same control raise "was removed", and makes
  // Container return null.
  node->parent.reset();
  FileOf(*form).MarkHeaderChanged();
  if (auto vbe = VBE()) vbe->Events()->RaiseControlRemoved(control);
}

// This count matches VBControls, but Controls::Item below counts from 0.
int32_t Controls::Count() const {
  return static_cast<int32_t>(NodesOf(*NeedForm(form_)).size());
}

std::shared_ptr<VBControl> Controls::Item(int32_t index) const {
  return ControlAt(NeedForm(form_), index);
}

// ---------------------------------------------------------------------------------------------
// VBControl.

std::string VBControl::ClassName() const {
  // The class is the part of the ProgID after its last dot, or the whole ProgID when there is no
  // dot.
  size_t dot = node_->progId.rfind('.');
  return dot == std::string::npos ? node_->progId : node_->progId.substr(dot + 1);
}

const std::string& VBControl::ProgId() const {
  return node_->progId;
}

std::string VBControl::Name() const {
  return node_->name;
}

// A negative value means the control has no array index, which is how Rename and the dump tool
// treat it.
int32_t VBControl::Index() const {
  return node_->Index();
}

std::shared_ptr<vbide::VBE> VBControl::VBE() const {
  auto f = form_.lock();
  return f ? f->VBE() : nullptr;
}

std::shared_ptr<VBControls> VBControl::Collection() const {
  auto f = form_.lock();
  return f ? f->VBControls() : nullptr;
}

// Returns null when the form or parent is gone, or when the parent is the form's root block. A
// control sitting directly on the form has no container.
std::shared_ptr<VBControl> VBControl::Container() const {
  auto f = form_.lock();
  auto p = node_->parent.lock();
  if (!f || !p || p == FileOf(*f).Root()) return nullptr;
  return f->ControlFor(p);
}

// Lists direct children only. Grandchildren are reached through their own containers.
std::vector<std::shared_ptr<VBControl>> VBControl::ContainedVBControls() const {
  std::vector<std::shared_ptr<VBControl>> out;
  auto f = form_.lock();
  if (!f) return out;
  for (const auto& n : node_->Children())
    out.push_back(f->ControlFor(n));
  return out;
}

// Made on first use and cached, like the component's list.
std::shared_ptr<vbide::Properties> VBControl::Properties() {
  if (!props_) {
    auto src = std::make_shared<ControlProperties>();
    src->control = shared_from_this();
    props_ = std::make_shared<vbide::Properties>(src);
  }
  return props_;
}

// An identical name returns early. A change of letter case alone goes on through the checks and
// still renames the references.
void VBControl::Rename(const std::string& newName) {
  auto form = NeedForm(form_);
  if (auto comp = form->Parent()) comp->CheckUnlocked();
  if (newName == node_->name) return;
  if (!IsValidControlName(newName))
    vb::Raise(vb::err::kInvalidPropertyValue, "VBIDE", "'" + newName + "' is no valid name");
  ComponentFile& file = FileOf(*form);
  // A name another control bears is refused, unless both are members of one control array
  // (same class, different indexes).
  const int32_t myIndex = node_->Index();
  // The form's own name is always taken, ignoring case, so "form1" clashes on Form1.
  bool clash = vb::SameText(newName, file.Name());
  for (const auto& other : NodesOf(*form)) {
    if (other == node_ || !vb::SameText(other->name, newName)) continue;
    int32_t otherIndex = other->Index();
    // For example, renaming Text2, which has Index 1, to Text1 is allowed when a TextBox Text1
    // with Index 0 exists. It clashes if that Text1 has no index or is a Label.
    bool arrayMember = myIndex >= 0 && otherIndex >= 0 && myIndex != otherIndex &&
                       vb::SameText(other->progId, node_->progId);
    if (!arrayMember) clash = true;
  }
  if (clash)
    vb::Raise(vb::err::kKeyAlreadyAssociated, "VBIDE",
              "The name '" + newName + "' is already used on " + file.Name());
  std::string old = node_->name;
  // The name is set before the references are rewritten, so that the none_of check below skips
  // this block.
  node_->name = newName;
  // The references to the control follow it. While another member of its array still bears the
  // old name, they name that member.
  const auto nodes = NodesOf(*form);
  // Properties on the form's root block and on every control that name the old name follow the
  // control, but only when no other control still bears that name. For example, DataSource "Data1"
  // becomes "datMain".
  if (std::none_of(nodes.begin(), nodes.end(),
                   [&](const auto& n) { return n != node_ && vb::SameText(n->name, old); })) {
    RenameReferencesIn(*file.Root(), old, newName);
    for (const auto& n : nodes)
      RenameReferencesIn(*n, old, newName);
  }
  file.MarkHeaderChanged();
  // The event carries the old name and the index captured before the rename.
  if (auto vbe = VBE()) vbe->Events()->RaiseControlRenamed(shared_from_this(), old, myIndex);
}

}  // namespace vbide
