#include "common/procedures.h"

#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/vb/ansi.h"
#include "platform/vb/error.h"
#include "platform/vb/names.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/code_text.h"
#include "platform/vbide/vbide.h"
#include "runtime/proc_guard.h"

namespace zazav::mFunctions {

namespace {

bool IsProcedureMissing(const vb::VbError& e) {
  return e.Number() == vb::err::kSubOrFunctionNotDefined;
}

// The lines of one kind of a procedure; absent (0, 0) when the module lacks that kind.
struct KindLines {
  int32_t start = 0;
  int32_t count = 0;
  bool Holds(int32_t line) const { return start <= line && line < start + count; }
};

KindLines LinesOfKind(vbide::CodeModule& module, const std::string& name, int32_t kind) {
  KindLines k;
  try {
    k.count = module.ProcCountLines(name, static_cast<vbide::vbext_ProcKind>(kind));
    k.start = module.ProcStartLine(name, static_cast<vbide::vbext_ProcKind>(kind));
  } catch (const vb::VbError& e) {
    if (!IsProcedureMissing(e)) throw;
    return KindLines{};
  }
  return k;
}

// The line lies in a procedure of that name and kind, any copy of it (see ProcedureAtLine).
bool HoldsLine(vbide::CodeModule& module, const std::string& name, int32_t kind, int32_t line) {
  try {
    const ProcedurePlace at = ProcedureAtLine(module, name, kind, line);
    return KindLines{at.start, at.count}.Holds(line);
  } catch (const vb::VbError& e) {
    if (!IsProcedureMissing(e)) throw;
    return false;
  }
}

std::vector<std::string> ControlNames(const std::shared_ptr<vbide::CodeModule>& module) {
  std::vector<std::string> names;
  vb::Variant list = VBAArrayControlName(module);
  if (!list.IsArray()) return names;
  const vb::Array& a = list.GetArray();
  for (int32_t i = a.LBound(); i <= a.UBound(); ++i) {
    const vb::Variant& v = a(i);
    names.push_back(v.IsString() ? v.GetString() : std::string());
  }
  return names;
}

bool IsEventOfAny(const std::string& name, const std::vector<std::string>& objects) {
  for (const std::string& o : objects)
    if (vb::IsEventProcedureOf(name, o)) return true;
  return false;
}

}  // namespace

ProcedurePlace ProcedureAtLine(vbide::CodeModule& module, const std::string& name, int32_t kind,
                               int32_t line) {
  const auto k = static_cast<vbide::vbext_ProcKind>(kind);
  ProcedurePlace at;
  at.count = module.ProcCountLines(name, k);
  at.start = module.ProcStartLine(name, k);
  at.body = module.ProcBodyLine(name, k);
  if (at.start <= line && line < at.start + at.count) return at;
  // Another copy: the queries by name answer only the first.
  const vbide::ProcIndex& index = module.Index();
  const std::vector<int> copies = index.FindAll(name, k);
  for (size_t c = 1; c < copies.size(); ++c) {
    const vbide::ProcIndex::Lines l = index.LinesOf(static_cast<size_t>(copies[c]));
    if (l.start <= line && line < l.start + l.count)
      return ProcedurePlace{l.start, l.body, l.count, static_cast<int32_t>(c)};
  }
  return at;
}

int32_t ReturnTypeProcedure(const std::shared_ptr<vbide::CodeModule>& module,
                            const std::string& name, int32_t line, bool eventTest) {
  ProcGuard proc("mFunctions", "ReturnTypeProcedure");
  int32_t answer = kProcSubOrFunction;
  // From here on the procedure handles its own errors: a missing kind is skipped, anything else
  // ends it with the answer reached so far, unreported.
  return LeaveQuietly(answer, [&] {
    vbide::CodeModule& cm = vbide::Need(module);
    for (int32_t kind :
         {kProcSubOrFunction, kProcPropertySet, kProcPropertyGet, kProcPropertyLet}) {
      if (!HoldsLine(cm, name, kind, line)) continue;
      if (kind != kProcSubOrFunction || !eventTest) return kind;
      if (name.find('_') == std::string::npos) return answer;
      if (IsEventOfAny(name, ControlNames(module))) answer = kProcControlEvent;
      return answer;
    }
    return answer;
  });
}

void StartEndLineProc(const std::shared_ptr<vbide::CodeModule>& module, const std::string& name,
                      int32_t line, int32_t& firstColumn, int32_t& secondColumn,
                      int32_t& headerLine, int32_t& lineCount) {
  ProcGuard proc("mFunctions", "StartEndLineProc");
  firstColumn = secondColumn = headerLine = lineCount = 0;
  // Any failure other than a missing kind ends the procedure with the outputs as they stood.
  LeaveQuietly([&] {
    vbide::CodeModule& cm = vbide::Need(module);
    // The kinds are tried in the order Sub or Function, Set, Let, Get; the first that holds
    // the line answers, so the later ones are only asked for when needed.
    const std::array<std::pair<int32_t, int32_t>, 4> order = {{{kProcSubOrFunction, kColProcLine},
                                                               {kProcPropertySet, kColSetLine},
                                                               {kProcPropertyLet, kColLetLine},
                                                               {kProcPropertyGet, kColGetLine}}};
    for (const auto& [kind, column] : order) {
      const KindLines lines = LinesOfKind(cm, name, kind);
      if (!lines.Holds(line)) continue;
      const int32_t body = cm.ProcBodyLine(name, static_cast<vbide::vbext_ProcKind>(kind));
      firstColumn = column;
      secondColumn = column + 1;
      headerLine = body;
      lineCount = lines.count;
      return;
    }
  });
}

vb::Variant VBAArrayControlName(const std::shared_ptr<vbide::CodeModule>& module) {
  ProcGuard proc("mFunctions", "VBAArrayControlName");
  // Any failure answers Empty, unreported.
  return LeaveQuietly(vb::Variant(), [&] {
    if (!module) return vb::Variant();
    auto component = module->Parent();
    auto designer = vbide::Need(component).Designer();
    if (!designer) return vb::Variant();
    // For Each: an index reaches its control by walking the designer from its first.
    const auto controls = vbide::Need(designer->VBControls()).All();
    if (controls.empty()) return vb::Variant();
    vb::Array names(1, static_cast<int32_t>(controls.size()));
    int32_t i = 0;
    for (const auto& control : controls)
      names(++i) = vbide::Need(vbide::Need(control).Properties()).Item("Name")->Value();
    return vb::Variant(std::move(names));
  });
}

namespace {

// The groups of a module's procedure names that are equal without letter case: an
// open-addressing table of group numbers over the names themselves, so that a module of
// thousands of procedures is grouped without an allocation per name.
class NameGroups {
 public:
  NameGroups(const vb::AnsiCaseRules& rules, size_t names) : rules_(rules) {
    size_t capacity = 16;
    while (capacity < names * 2)
      capacity <<= 1;
    slots_.assign(capacity, kFree);
    mask_ = capacity - 1;
    names_.reserve(names);
  }

  // The group of the name; a new one (isNew) when no name of it was seen yet.
  uint32_t Find(std::string_view name, bool& isNew) {
    size_t h = Hash(name);
    for (size_t i = h & mask_;; i = (i + 1) & mask_) {
      if (slots_[i] == kFree) {
        slots_[i] = static_cast<uint32_t>(names_.size());
        names_.push_back(name);
        isNew = true;
        return slots_[i];
      }
      if (vb::SameText(names_[slots_[i]], name)) {
        isNew = false;
        return slots_[i];
      }
    }
  }

 private:
  static constexpr uint32_t kFree = 0xFFFFFFFFu;
  size_t Hash(std::string_view s) const {
    uint64_t h = 1469598103934665603ull;
    for (char c : s)
      h = (h ^ static_cast<unsigned char>(rules_.Lower(c))) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }

  const vb::AnsiCaseRules& rules_;
  std::vector<uint32_t> slots_;
  std::vector<std::string_view> names_;
  size_t mask_ = 0;
};

// The table pair of an IDE procedure kind.
int PairOfKind(vbide::vbext_ProcKind kind) {
  switch (kind) {
    case vbide::vbext_pk_Set:
      return 0;
    case vbide::vbext_pk_Let:
      return 1;
    case vbide::vbext_pk_Get:
      return 2;
    default:
      return 3;
  }
}

std::string LowerText(const vb::AnsiCaseRules& rules, std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = rules.Lower(c);
  return out;
}

}  // namespace

std::vector<ProcedureRow> ProcedureRows(const std::shared_ptr<vbide::CodeModule>& module,
                                        const std::string& extraObjectName) {
  std::vector<ProcedureRow> rows;
  if (!module) return rows;
  const vbide::ProcIndex& index = module->Index();
  const auto& procs = index.procs;
  if (procs.empty()) return rows;
  const vb::AnsiCaseRules rules;

  // The procedure ranges follow one another from the end of the declarations to the module's
  // end, so taking them in order is walking the module line by line. A procedure whose name
  // and kind came before answers none of the IDE's queries by name: it records nothing.
  struct Group {
    uint32_t row;   // the row of the group's first spelling
    uint8_t kinds;  // the kinds recorded, one bit per vbext_ProcKind
  };
  std::vector<Group> groups;
  groups.reserve(procs.size());
  rows.reserve(procs.size());
  std::unordered_map<std::string_view, uint32_t> otherSpellings;  // rows of later spellings
  NameGroups names(rules, procs.size());
  bool anyUnderscore = false;
  for (const vbide::ProcIndex::Proc& p : procs) {
    const std::string_view name = p.name;
    bool isNew = false;
    const uint32_t g = names.Find(name, isNew);
    uint32_t row;
    if (isNew) {
      row = static_cast<uint32_t>(rows.size());
      groups.push_back({row, 0});
      rows.push_back({name, {}});
      anyUnderscore = anyUnderscore || name.find('_') != std::string_view::npos;
    } else if (rows[groups[g].row].name == name) {
      row = groups[g].row;
    } else {
      auto [it, added] = otherSpellings.try_emplace(name, static_cast<uint32_t>(rows.size()));
      if (added) rows.push_back({name, {}});
      row = it->second;
    }
    const uint8_t bit = static_cast<uint8_t>(1u << (static_cast<unsigned>(p.kind) & 3u));
    if (groups[g].kinds & bit) continue;
    groups[g].kinds |= bit;
    rows[row].pairs[static_cast<size_t>(PairOfKind(p.kind))] = {p.body, p.count};
  }
  if (!anyUnderscore) return rows;

  // Event procedures of the designer's controls: the part of the name before its last "_" is a
  // control's name.
  std::unordered_set<std::string> controls;
  vb::Variant list = VBAArrayControlName(module);
  if (list.IsArray()) {
    const vb::Array& a = list.GetArray();
    for (int32_t i = a.LBound(); i <= a.UBound(); ++i) {
      const vb::Variant& v = a(i);
      controls.insert(LowerText(rules, v.IsString() ? v.GetString() : std::string()));
    }
  }
  if (controls.empty()) return rows;
  const std::string extra = LowerText(rules, extraObjectName);
  for (ProcedureRow& r : rows) {
    const size_t underscore = r.name.rfind('_');
    if (underscore == std::string_view::npos) continue;
    const std::string object = LowerText(rules, r.name.substr(0, underscore));
    if (!controls.count(object) && (extra.empty() || object != extra)) continue;
    ProcedureLines& proc = r.pairs[3];
    if (!proc.Present()) continue;
    r.pairs[4] = proc;
    proc = ProcedureLines{};
  }
  return rows;
}

vb::Variant AllNameProcedures(const std::shared_ptr<vbide::CodeModule>& module,
                              const std::string& extraObjectName) {
  ProcGuard proc("mFunctions", "AllNameProcedures");
  vb::Variant result;
  if (!module) return result;
  std::vector<ProcedureRow> rows;
  if (!proc.Step(10, [&] { rows = ProcedureRows(module, extraObjectName); })) return result;
  if (rows.empty()) return result;
  vb::Array table(1, static_cast<int32_t>(rows.size()), 1, kColEventCount);
  for (size_t r = 0; r < rows.size(); ++r) {
    const int32_t row = static_cast<int32_t>(r) + 1;
    table(row, kColName) = std::string(rows[r].name);
    for (int k = 0; k < kProcedurePairs; ++k) {
      const ProcedureLines& lines = rows[r].pairs[static_cast<size_t>(k)];
      if (!lines.Present()) continue;
      table(row, kPairColumn[static_cast<size_t>(k)]) = lines.bodyLine;
      table(row, kPairColumn[static_cast<size_t>(k)] + 1) = lines.countLines;
    }
  }
  result = vb::Variant(std::move(table));
  return result;
}

std::string DeleteUnderline(const std::string& text) {
  ProcGuard proc("mFunctions", "DeleteUnderline");
  std::string result;
  proc.Step(10, [&] { result = JoinContinuedLines(text); });
  return result;
}

int32_t DopLine(const std::string& text) {
  ProcGuard proc("mFunctions", "DopLine");
  int32_t count = 0;
  proc.Step(10, [&] {
    size_t start = 0;
    for (;;) {
      const size_t end = text.find("\r\n", start);
      const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
      if (line.empty() || line.back() != '_') break;
      ++count;
      if (end == std::string::npos) break;
      start = end + 2;
    }
  });
  return count;
}

}  // namespace zazav::mFunctions
