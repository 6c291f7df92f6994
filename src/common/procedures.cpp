#include "common/procedures.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "platform/vb/ansi.h"
#include "platform/vb/error.h"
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
    if (IsEventProcedureOf(name, o)) return true;
  return false;
}

std::string TrimSpaces(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

bool IsEventProcedureOf(const std::string& procedureName, const std::string& objectName) {
  const size_t underscore = procedureName.rfind('_');
  if (underscore == std::string::npos || underscore != objectName.size()) return false;
  // Tables of many procedures ask this for every control: plain letters are compared here, and
  // only a name with a letter of the code page's upper half goes through the case mapping.
  for (size_t i = 0; i < underscore; ++i) {
    const auto a = static_cast<unsigned char>(procedureName[i]);
    const auto b = static_cast<unsigned char>(objectName[i]);
    if (a == b) continue;
    if ((a | b) & 0x80)
      return vb::AnsiLCase(procedureName.substr(0, underscore)) == vb::AnsiLCase(objectName);
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (lower(a) != lower(b)) return false;
  }
  return true;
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
      if (!LinesOfKind(cm, name, kind).Holds(line)) continue;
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
    auto controls = vbide::Need(designer->VBControls());
    const int32_t count = controls.Count();
    if (count == 0) return vb::Variant();
    vb::Array names(1, count);
    for (int32_t i = 1; i <= count; ++i)
      names(i) = vbide::Need(vbide::Need(controls.Item(i)).Properties()).Item("Name")->Value();
    return vb::Variant(std::move(names));
  });
}

vb::Variant AllNameProcedures(const std::shared_ptr<vbide::CodeModule>& module,
                              const std::string& extraObjectName) {
  ProcGuard proc("mFunctions", "AllNameProcedures");
  vb::Variant result;
  if (!module) return result;

  using Row = std::array<vb::Variant, 12>;  // index 0 unused, columns 1..11
  std::vector<Row> rows;
  std::unordered_map<std::string, size_t> rowOfName;
  int32_t line = 0;
  int32_t lastLine = 0;
  if (!proc.Step(10, [&] {
        line = module->CountOfDeclarationLines() + 1;
        lastLine = module->CountOfLines();
      }))
    return result;
  while (line <= lastLine) {
    std::string name;
    if (!proc.Step(20, [&] { name = module->ProcOfLine(line); })) return result;
    if (name.empty()) {  // a line outside every procedure: nothing to record
      ++line;
      continue;
    }
    // Rows are found by the exact name, letter case included.
    auto [found, isNew] = rowOfName.try_emplace(name, rows.size());
    const size_t row = found->second;
    if (isNew) {
      rows.emplace_back();
      rows.back()[kColName] = name;
    }
    int32_t first = 0, second = 0, header = 0, count = 0;
    StartEndLineProc(module, name, line, first, second, header, count);
    if (count <= 0) {  // no kind holds the line: step on and store nothing
      ++line;
      continue;
    }
    line += count;
    rows[row][first] = header;
    rows[row][second] = count;
  }
  if (rows.empty()) return result;

  std::vector<std::string> controls = ControlNames(module);
  if (!controls.empty()) {
    auto moveToEventPair = [](Row& r) {
      r[kColEventLine] = r[kColProcLine];
      r[kColEventCount] = r[kColProcCount];
      r[kColProcLine] = vb::Variant();
      r[kColProcCount] = vb::Variant();
    };
    for (Row& r : rows) {
      const std::string& name = r[kColName].GetString();
      if (name.find('_') != std::string::npos && IsEventOfAny(name, controls)) moveToEventPair(r);
    }
    if (!extraObjectName.empty()) {
      for (Row& r : rows) {
        const std::string& name = r[kColName].GetString();
        // A row already moved (a control of the designer of that name) keeps its lines.
        if (name.find('_') != std::string::npos && r[kColEventLine].IsEmpty() &&
            IsEventProcedureOf(name, extraObjectName))
          moveToEventPair(r);
      }
    }
  }

  vb::Array table(1, static_cast<int32_t>(rows.size()), 1, kColEventCount);
  for (size_t r = 0; r < rows.size(); ++r)
    for (int32_t c = kColName; c <= kColEventCount; ++c)
      table(static_cast<int32_t>(r) + 1, c) = std::move(rows[r][c]);
  result = vb::Variant(std::move(table));
  return result;
}

std::string JoinContinuedLines(const std::string& text) {
  static const std::string kJoin = " _\r\n";
  std::string result;
  std::string rest = text;
  do {
    const size_t at = rest.find(kJoin);
    if (at == std::string::npos) {
      result += rest;
      break;
    }
    result += rest.substr(0, at) + " ";
    rest = TrimSpaces(rest.substr(at + kJoin.size()));
  } while (!rest.empty());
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
