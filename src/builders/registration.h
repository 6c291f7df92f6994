#pragma once

// Makes the four builders' tool forms known to the add-in object. The add-in library calls it once,
// with the other subsystems' registrations, before it makes its first add-in object; a test that
// opens these forms without the library calls it itself.

namespace zazav::builders {

void Register();

}  // namespace zazav::builders
