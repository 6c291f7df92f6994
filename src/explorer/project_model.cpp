#include "explorer/project_model.h"

#include <vector>

#include "platform/vb/ansi.h"
#include "platform/vb/strings.h"

namespace zazav {

std::string KeyText(const vb::Variant& VarIndex) {
  if (VarIndex.IsString()) return VarIndex.GetString();
  return vb::CStr(VarIndex);
}

std::string FoldKey(std::string_view key) {
  std::string folded;
  vb::AnsiCaseRules::InUse().UpperInto(key, folded);
  return folded;
}

namespace {

// Blocks of one size taken from the heap, handed out front to back; nothing is given back
// before the whole arena goes. The blocks stay below the size the allocator maps pages for, so
// memory a dropped model freed is used again without new page faults.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() {
    for (void* b : blocks_)
      ::operator delete(b);
  }
  void* allocate(size_t bytes, size_t alignment) {
    size_t at = (used_ + alignment - 1) & ~(alignment - 1);
    if (blocks_.empty() || at + bytes > kBlock) {
      if (bytes > kBlock) return Oversized(bytes);
      blocks_.push_back(::operator new(kBlock));
      at = 0;
    }
    used_ = at + bytes;
    return static_cast<char*>(blocks_.back()) + at;
  }
  void deallocate(void*, size_t, size_t) {}
  size_t references = 0;  // the scope, and every node made in the arena

 private:
  static constexpr size_t kBlock = 32 * 1024;
  void* Oversized(size_t bytes) {
    // Kept before the current block, which stays the one being filled.
    void* b = ::operator new(bytes);
    blocks_.insert(blocks_.end() - (blocks_.empty() ? 0 : 1), b);
    return b;
  }
  std::vector<void*> blocks_;
  size_t used_ = 0;
};

// The arena of the open ModelArenaScope on this thread; none outside a scope. Arenas and the
// model live on the user-interface thread only, so their reference count is a plain number.
Arena*& CurrentArena() {
  thread_local Arena* arena = nullptr;
  return arena;
}

void Hold(Arena* arena) {
  ++arena->references;
}

void Drop(Arena* arena) {
  if (--arena->references == 0) delete arena;
}

// Allocates from an arena that each node (through its control block) keeps alive.
template <class T>
struct ArenaAllocator {
  using value_type = T;
  Arena* arena;
  explicit ArenaAllocator(Arena* a) : arena(a) { Hold(arena); }
  ArenaAllocator(const ArenaAllocator& other) : arena(other.arena) { Hold(arena); }
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena) {
    Hold(arena);
  }
  ArenaAllocator& operator=(const ArenaAllocator&) = delete;
  ~ArenaAllocator() { Drop(arena); }
  T* allocate(size_t n) { return static_cast<T*>(arena->allocate(n * sizeof(T), alignof(T))); }
  void deallocate(T* p, size_t n) { arena->deallocate(p, n * sizeof(T), alignof(T)); }
  template <class U>
  bool operator==(const ArenaAllocator<U>& other) const {
    return arena == other.arena;
  }
};

template <class T>
std::shared_ptr<T> MakeNode() {
  if (Arena* arena = CurrentArena()) return std::allocate_shared<T>(ArenaAllocator<T>(arena));
  return std::make_shared<T>();
}

// The key of a whole number: its decimal text, which upper-casing leaves as it is.
std::string NumberKey(int32_t n) {
  static const auto small = [] {
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i)
      keys.push_back(std::to_string(i));
    return keys;
  }();
  return n >= 0 && n < 100 ? small[static_cast<size_t>(n)] : std::to_string(n);
}

}  // namespace

std::shared_ptr<cTypeProcedures> cNameProcedures::item(const vb::Variant& VarIndex) {
  return ItemOr(KeyText(VarIndex), [&](std::string_view) {
    auto child = MakeNode<cTypeProcedures>();
    child->vbext(vb::CInt(VarIndex));
    return child;
  });
}

std::shared_ptr<cTypeProcedures> cNameProcedures::item(int32_t kind) {
  return children_.FindOrAppend(NumberKey(kind), [&] {
    if (kind < INT16_MIN || kind > INT16_MAX) vb::Raise(vb::err::kOverflow);
    auto child = MakeNode<cTypeProcedures>();
    child->vbext(static_cast<int16_t>(kind));
    return child;
  });
}

std::shared_ptr<cNameProcedures> cComponentes::item(const vb::Variant& VarIndex) {
  return item(std::string_view(KeyText(VarIndex)));
}

std::shared_ptr<cNameProcedures> cComponentes::item(std::string_view name) {
  return ItemOr(name, [](std::string_view text) {
    auto child = MakeNode<cNameProcedures>();
    child->Name(std::string(text));
    return child;
  });
}

std::shared_ptr<cComponentes> cTypeComponentes::item(const vb::Variant& VarIndex) {
  return item(std::string_view(KeyText(VarIndex)));
}

std::shared_ptr<cComponentes> cTypeComponentes::item(std::string_view name) {
  return ItemOr(name, [](std::string_view text) {
    auto child = MakeNode<cComponentes>();
    child->Name(std::string(text));
    return child;
  });
}

std::shared_ptr<cTypeComponentes> cProjectes::item(const vb::Variant& VarIndex) {
  return ItemOr(KeyText(VarIndex), [&](std::string_view) {
    auto child = MakeNode<cTypeComponentes>();
    child->TypeComponent(vb::CLng(VarIndex));
    return child;
  });
}

std::shared_ptr<cTypeComponentes> cProjectes::item(int32_t componentType) {
  return children_.FindOrAppend(NumberKey(componentType), [&] {
    auto child = MakeNode<cTypeComponentes>();
    child->TypeComponent(componentType);
    return child;
  });
}

ModelArenaScope::ModelArenaScope() : previous_(CurrentArena()) {
  Arena* arena = new Arena();
  Hold(arena);
  CurrentArena() = arena;
}

ModelArenaScope::~ModelArenaScope() {
  Drop(CurrentArena());
  CurrentArena() = static_cast<Arena*>(previous_);
}

std::string ProjectKey(std::string_view displayKey, std::string_view fullFileName) {
  // CR LF stands in neither a project's name nor a file name, so no two projects meet by it.
  std::string key(displayKey);
  key += "\r\n";
  key += fullFileName;
  return key;
}

std::string ProjectKey(const cProjectes& project) {
  return ProjectKey(project.Name(), project.FullFileName());
}

std::shared_ptr<cProjectes> cProjecteses::item(const vb::Variant& VarIndex) {
  return ItemOr(KeyText(VarIndex), [](std::string_view text) {
    auto child = MakeNode<cProjectes>();
    child->Name(std::string(text));
    return child;
  });
}

std::shared_ptr<cProjectes> cProjecteses::item(std::string_view displayKey,
                                               std::string_view fullFileName) {
  return ItemOr(ProjectKey(displayKey, fullFileName), [&](std::string_view) {
    auto child = MakeNode<cProjectes>();
    child->Name(std::string(displayKey));
    child->FullFileName(std::string(fullFileName));
    return child;
  });
}

}  // namespace zazav
