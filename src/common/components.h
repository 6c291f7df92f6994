#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vbide {
class VBE;
}

// The builders' and the Snippet Manager's access to the components of the IDE's active project.
namespace zazav::mGlobals {

// The component names of the active project joined by "|", in project order; mode 1 puts
// "All Modules" in front, mode 2 "New Module" at the end. "" (or just the extra entry) without
// an active project or components.
std::string GetProjectComponent(const std::shared_ptr<vbide::VBE>& vbe, int32_t mode);
// The names of the active project's components of one type, joined by "|".
std::string GetProjectComponentType(const std::shared_ptr<vbide::VBE>& vbe, int32_t type);
// The component selected in the IDE's project window; "" when none is.
std::string SelectedVBComponentName(const std::shared_ptr<vbide::VBE>& vbe);
// True when the active project has a component of that name.
bool CheckComponentName(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name);
// True when a component of `type` added to the active project may not take that name: a
// component bears it, or a line of the project file gives it or names the file it would be saved
// to (VBComponents::NameTaken). False without an active project. When only a line whose file is
// missing or did not load takes it, which no window shows, *lineWhy gets the text that names
// that line (VBComponents::WhyNameTaken); else "".
bool ComponentNameTaken(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name,
                        int32_t type, std::string* lineWhy = nullptr);

// Writes `text` into the component of that name (letter case ignored), adding a component of
// `type` when there is none (named after `name` without its blanks, when ComponentNameTaken
// leaves that name free; else it keeps the IDE's name).
// Mode 1 appends after the last line, mode 2 inserts after the declarations. The code window
// is shown with the caret at column 1 of the first inserted line plus `caretOffset`. Nothing
// happens for an empty text or without an active project.
void InsertTextActiveVbComponent(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name,
                                 const std::string& text, int32_t mode, const std::string& ignored,
                                 int32_t type, int32_t caretOffset);

// The name InsertTextActiveVbComponent would give the component of `type` it adds for `name`:
// `name` without its blanks. "" when it would add none (no active project, or a component of that
// name is there) or the new one would keep the IDE's name (a blank name, or one already taken).
std::string NameForNewComponent(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name,
                                int32_t type);

// What InsertTextActiveVbComponent does for a missing component, without writing: adds a
// component of `type` named after `name` without its blanks (when that name is free) and shows
// its code window. An existing component of that name is only shown. Answers the component's
// name ("" without an active project or when a step was abandoned).
std::string AddVbComponent(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name,
                           int32_t type);

}  // namespace zazav::mGlobals
