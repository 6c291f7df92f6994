#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// Who may read a file that the writer creates. A file that exists keeps its own permissions.
enum class NewFileAccess {
  Shared,   // as any new file there: 0666 less the process's umask
  Private,  // this user only: 0600 (settings, anything that may hold a secret)
};

// Whether the file must outlast a crash of the machine. A transient file (one written into a
// private work folder for another program to read at once, then deleted) skips the flushes to
// disk; it is still written under a temporary name and renamed, so it is never seen half-written.
enum class Durability { Lasting, Transient };

// The one writer of a whole file. Every caller that replaces a file's whole content uses it:
//
//   vb::WriteFileAtomically(vb::NativePath(fileName), text);           // an add-in path
//   vb::WriteFileAtomically(hiveFile, bytes, vb::NewFileAccess::Private);
//
// The path is a file-system path (see path.h: convert an add-in path with NativePath first).
// The bytes go into a new temporary file in the target's own folder, under a random name,
// created exclusively (a link or file planted at that name is never followed or reused); the
// temporary is written, flushed to disk, renamed over the target, and the folder is flushed.
// So a reader sees the old file or the new one, never a mix, and after a failure at any step
// the old file is whole and no temporary is left behind. A symbolic link at the target itself
// is replaced by the file, not followed. A file written over keeps its permissions, and its
// owner and group where this process may give them (root may; another user may keep a group
// of theirs), so that a save as root does not take a person's file away from them. It keeps its
// extended attributes and ACL too, each that this process may read and set there.
//
// Errors (FileFailureOf, error.h): 76 "Path not found" when the folder does not exist; 61 "Disk
// full" when the disk or quota is full; 75 for any other failure, "Path/File access error" (no
// right to write there, the target is a folder) or the system's words where they tell more:
// "File name too long", also when only the temporary's name beside the file is too long;
// "Operation not permitted" for an immutable or append-only file or folder; "Read-only file
// system". The description names the file.
//
// It answers what it left at the target, for StillHolds.
struct WrittenFile {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
};
WrittenFile WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                NewFileAccess access = NewFileAccess::Shared,
                                Durability durability = Durability::Lasting);

// A file named in a folder that the caller holds open: `folder` a descriptor of the folder
// (O_PATH serves), `name` a plain name in it, `path` the file's name in messages. Written, read or
// removed through the descriptor, the file is in that very folder: a link put on the way to it
// since it was opened leads nothing elsewhere.
struct FileIn {
  int folder = -1;
  std::string name;
  std::filesystem::path path;
};
// The writer, as above, into the folder held open. A name that is no plain name (empty, ".",
// "..", holding a "/") raises 75.
WrittenFile WriteFileAtomically(const FileIn& file, std::string_view bytes,
                                NewFileAccess access = NewFileAccess::Shared,
                                Durability durability = Durability::Lasting);
// Puts a symbolic link with the text `target` at the file's place, as the writer puts a file
// there: made under a temporary name beside it and renamed over what is there. So a save that
// replaced a link takes it back whole. Errors as the writer's.
void PutLinkAtomically(const FileIn& file, const std::string& target);

// Whether the file is still the one a write left there with these bytes: the same file (not
// another put in its place), unchanged since (size and time of change), holding those bytes.
// A writer that takes back what it wrote looks first, so that it never removes or changes what
// another program has written there since.
bool StillHolds(const std::filesystem::path& file, const WrittenFile& written,
                std::string_view bytes);
bool StillHolds(const FileIn& file, const WrittenFile& written, std::string_view bytes);

// Whether a file that is there counts as read-only, as the read-only attribute marks a file on
// Windows (source control leaves a file that is not checked out so): no write permission for its
// owner, or none for this process. The bits decide for root too, whom the system would let write
// anything. The writer replaces a file through its folder and never asks; a caller that must leave
// such a file alone asks first. False for a file that is not there.
bool IsReadOnlyFile(const std::filesystem::path& file);
// The same, of a file in a folder held open; a link there is none.
bool IsReadOnlyFile(const FileIn& file);

// A copy of a regular file through the writer: the target is replaced whole, or, after a
// failure at any point (a full disk half-way), left exactly as it was. A source that is no
// regular file, or is larger than a Jet database can be (2 GB), raises 75 "Path/File access
// error"; the target's errors are the writer's.
void CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

// A stop asked for while files are written (a person's Ctrl-C): a signal handler asks with the
// signal's number, which is safe there (a lock-free store). A save of several files (vbide's
// FileBatch) looks before each file and after the last; when a stop was asked it puts back what
// it wrote and raises error 18 "User interrupt occurred". A single write always runs to its end,
// so no temporary is left behind. 0 while none was asked.
void RequestWriteStop(int signal);
int WriteStopRequested();

// For tests: the steps of the writer, and a failure to inject at one of them.
enum class WriteStep { Create, Write, Flush, Rename };
// The next write fails at `step` as if the system had answered with `error` (an errno value);
// with `after`, that many whole writes go through first (a failure inside a save of many files).
void FailNextWrite(WriteStep step, int error, int after = 0);
// The temporary names the next writes try first, one per attempt, before random ones: a test
// plants something at the name that the writer will reach for.
void PlanTemporaryNames(std::vector<std::string> names);
// The nth write from now (from 1) stops the process (SIGSTOP) once its temporary is written,
// before the rename: a test of a program stopped while it writes waits for that stop, sends its
// signal and lets the program go on. 0 stops none.
void PauseBeforeRename(int nth);

}  // namespace vb
