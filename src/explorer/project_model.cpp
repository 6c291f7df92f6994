/*
 * Implements the lookups of the model's collections. Each `item` finds a child by its key and,
 * through ItemOr, makes and appends one when the key is missing, setting its identity field from
 * the key. Variant keys are first turned into text, so a numeric key and its decimal string reach
 * one child. Projects are keyed by ProjectKey, which joins the display key and the file name with
 * CR LF.
 */
#include "explorer/project_model.h"

#include "platform/vb/ansi.h"
#include "platform/vb/strings.h"

namespace zazav {

// A string variant is its own key; anything else goes through CStr, so the number 5 and the text
// "5" name the same child.
std::string KeyText(const vb::Variant& VarIndex) {
  if (VarIndex.IsString()) return VarIndex.GetString();
  return vb::CStr(VarIndex);
}

// Upper-cases the key by the ANSI case rules currently in use; keys that differ only in letter
// case fold to one text.
std::string FoldKey(std::string_view key) {
  std::string folded;
  vb::AnsiCaseRules::InUse().UpperInto(key, folded);
  return folded;
}

// The kind of a new child comes from the key through CInt, so a key that is no number raises only
// when a child must be made.
std::shared_ptr<cTypeProcedures> cNameProcedures::item(const vb::Variant& VarIndex) {
  return ItemOr(KeyText(VarIndex), [&](std::string_view) {
    auto child = std::make_shared<cTypeProcedures>();
    child->vbext(vb::CInt(VarIndex));
    return child;
  });
}

// Keys by the decimal text, "99" for 99, and checks the 16-bit range itself before narrowing, so
// 40000 raises overflow; a kind already present is found without the check.
std::shared_ptr<cTypeProcedures> cNameProcedures::item(int32_t kind) {
  return ItemOr(std::to_string(kind), [&](std::string_view) {
    if (kind < INT16_MIN || kind > INT16_MAX) vb::Raise(vb::err::kOverflow);
    auto child = std::make_shared<cTypeProcedures>();
    child->vbext(static_cast<int16_t>(kind));
    return child;
  });
}

std::shared_ptr<cNameProcedures> cComponentes::item(const vb::Variant& VarIndex) {
  return item(std::string_view(KeyText(VarIndex)));
}

// A new procedure name keeps the text of the lookup that made it, letter case included.
std::shared_ptr<cNameProcedures> cComponentes::item(std::string_view name) {
  return ItemOr(name, [](std::string_view text) {
    auto child = std::make_shared<cNameProcedures>();
    child->Name(std::string(text));
    return child;
  });
}

std::shared_ptr<cComponentes> cTypeComponentes::item(const vb::Variant& VarIndex) {
  return item(std::string_view(KeyText(VarIndex)));
}

std::shared_ptr<cComponentes> cTypeComponentes::item(std::string_view name) {
  return ItemOr(name, [](std::string_view text) {
    auto child = std::make_shared<cComponentes>();
    child->Name(std::string(text));
    return child;
  });
}

std::shared_ptr<cTypeComponentes> cProjectes::item(const vb::Variant& VarIndex) {
  return ItemOr(KeyText(VarIndex), [&](std::string_view) {
    auto child = std::make_shared<cTypeComponentes>();
    child->TypeComponent(vb::CLng(VarIndex));
    return child;
  });
}

std::shared_ptr<cTypeComponentes> cProjectes::item(int32_t componentType) {
  return ItemOr(std::to_string(componentType), [&](std::string_view) {
    auto child = std::make_shared<cTypeComponentes>();
    child->TypeComponent(componentType);
    return child;
  });
}

std::string ProjectKey(std::string_view displayKey, std::string_view fullFileName) {
  // CR LF stands in neither a project's name nor a file name, so no two projects meet by it.
  std::string key(displayKey);
  key += "\r\n";
  key += fullFileName;
  return key;
}

std::string ProjectKey(const cProjectes& project) {
  return ProjectKey(project.Name(), project.FullFileName());
}

std::shared_ptr<cProjectes> cProjecteses::item(const vb::Variant& VarIndex) {
  return ItemOr(KeyText(VarIndex), [](std::string_view text) {
    auto child = std::make_shared<cProjectes>();
    child->Name(std::string(text));
    return child;
  });
}

// Only the first lookup sets Name and FullFileName; a project found under the key keeps its
// fields.
std::shared_ptr<cProjectes> cProjecteses::item(std::string_view displayKey,
                                               std::string_view fullFileName) {
  return ItemOr(ProjectKey(displayKey, fullFileName), [&](std::string_view) {
    auto child = std::make_shared<cProjectes>();
    child->Name(std::string(displayKey));
    child->FullFileName(std::string(fullFileName));
    return child;
  });
}

}  // namespace zazav
