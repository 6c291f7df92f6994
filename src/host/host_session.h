#pragma once

// What a running IDE sets up before its window: the person seam answering through Qt, the
// timers on Qt's event loop, and the object model.

#include <memory>

namespace vbide {
class VBE;
}

namespace host {

class HostSession {
 public:
  HostSession();
  ~HostSession();
  const std::shared_ptr<vbide::VBE>& Vbe() const { return vbe_; }

 private:
  std::shared_ptr<vbide::VBE> vbe_;
};

}  // namespace host
