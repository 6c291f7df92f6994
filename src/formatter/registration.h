#pragma once

// Makes the Code Formatter's tool form known to the add-in object. The add-in library calls it
// once, with the other subsystems' registrations, before it makes its first add-in object; a test
// that opens this form without the library calls it itself.

namespace zazav::formatter {

void Register();

}  // namespace zazav::formatter
