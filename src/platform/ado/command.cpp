/*
 * Implements the parameters of a command and the running of it. Setting the command text
 * translates its Jet SQL and creates one Variant parameter per name the translation reports.
 * Append fills positions by name or in order. Execute lays any positional values over the
 * parameters' own values, compiles or reuses a statement on the open connection, binds the values
 * and hands the statement to a new Recordset. A prepared command keeps its statement until the
 * text or connection is set again or the connection's generation changes; otherwise the statement
 * is held by a guard for that one call.
 */
#include "platform/ado/command.h"

#include <sqlite3.h>

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/statement.h"
#include "platform/vb/error.h"
#include "platform/vb/text_search.h"

namespace ado {
namespace {

// Strips one leading @, so "@id" and "id" name the same parameter.
std::string Bare(const std::string& name) {
  return !name.empty() && name[0] == '@' ? name.substr(1) : name;
}

[[noreturn]] void NotFound(const std::string& what) {
  RaiseAdo(err::kItemNotFound,
           "Item cannot be found in the collection corresponding to the requested name or "
           "ordinal (" +
               what + ").");
}

}  // namespace

Parameter& Parameters::Item(const std::string& name) {
  for (auto& p : items_)
    if (vb::SameText(Bare(p->Name()), Bare(name))) return *p;
  NotFound(name);
}

Parameter& Parameters::Item(int32_t index) {
  // Positions are zero-based, from 0 to Count() - 1.
  if (index < 0 || index >= Count()) NotFound(std::to_string(index));
  return *items_[static_cast<size_t>(index)];
}

void Parameters::Append(const std::shared_ptr<Parameter>& p) {
  if (!p) vb::Raise(vb::err::kObjectNotSet);
  for (auto& slot : items_) {
    if (vb::SameText(Bare(slot->Name()), Bare(p->Name()))) {
      slot = p;
      ++appended_;
      return;
    }
  }
  // With text parameters a and b, a first unnamed Append fills position 0 and a second fills
  // position 1; a third is added after them.
  if (appended_ < items_.size()) {
    items_[appended_++] = p;
    return;
  }
  items_.push_back(p);
  ++appended_;
}

Command::Command() = default;

Command::~Command() {
  Release();
}

void Command::Release() {
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
}

void Command::ActiveConnection(std::shared_ptr<Connection> cn) {
  // A statement compiled against the previous connection is finalized.
  Release();
  connection_ = std::move(cn);
}

void Command::CommandText(const std::string& text) {
  Release();
  text_ = text;
  translated_ = TranslateJetSql(text);
  // Anything appended before is discarded, and unnamed appends start again at position 0.
  parameters_.items_.clear();
  parameters_.appended_ = 0;
  for (const std::string& name : translated_.parameters)
    parameters_.items_.push_back(
        std::make_shared<Parameter>(name, adVariant, adParamInput, 0, vb::Variant()));
}

std::shared_ptr<Parameter> Command::CreateParameter(const std::string& name, DataTypeEnum type,
                                                    ParameterDirectionEnum direction, int32_t size,
                                                    const vb::Variant& value) {
  return std::make_shared<Parameter>(name, type, direction, size, value);
}

std::vector<vb::Variant> Command::ParameterValues() const {
  std::vector<vb::Variant> values;
  values.reserve(parameters_.items_.size());
  for (const auto& p : parameters_.items_)
    values.push_back(p->Value());
  return values;
}

std::shared_ptr<Recordset> Command::Execute(int32_t* recordsAffected, const vb::Variant& parameters,
                                            int32_t /*options*/) {
  std::vector<vb::Variant> values = ParameterValues();
  if (parameters.IsArray()) {
    const vb::Array& a = parameters.GetArray();
    if (a.Dimensions() != 1) vb::Raise(vb::err::kTypeMismatch);
    std::vector<vb::Variant> given;
    // Array elements are taken from LBound upward, so the lowest index binds to position 0.
    for (int32_t i = a.LBound(); i <= a.UBound(); ++i)
      given.push_back(a(i));
    // Values past the array keep what Parameters holds.
    for (size_t i = given.size(); i < values.size(); ++i)
      given.push_back(values[i]);
    values = std::move(given);
  } else if (!parameters.IsEmpty()) {
    // A single non-array value sets only the first position; at() throws std::out_of_range when
    // the text has no parameters.
    values.at(0) = parameters;
  }
  return Execute(values, recordsAffected);
}

std::shared_ptr<Recordset> Command::Execute(const std::vector<vb::Variant>& values,
                                            int32_t* recordsAffected) {
  if (!connection_ || connection_->State() != adStateOpen)
    RaiseAdo(err::kInvalidConnection,
             "The connection cannot be used to perform this operation. It is either closed or "
             "invalid in this context.");
  if (text_.empty()) RaiseAdo(err::kSyntax, "Command text was not set for the command object.");
  connection_->CountStatement();
  // The generation moves on at every Open and Close, so a statement kept from before then is
  // recompiled.
  if (stmt_ && stmtGeneration_ != connection_->Generation()) Release();
  StatementGuard once;
  sqlite3_stmt* stmt = stmt_;
  if (!stmt) {
    stmt = Compile(*connection_, translated_.sql);
    if (prepared_) {
      stmt_ = stmt;
      stmtGeneration_ = connection_->Generation();
    } else {
      once.stmt = stmt;
    }
  }
  // A reused statement is reset to its start and loses the previous run's bindings before the new
  // values are bound.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  BindValues(*connection_, stmt, translated_, values);
  auto rs = std::make_shared<Recordset>();
  rs->OpenCompiled(connection_, stmt, recordsAffected);
  return rs;
}

}  // namespace ado
