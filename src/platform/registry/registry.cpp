/*
 * Emulates the Win32 registry calls over REGEDIT4 text files, one per hive in the user folder, and
 * wraps them in the Key class, which throws RegistryError. The Reg* calls that read or change keys
 * take gMutex and resolve their handle to a Target (hive, full key path, access). They then
 * refresh that hive's cached tree from its file through Refresh and walk the path. Changes go
 * through Mutate: it takes a lock file, rereads the file, edits a clone, writes it atomically, and
 * only then swaps the clone in. HKEY_CLASSES_ROOT is served from
 * HKEY_CURRENT_USER\Software\Classes.
 */
#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/registry/hive.h"
#include "platform/vb/atomic_write.h"
#include "platform/vb/path.h"
#include "platform/vb/read_file.h"
#include "platform/vb/user_folder.h"

namespace reg {

namespace fs = std::filesystem;

namespace {

// ---- hive files ----

struct FileStamp {
  // Stays false when stat fails, and the other fields then stay zero, so two looks at a missing
  // file compare equal.
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  int64_t mtimeNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp Stamp(const fs::path& file) {
  struct stat st {};
  FileStamp s;
  if (::stat(file.c_str(), &st) != 0) return s;
  s.exists = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  // Modification time as nanoseconds since the epoch: 5 s and 250 ns give 5000000250.
  s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Per-file cache of one hive; loaded false forces the next Refresh to look at the file again,
// whatever the stamp says.
struct Hive {
  fs::path file;
  std::string rootName;
  bool loaded = false;
  std::unique_ptr<HiveKey> root;  // null while the file cannot be read
  // Why root is null, as a message for the user; empty while the file is readable or missing.
  std::string problem;
  FileStamp stamp;
  int64_t verifiedNs = 0;  // when the file was last read and found to hold `content`
  std::string content;     // the bytes root was read from or written as
  // Contents of corrupt files already printed to stderr, so each distinct corrupt content is
  // printed once per process, however often it is refreshed.
  std::set<std::string> reported;
};

// Serializes all registry work inside this process and guards gHives and gHandles; other processes
// are held off only by the FileLock taken in Mutate.
std::mutex gMutex;
std::map<std::string, Hive> gHives;  // by file path

// A hive is read only from a regular file of a sane size: a pipe or a link to a device put in its
// place cannot hang the store or fill the memory; it is a hive that cannot be read.
bool ReadAll(const fs::path& file, std::string& out, std::string& error) {
  // 64 MiB: a larger file is refused as unreadable rather than loaded.
  constexpr size_t kMaxHiveBytes = size_t{64} << 20;
  const vb::ReadFileResult r = vb::ReadRegularFile(file, kMaxHiveBytes, out);
  if (r == vb::ReadFileResult::kOk) return true;
  error = vb::ReadFileProblem(r, kMaxHiveBytes, errno);
  return false;
}

// Brings the hive up to date with its file. A file changed by anyone else is read again. The
// stamp alone is trusted only when the file was already older than the time-stamp granularity
// when it was last read: a change made within the same tick could leave size, inode and time
// as they were, so until then the bytes are compared.
void Refresh(Hive& h) {
  // Taken before the stat and the read, so verifiedNs never claims a later check than the one
  // really made.
  const int64_t checking = NowNs();
  const FileStamp now = Stamp(h.file);
  if (!now.exists) {
    // A missing file is an empty hive, not a fault; a fresh empty root is made when the file was
    // never looked at, has just vanished, or was unreadable, and otherwise the empty root in
    // memory is kept.
    if (!h.loaded || h.stamp.exists || !h.root) {
      h.root = std::make_unique<HiveKey>();
      h.root->name = h.rootName;
      h.content.clear();
      h.problem.clear();
    }
    h.stamp = now;
    h.loaded = true;
    return;
  }
  // Two seconds. Example: a file with mtime 100 s that was read at 101 s gives 1 s < 2 s, so the
  // bytes are read and compared again; if it was read at 103 s, the gap is 3 s and an unchanged
  // stamp is trusted from then on.
  constexpr int64_t kTick = 2'000'000'000;
  if (h.loaded && now == h.stamp && h.verifiedNs - now.mtimeNs >= kTick) return;
  std::string bytes, error;
  // Unreadable: root goes null and loaded false, so every later call tries the file again; content
  // keeps the last good bytes.
  if (!ReadAll(h.file, bytes, error)) {
    h.root.reset();
    h.problem = "The registry hive file " + vb::PathForMessage(h.file.string()) +
                " cannot be read: " + error;
    h.loaded = false;
    return;
  }
  h.stamp = now;
  h.verifiedNs = checking;
  // Same bytes as last time, and either a tree or a recorded problem already stands for them:
  // nothing is parsed again. Mutate's forced refresh ends here when nobody else wrote.
  if (h.loaded && bytes == h.content && (h.root || !h.problem.empty())) return;
  h.content = bytes;
  h.loaded = true;
  try {
    h.root = ParseRegedit4(bytes, h.rootName);
    h.problem.clear();
  } catch (const HiveFormatError& e) {
    h.root.reset();
    h.problem = "The registry hive file " + vb::PathForMessage(h.file.string()) +
                " is corrupt at line " + std::to_string(e.Line()) + ": " + e.what() +
                ". The file is kept as it is; settings are not saved until it is mended.";
    // insert answers true only for contents not seen before.
    if (h.reported.insert(bytes).second)
      std::fprintf(stderr, "%s\n", vb::MessageInUtf8(h.problem).c_str());
  }
}

// The folder, made private when we are the ones to create it.
bool EnsureFolder(const fs::path& folder) {
  std::error_code ec;
  // An existing folder is used as it is; its mode is not touched.
  if (fs::is_directory(folder, ec)) return true;
  // Ancestors get the default mode; their failure shows up as the mkdir below failing.
  if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
  // EEXIST covers another process creating the folder between the check and here.
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The hive is written by the one atomic writer, private to the user.
bool SaveAtomically(const fs::path& file, const std::string& bytes) {
  try {
    vb::WriteFileAtomically(file, bytes, vb::NewFileAccess::Private);
    return true;
  } catch (const std::exception&) {
    return false;  // the registry API answers with a code, not an error
  }
}

class FileLock {
 public:
  explicit FileLock(const fs::path& file) {
    // A lock file beside the hive, such as HKEY_CURRENT_USER.reg.lock; it is left in place, and
    // the lock lives on this descriptor.
    fd_ = ::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      // A signal interrupting the wait restarts it.
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Runs a change on a copy of the hive and saves it; the hive in memory changes only when the
// file has been written.
template <typename Change>
LONG Mutate(Hive& h, Change change) {
  // The lock file lives in the hive's folder, so the folder must exist before anything else.
  if (!EnsureFolder(h.file.parent_path())) return ERROR_CANTWRITE;
  FileLock lock(h.file);
  if (!lock.ok()) return ERROR_CANTWRITE;
  // Under the lock the bytes on disk are the latest, so the cache is made to read them instead of
  // trusting its stamp.
  h.loaded = false;  // another process may have written since the last look
  Refresh(h);
  if (!h.root) return ERROR_REGISTRY_CORRUPT;
  // Edits go to a clone: a refused change or a failed write leaves h.root exactly as it was.
  auto copy = h.root->Clone();
  bool changed = false;
  const LONG rc = change(*copy, changed);
  // An unchanged tree writes nothing, so a no-op never touches the file or its stamp.
  if (rc != ERROR_SUCCESS || !changed) return rc;
  std::string bytes = WriteRegedit4(*copy, h.rootName);
  if (!SaveAtomically(h.file, bytes)) return ERROR_CANTWRITE;
  h.root = std::move(copy);
  h.content = std::move(bytes);
  // The stamp of our own write, so the next Refresh does not take the file as changed by someone
  // else.
  h.stamp = Stamp(h.file);
  h.verifiedNs = 0;  // just written: compared again until it is old enough
  return ERROR_SUCCESS;
}

// ---- predefined keys and handles ----

struct Target {
  HKEY hive = 0;  // HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE
  std::vector<std::string> path;
  // For HKEY_CLASSES_ROOT this is 2, covering Software and Classes; such names cannot be deleted
  // through the handle.
  size_t fixed = 0;  // leading names that belong to the predefined key itself
  REGSAM access = KEY_ALL_ACCESS;
};

std::unordered_map<HKEY, Target> gHandles;
// Each opened handle gets the next value, 4 apart; values are not handed out again within the
// process.
HKEY gNextHandle = 0x1000;

bool Predefined(HKEY key, Target& t) {
  switch (key) {
    case HKEY_CURRENT_USER:
    case HKEY_LOCAL_MACHINE:
      t = Target{key, {}, 0, KEY_ALL_ACCESS};
      return true;
    case HKEY_CLASSES_ROOT:
      // HKEY_CLASSES_ROOT lives inside the user hive, so both share one file and one cache.
      t = Target{HKEY_CURRENT_USER, {"Software", "Classes"}, 2, KEY_ALL_ACCESS};
      return true;
    default:
      return false;
  }
}

bool Resolve(HKEY key, Target& t) {
  if (Predefined(key, t)) return true;
  const auto it = gHandles.find(key);
  if (it == gHandles.end()) return false;
  t = it->second;
  return true;
}

std::string RootName(HKEY hive) {
  return hive == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

Hive& HiveOf(HKEY hive) {
  const fs::path file = vb::UserFolder() / (RootName(hive) + ".reg");
  // Entries are made on first use and kept for the life of the process; the map key is the full
  // file path.
  Hive& h = gHives[file.string()];
  if (h.file.empty()) {
    h.file = file;
    h.rootName = RootName(hive);
  }
  return h;
}

// Splits "A\B\C"; a trailing backslash is allowed, empty names and line breaks are not.
LONG SplitPath(const char* subKey, std::vector<std::string>& out) {
  out.clear();
  // A null or empty sub-key names the handle's own key.
  if (!subKey || !*subKey) return ERROR_SUCCESS;
  std::string s(subKey);
  // Only one trailing backslash is dropped: "A\B\" gives A and B, while "\", "\A" and "A\\B" are
  // all ERROR_BAD_PATHNAME.
  if (s.back() == '\\') s.pop_back();
  if (s.empty() || s.front() == '\\') return ERROR_BAD_PATHNAME;
  size_t p = 0;
  while (true) {
    const size_t bs = s.find('\\', p);
    std::string part = s.substr(p, bs == std::string::npos ? bs : bs - p);
    if (part.empty()) return ERROR_BAD_PATHNAME;
    // Names of more than 255 bytes, or with CR or LF, are ERROR_INVALID_PARAMETER.
    if (part.size() > 255 || part.find_first_of("\r\n") != std::string::npos)
      return ERROR_INVALID_PARAMETER;
    out.push_back(std::move(part));
    if (bs == std::string::npos) break;
    p = bs + 1;
  }
  return ERROR_SUCCESS;
}

// Follows names from root; an empty path gives root itself, and a missing name anywhere gives
// null.
HiveKey* Walk(HiveKey* root, const std::vector<std::string>& path) {
  HiveKey* k = root;
  for (const auto& name : path) {
    if (!k) return nullptr;
    k = k->FindSubKey(name);
  }
  return k;
}

// The key a handle stands for, read fresh from its hive.
struct Located {
  Target t;
  Hive* h = nullptr;
  HiveKey* k = nullptr;
};

LONG Locate(HKEY key, REGSAM need, Located& at) {
  if (!Resolve(key, at.t)) return ERROR_INVALID_HANDLE;
  // Every bit asked for must be granted; need 0 always passes, and predefined keys carry
  // KEY_ALL_ACCESS.
  if ((at.t.access & need) != need) return ERROR_ACCESS_DENIED;
  at.h = &HiveOf(at.t.hive);
  Refresh(*at.h);
  if (!at.h->root) return ERROR_REGISTRY_CORRUPT;
  at.k = Walk(at.h->root.get(), at.t.path);
  // A missing key whose path holds only predefined names (Software\Classes not yet made) is just
  // not found; an opened key that has since gone is ERROR_KEY_DELETED.
  if (!at.k) return at.t.fixed == at.t.path.size() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
  return ERROR_SUCCESS;
}

HKEY NewHandle(Target t) {
  const HKEY h = gNextHandle;
  gNextHandle += 4;
  gHandles[h] = std::move(t);
  return h;
}

// Example: 10 bytes of data with *size 4 gives ERROR_MORE_DATA and *size 10; with data null, only
// *size is set, and the call succeeds.
LONG CopyOut(const std::string& bytes, BYTE* data, DWORD* size) {
  if (data && !size) return ERROR_INVALID_PARAMETER;
  if (!size) return ERROR_SUCCESS;
  const DWORD need = static_cast<DWORD>(bytes.size());
  if (data && *size < need) {
    *size = need;
    return ERROR_MORE_DATA;
  }
  if (data) std::memcpy(data, bytes.data(), bytes.size());
  *size = need;
  return ERROR_SUCCESS;
}

// The buffer must also hold the NUL: "Run" needs *size of at least 4 and comes back as 3. On
// ERROR_MORE_DATA *size is left unchanged.
LONG CopyName(const std::string& name, char* buffer, DWORD* size) {
  if (!buffer || !size) return ERROR_INVALID_PARAMETER;
  if (*size < name.size() + 1) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// A null name means the default value and is accepted; names with CR or LF are refused, as
// SplitPath refuses them in key names.
bool ValidValueName(const char* name) {
  return !name || std::strpbrk(name, "\r\n") == nullptr;
}

}  // namespace

// ---- the calls ----

LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD, const char*, DWORD, REGSAM access,
                    const void*, HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(gMutex);
  Located at;
  std::vector<std::string> rel;
  // The sub-key is checked before the hive is touched, so a bad name never reads the file.
  if (const LONG rc = SplitPath(subKey, rel); rc != ERROR_SUCCESS) return rc;
  // ERROR_FILE_NOT_FOUND is let through: the predefined names of HKEY_CLASSES_ROOT are made below
  // along with the rest.
  if (const LONG rc = Locate(key, 0, at); rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
    return rc;
  // The new handle gets the access asked for here.
  Target opened{at.t.hive, at.t.path, at.t.fixed, access};
  opened.path.insert(opened.path.end(), rel.begin(), rel.end());
  // An existing key is opened whatever the parent's access, and nothing is written.
  if (Walk(at.h->root.get(), opened.path)) {
    *result = NewHandle(std::move(opened));
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  }
  // Only creating a key needs KEY_CREATE_SUB_KEY on the parent handle.
  if ((at.t.access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
  if (opened.path.size() > 512) return ERROR_INVALID_PARAMETER;  // the registry's depth limit
  const LONG rc = Mutate(*at.h, [&](HiveKey& root, bool& changed) {
    // Walked again in the fresh copy, because another process may have deleted the parent between
    // Locate and the lock.
    HiveKey* parent = Walk(&root, at.t.path);
    if (!parent && at.t.fixed != at.t.path.size()) return ERROR_KEY_DELETED;
    HiveKey* k2 = &root;
    // Every name of the full path is passed to AddSubKey from the root down, so predefined names
    // that are missing are made too.
    for (const auto& name : opened.path)
      k2 = &k2->AddSubKey(name);
    changed = true;
    return ERROR_SUCCESS;
  });
  if (rc != ERROR_SUCCESS) return rc;
  *result = NewHandle(std::move(opened));
  if (disposition) *disposition = REG_CREATED_NEW_KEY;
  return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD, REGSAM access, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(gMutex);
  Located at;
  std::vector<std::string> rel;
  if (const LONG rc = SplitPath(subKey, rel); rc != ERROR_SUCCESS) return rc;
  // Unlike create, a missing Software\Classes under HKEY_CLASSES_ROOT fails here.
  if (const LONG rc = Locate(key, 0, at); rc != ERROR_SUCCESS) return rc;
  // Walks from the handle's own key, so only the relative names are looked up.
  if (!Walk(at.k, rel)) return ERROR_FILE_NOT_FOUND;
  Target opened{at.t.hive, at.t.path, at.t.fixed, access};
  opened.path.insert(opened.path.end(), rel.begin(), rel.end());
  *result = NewHandle(std::move(opened));
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  std::lock_guard lock(gMutex);
  Target t;
  // Closing a predefined key succeeds and changes nothing.
  if (Predefined(key, t)) return ERROR_SUCCESS;
  return gHandles.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, const char* valueName, DWORD*, DWORD* type, BYTE* data,
                     DWORD* dataSize) {
  std::lock_guard lock(gMutex);
  Located at;
  if (const LONG rc = Locate(key, KEY_QUERY_VALUE, at); rc != ERROR_SUCCESS) return rc;
  // A null name reads the default value.
  const HiveValue* v = at.k->FindValue(valueName ? valueName : "");
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->type;
  return CopyOut(v->data, data, dataSize);
}

LONG RegSetValueEx(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data,
                   DWORD dataSize) {
  // Checked before taking the lock; null data with size 0 stores an empty value.
  if (!ValidValueName(valueName) || (!data && dataSize)) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(gMutex);
  Located at;
  if (const LONG rc = Locate(key, KEY_SET_VALUE, at); rc != ERROR_SUCCESS) return rc;
  // Copied out of the caller's buffer before Mutate.
  const std::string bytes = data ? std::string(reinterpret_cast<const char*>(data), dataSize) : "";
  return Mutate(*at.h, [&](HiveKey& root, bool& changed) {
    // Walked again in the copy: a key removed by another process since Locate gives
    // ERROR_KEY_DELETED.
    HiveKey* target = Walk(&root, at.t.path);
    if (!target) return ERROR_KEY_DELETED;
    target->SetValue(valueName ? valueName : "", type, bytes);
    changed = true;
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValue(HKEY key, const char* valueName) {
  std::lock_guard lock(gMutex);
  Located at;
  if (const LONG rc = Locate(key, KEY_SET_VALUE, at); rc != ERROR_SUCCESS) return rc;
  return Mutate(*at.h, [&](HiveKey& root, bool& changed) {
    HiveKey* target = Walk(&root, at.t.path);
    if (!target) return ERROR_KEY_DELETED;
    if (!target->DeleteValue(valueName ? valueName : "")) return ERROR_FILE_NOT_FOUND;
    changed = true;
    return ERROR_SUCCESS;
  });
}

LONG RegQueryInfoKey(HKEY key, char* className, DWORD* classNameSize, DWORD*, DWORD* subKeys,
                     DWORD* maxSubKeyLen, DWORD* maxClassLen, DWORD* values, DWORD* maxValueNameLen,
                     DWORD* maxValueLen, DWORD* securityDescriptorSize, void* lastWriteTime) {
  std::lock_guard lock(gMutex);
  Located at;
  if (const LONG rc = Locate(key, KEY_QUERY_VALUE, at); rc != ERROR_SUCCESS) return rc;
  // No classes are kept: class, security descriptor size and last write time always come back
  // empty or zero.
  if (className && classNameSize && *classNameSize > 0) className[0] = '\0';
  if (classNameSize) *classNameSize = 0;
  if (subKeys) *subKeys = static_cast<DWORD>(at.k->subKeys.size());
  if (values) *values = static_cast<DWORD>(at.k->values.size());
  // Lengths in bytes, without a terminating NUL, matching what CopyName reports.
  DWORD longestKey = 0, longestName = 0, longestData = 0;
  for (const auto& s : at.k->subKeys)
    longestKey = std::max<DWORD>(longestKey, s->name.size());
  for (const auto& v : at.k->values) {
    longestName = std::max<DWORD>(longestName, v.name.size());
    longestData = std::max<DWORD>(longestData, v.data.size());
  }
  if (maxSubKeyLen) *maxSubKeyLen = longestKey;
  if (maxClassLen) *maxClassLen = 0;
  if (maxValueNameLen) *maxValueNameLen = longestName;
  if (maxValueLen) *maxValueLen = longestData;
  if (securityDescriptorSize) *securityDescriptorSize = 0;
  if (lastWriteTime) std::memset(lastWriteTime, 0, 8);  // a FILETIME
  return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY key, DWORD index, char* valueName, DWORD* valueNameSize, DWORD*, DWORD* type,
                  BYTE* data, DWORD* dataSize) {
  std::lock_guard lock(gMutex);
  Located at;
  if (const LONG rc = Locate(key, KEY_QUERY_VALUE, at); rc != ERROR_SUCCESS) return rc;
  // Indexes follow creation order and stay stable only while the key is not changed.
  if (index >= at.k->values.size()) return ERROR_NO_MORE_ITEMS;
  const HiveValue& v = at.k->values[index];
  if (const LONG rc = CopyName(v.name, valueName, valueNameSize); rc != ERROR_SUCCESS) return rc;
  if (type) *type = v.type;
  return CopyOut(v.data, data, dataSize);
}

LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD*, char* className,
                  DWORD* classNameSize, void* lastWriteTime) {
  std::lock_guard lock(gMutex);
  Located at;
  if (const LONG rc = Locate(key, KEY_ENUMERATE_SUB_KEYS, at); rc != ERROR_SUCCESS) return rc;
  if (index >= at.k->subKeys.size()) return ERROR_NO_MORE_ITEMS;
  if (const LONG rc = CopyName(at.k->subKeys[index]->name, name, nameSize); rc != ERROR_SUCCESS)
    return rc;
  if (className && classNameSize && *classNameSize > 0) className[0] = '\0';
  if (classNameSize) *classNameSize = 0;
  if (lastWriteTime) std::memset(lastWriteTime, 0, 8);
  return ERROR_SUCCESS;
}

namespace {

// Deletes handle key + subKey. whole: the key and everything below; else only a key
// without sub-keys. keepKey (tree delete without a name): empties the key but keeps it.
LONG DeleteKeyImpl(HKEY key, const char* subKey, bool whole) {
  std::lock_guard lock(gMutex);
  Located at;
  std::vector<std::string> rel;
  if (const LONG rc = SplitPath(subKey, rel); rc != ERROR_SUCCESS) return rc;
  if (const LONG rc = Locate(key, 0, at); rc != ERROR_SUCCESS) return rc;
  // The full path from the hive root to the key to delete.
  std::vector<std::string> path = at.t.path;
  path.insert(path.end(), rel.begin(), rel.end());
  // RegDeleteTree with no sub-key empties the handle's key but keeps it.
  const bool keepKey = whole && rel.empty();
  // Deleting a predefined key or one of its names is refused: RegDeleteKey(HKEY_CLASSES_ROOT, "")
  // gives path size 2 <= fixed 2.
  if (!keepKey && path.size() <= at.t.fixed) return ERROR_ACCESS_DENIED;  // a predefined key
  return Mutate(*at.h, [&](HiveKey& root, bool& changed) {
    HiveKey* target = Walk(&root, path);
    if (!target) return ERROR_FILE_NOT_FOUND;
    if (keepKey) {
      // Already empty: nothing is written.
      changed = !target->subKeys.empty() || !target->values.empty();
      target->subKeys.clear();
      target->values.clear();
      return ERROR_SUCCESS;
    }
    // RegDeleteKey leaves a key with sub-keys alone; its values do not stop the delete.
    if (!whole && !target->subKeys.empty()) return ERROR_ACCESS_DENIED;
    // path has at least fixed + 1 names here, and the parent exists because the target was found
    // under it.
    std::vector<std::string> parentPath(path.begin(), path.end() - 1);
    Walk(&root, parentPath)->RemoveSubKey(path.back());
    changed = true;
    return ERROR_SUCCESS;
  });
}

}  // namespace

LONG RegDeleteKey(HKEY key, const char* subKey) {
  return DeleteKeyImpl(key, subKey, false);
}

LONG RegDeleteTree(HKEY key, const char* subKey) {
  return DeleteKeyImpl(key, subKey, true);
}

// ---- where the hives live ----

fs::path HiveFolder() {
  return vb::UserFolder();
}

fs::path HiveFile(HKEY root) {
  Target t;
  // Only predefined keys have a file; HKEY_CLASSES_ROOT gives the user hive's file.
  if (!Predefined(root, t)) return {};
  return vb::UserFolder() / (RootName(t.hive) + ".reg");
}

std::string HiveProblem(HKEY root) {
  std::lock_guard lock(gMutex);
  Target t;
  if (!Predefined(root, t)) return "Not a predefined registry key";
  Hive& h = HiveOf(t.hive);
  // Refreshed first, so the message describes the file as it is now; empty means readable or
  // missing.
  Refresh(h);
  return h.problem;
}

// ---- C++ helpers ----

namespace {

std::string Describe(LONG code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
      return "not found";
    case ERROR_ACCESS_DENIED:
      return "access denied";
    case ERROR_INVALID_HANDLE:
      return "invalid handle";
    case ERROR_INVALID_PARAMETER:
      return "invalid parameter";
    case ERROR_BAD_PATHNAME:
      return "bad key name";
    case ERROR_CANTWRITE:
      return "the hive file cannot be written";
    case ERROR_KEY_DELETED:
      return "the key has been deleted";
    default:
      return "error " + std::to_string(code);
  }
}

[[noreturn]] void Throw(LONG code, HKEY root, const std::string& what) {
  std::string text = what + ": " + Describe(code);
  // For a corrupt hive, the hive's own message says more than the code.
  if (code == ERROR_REGISTRY_CORRUPT) text = what + ": " + HiveProblem(root);
  throw RegistryError(code, text);
}

HKEY RootOf(HKEY handle) {
  std::lock_guard lock(gMutex);
  Target t;
  // An unknown handle is reported against the user hive.
  if (!Resolve(handle, t)) return HKEY_CURRENT_USER;
  return t.hive;
}

}  // namespace

Key Key::Create(HKEY root, const std::string& path) {
  HKEY h = 0;
  // Always KEY_ALL_ACCESS; an existing key is opened rather than refused.
  const LONG rc = RegCreateKeyEx(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, &h, nullptr);
  if (rc != ERROR_SUCCESS) Throw(rc, root, "Cannot create registry key " + path);
  return Key(h, path);
}

std::optional<Key> Key::Open(HKEY root, const std::string& path, REGSAM access) {
  HKEY h = 0;
  const LONG rc = RegOpenKeyEx(root, path.c_str(), 0, access, &h);
  // A missing key is an empty optional; every other failure throws.
  if (rc == ERROR_FILE_NOT_FOUND) return std::nullopt;
  if (rc != ERROR_SUCCESS) Throw(rc, root, "Cannot open registry key " + path);
  return Key(h, path);
}

Key::Key(Key&& other) noexcept : handle_(other.handle_), path_(std::move(other.path_)) {
  // handle_ 0 means no handle, so the moved-from Key closes nothing.
  other.handle_ = 0;
}

Key& Key::operator=(Key&& other) noexcept {
  if (this != &other) {
    if (handle_) RegCloseKey(handle_);
    handle_ = other.handle_;
    path_ = std::move(other.path_);
    other.handle_ = 0;
  }
  return *this;
}

Key::~Key() {
  if (handle_) RegCloseKey(handle_);
}

void Key::Check(LONG code, const std::string& what) const {
  if (code != ERROR_SUCCESS) Throw(code, RootOf(handle_), what + " in registry key " + path_);
}

std::optional<std::string> Key::GetString(const std::string& name) const {
  DWORD type = 0, size = 0;
  // First call with no buffer only learns type and size.
  LONG rc = RegQueryValueEx(handle_, name.c_str(), nullptr, &type, nullptr, &size);
  if (rc == ERROR_FILE_NOT_FOUND) return std::nullopt;
  Check(rc, "Cannot read value " + name);
  // Values of other types read as absent rather than failing.
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  std::string data(size, '\0');
  rc = RegQueryValueEx(handle_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                       &size);
  Check(rc, "Cannot read value " + name);
  data.resize(size);
  // One terminating NUL is dropped: "abc\0" gives "abc", and data without one is kept whole.
  if (!data.empty() && data.back() == '\0') data.pop_back();
  return data;
}

std::optional<uint32_t> Key::GetDword(const std::string& name) const {
  DWORD type = 0, size = 4;
  BYTE bytes[4] = {};
  LONG rc = RegQueryValueEx(handle_, name.c_str(), nullptr, &type, bytes, &size);
  // A value longer than 4 bytes answers ERROR_MORE_DATA and counts as no DWORD.
  if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_MORE_DATA) return std::nullopt;
  Check(rc, "Cannot read value " + name);
  if (type != REG_DWORD || size != 4) return std::nullopt;
  // Little-endian: bytes 78 56 34 12 (hex) give 0x12345678.
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void Key::SetString(const std::string& name, const std::string& text) {
  // size + 1 stores the NUL that c_str supplies, so WriteRegedit4 can write the value as quoted
  // text.
  Check(RegSetValueEx(handle_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                      static_cast<DWORD>(text.size() + 1)),
        "Cannot write value " + name);
}

void Key::SetDword(const std::string& name, uint32_t value) {
  const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                         static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  Check(RegSetValueEx(handle_, name.c_str(), 0, REG_DWORD, bytes, 4), "Cannot write value " + name);
}

void Key::DeleteValue(const std::string& name) {
  const LONG rc = RegDeleteValue(handle_, name.c_str());
  // Deleting a value that is already gone is not an error.
  if (rc != ERROR_FILE_NOT_FOUND) Check(rc, "Cannot delete value " + name);
}

namespace {

// Names by index until the call runs out of them.
template <typename EnumCall>
std::vector<std::string> EnumNames(EnumCall call, size_t longest) {
  std::vector<std::string> names;
  // One more byte for the NUL that CopyName writes.
  std::string buf(longest + 1, '\0');
  for (DWORD i = 0;; ++i) {
    // Reset on each pass, because a successful call shrinks size to the name's length.
    DWORD size = static_cast<DWORD>(buf.size());
    const LONG rc = call(i, buf.data(), &size);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) break;  // the caller's call records why
    names.emplace_back(buf.data(), size);
  }
  return names;
}

}  // namespace

std::vector<std::string> Key::ValueNames() const {
  DWORD longest = 0;
  // The longest value name sizes the buffer for EnumNames.
  Check(RegQueryInfoKey(handle_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        &longest, nullptr, nullptr, nullptr),
        "Cannot list the values");
  LONG failed = ERROR_SUCCESS;
  auto names = EnumNames(
      [&](DWORD i, char* buf, DWORD* size) {
        const LONG rc = RegEnumValue(handle_, i, buf, size, nullptr, nullptr, nullptr, nullptr);
        // The code of the first failure that is not the end of the list is kept, so Check can
        // throw it once the loop has stopped.
        if (rc != ERROR_SUCCESS && rc != ERROR_NO_MORE_ITEMS) failed = rc;
        return rc;
      },
      longest);
  Check(failed, "Cannot list the values");
  return names;
}

std::vector<std::string> Key::SubKeyNames() const {
  LONG failed = ERROR_SUCCESS;
  auto names = EnumNames(
      [&](DWORD i, char* buf, DWORD* size) {
        const LONG rc = RegEnumKeyEx(handle_, i, buf, size, nullptr, nullptr, nullptr, nullptr);
        if (rc != ERROR_SUCCESS && rc != ERROR_NO_MORE_ITEMS) failed = rc;
        return rc;
      },
      255);
  Check(failed, "Cannot list the sub-keys");
  return names;
}

}  // namespace reg
