/*
 * Reaches the IDE's command bars through the VBE root object.
 */
#include "shell/shell_support.h"

#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"

namespace zazav {

std::shared_ptr<win::CommandBars> IdeCommandBars(const std::shared_ptr<vbide::VBE>& vbe) {
  return vbide::Need(vbe).CommandBars();
}

}  // namespace zazav
