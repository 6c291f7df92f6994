/*
 * Installs the Qt-backed person and timer services, then creates the VBE object model, which the
 * session holds.
 */
#include "host/host_session.h"

#include "platform/forms/qt_person.h"
#include "platform/vb/person.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"

namespace host {

HostSession::HostSession() {
  vb::SetPerson(std::make_shared<forms::QtPerson>());
  win::SetTimerService(std::make_shared<win::QtTimerService>());
  vbe_ = vbide::VBE::Create();
}

HostSession::~HostSession() = default;

}  // namespace host
