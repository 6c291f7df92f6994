#pragma once

// Makes the Project Explorer's tool-window document known to the IDE under its class
// ("ZazavUV6.udProjectExplorer"), so that start-up can make the explorer window. The add-in
// library calls it once, with the other subsystems' registrations, before it makes its first
// add-in object; a test that makes the window without the library calls it itself.

namespace zazav::explorer {

void Register();

}  // namespace zazav::explorer
