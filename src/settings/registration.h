#pragma once

// Makes the Settings dialog known to the add-in object. The add-in library calls it once, with the
// other subsystems' registrations, before it makes its first add-in object; a test that opens this
// form without the library calls it itself.

namespace zazav::settings {

void Register();

}  // namespace zazav::settings
