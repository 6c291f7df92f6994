#pragma once

// Small helpers of the add-in object.

#include <memory>
#include <string>

#include "platform/vb/variant.h"
#include "platform/win/commandbars.h"

namespace vbide {
class VBE;
}

namespace zazav {

// VBE.CommandBars; none for a missing IDE.
std::shared_ptr<win::CommandBars> IdeCommandBars(const std::shared_ptr<vbide::VBE>& vbe);

}  // namespace zazav
