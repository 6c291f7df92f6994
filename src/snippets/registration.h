#pragma once

// Makes the snippet library's tool forms (the manager, Insert Snippet, Store to Snippets) known to
// the add-in object. The add-in library calls it once, with the other subsystems' registrations,
// before it makes its first add-in object; a test that opens these forms without the library calls
// it itself.

namespace zazav::snippets {

void Register();

}  // namespace zazav::snippets
