#pragma once

// Makes the error-handler dialogs and the scheme editor known to the add-in object, and tells
// it where its caret commands write (statement templates, scheme marker lines). The add-in
// library calls it once, with the other subsystems' registrations, before it makes its first
// add-in object; a test that opens these forms without the library calls it itself.

namespace zazav::errhandler {

void Register();

}  // namespace zazav::errhandler
