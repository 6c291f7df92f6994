#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/ado.h"
#include "platform/ado/jet_sql.h"
#include "platform/vb/variant.h"

struct sqlite3_stmt;

namespace ado {

class Connection;
class Recordset;

class Parameter {
 public:
  Parameter(std::string name, DataTypeEnum type, ParameterDirectionEnum direction, int32_t size,
            vb::Variant value)
      : name_(std::move(name)),
        type_(type),
        direction_(direction),
        size_(size),
        value_(std::move(value)) {}
  const std::string& Name() const { return name_; }
  DataTypeEnum Type() const { return type_; }
  void Type(DataTypeEnum t) { type_ = t; }
  ParameterDirectionEnum Direction() const { return direction_; }
  int32_t Size() const { return size_; }
  void Size(int32_t s) { size_ = s; }
  const vb::Variant& Value() const { return value_; }
  void Value(const vb::Variant& v) { value_ = v; }

 private:
  std::string name_;
  DataTypeEnum type_;
  ParameterDirectionEnum direction_;
  int32_t size_;
  vb::Variant value_;
};

// The parameters of a command. They are known from the command text as soon as it is set, one
// per distinct name in the order of first occurrence, as Jet derives them; names are found
// without regard to case, with or without the leading @.
class Parameters {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  Parameter& Item(const std::string& name);
  Parameter& Item(int32_t index);
  Parameter& operator()(const std::string& name) { return Item(name); }
  Parameter& operator()(int32_t index) { return Item(index); }
  // An appended parameter whose name the text uses takes that place; any other takes the first
  // place not appended yet, as Jet binds by position.
  void Append(const std::shared_ptr<Parameter>& p);

 private:
  friend class Command;
  std::vector<std::shared_ptr<Parameter>> items_;
  size_t appended_ = 0;
};

// A statement with parameters, run once or many times.
class Command : public vb::Object {
 public:
  Command();
  ~Command() override;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  void ActiveConnection(std::shared_ptr<Connection> cn);
  const std::shared_ptr<Connection>& ActiveConnection() const { return connection_; }
  void CommandText(const std::string& text);
  const std::string& CommandText() const { return text_; }
  void CommandType(CommandTypeEnum t) { type_ = t; }
  CommandTypeEnum CommandType() const { return type_; }
  // A prepared command keeps its compiled statement between executions.
  void Prepared(bool p) { prepared_ = p; }
  bool Prepared() const { return prepared_; }

  ado::Parameters& Parameters() { return parameters_; }
  Parameter& Parameters(const std::string& name) { return parameters_.Item(name); }
  Parameter& Parameters(int32_t index) { return parameters_.Item(index); }
  std::shared_ptr<Parameter> CreateParameter(const std::string& name, DataTypeEnum type = adVariant,
                                             ParameterDirectionEnum direction = adParamInput,
                                             int32_t size = 0, const vb::Variant& value = {});

  // Runs the command. parameters, when it holds an array, gives the values by position (a name
  // used twice is one position); otherwise the values of Parameters are used. A statement that
  // gives rows answers a read-only recordset; any other answers a closed one.
  std::shared_ptr<Recordset> Execute(int32_t* recordsAffected = nullptr,
                                     const vb::Variant& parameters = {}, int32_t options = -1);
  std::shared_ptr<Recordset> Execute(const std::vector<vb::Variant>& values,
                                     int32_t* recordsAffected = nullptr);

  // The values of Parameters in position order.
  std::vector<vb::Variant> ParameterValues() const;

 private:
  void Release();

  std::shared_ptr<Connection> connection_;
  std::string text_;
  JetStatement translated_;
  CommandTypeEnum type_ = adCmdUnspecified;
  bool prepared_ = false;
  ado::Parameters parameters_;
  sqlite3_stmt* stmt_ = nullptr;
  uint64_t stmtGeneration_ = 0;
};

}  // namespace ado
