#pragma once

namespace vb {

// For a process that loads whole projects: the heap grows in large steps and its first 64 MB may
// be backed by huge pages. A project of hundreds of files keeps tens of megabytes of text, and on
// a virtual machine each fresh page costs a fault that is dearer than reading the page; with huge
// pages a project loads with a few hundred faults instead of ten thousand. Memory is still only
// taken as it is touched. Call once, at the start of main, before other threads run.
void PrepareHeapForProjects();

}  // namespace vb
