#pragma once

// The explorer's model of the open projects: projects, their component types, the components of
// each type, the procedure names of each component and the kinds of each name. Plain records
// with a keyed collection of the next level; the build, the reconciliation and the outline
// write their values.
//
// Every collection keeps its children in the order they were appended and finds them by keys
// compared without letter case. `item` creates a child it does not find, with its identity field
// taken from the key (a numeric key becomes its decimal text); so a lookup of something the
// model lacks adds it, empty. Errors as the collections raise them: 5 for `Remove` of a key that
// is not there, 457 for `Add` under a key that is taken, 13 for `item` creating a component type
// or procedure kind from a key that is no number, 6 for a kind outside the 16-bit range.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/keyed_collection.h"
#include "platform/vb/variant.h"

namespace zazav {

// One procedure of one kind: the leaf.
class cTypeProcedures {
 public:
  int32_t Row() const { return row_; }
  void Row(int32_t v) { row_ = v; }
  int32_t ProcCountLines() const { return procCountLines_; }
  void ProcCountLines(int32_t v) { procCountLines_ = v; }
  int32_t ProcBodyLine() const { return procBodyLine_; }
  void ProcBodyLine(int32_t v) { procBodyLine_ = v; }
  // Nothing writes or reads it: it stays 0.
  int32_t ProcStartLine() const { return procStartLine_; }
  void ProcStartLine(int32_t v) { procStartLine_ = v; }
  // The ProcedureKind: 0 Sub or Function, 1 Let, 2 Set, 3 Get, 99 event procedure of a control.
  int16_t vbext() const { return vbext_; }
  void vbext(int16_t v) { vbext_ = v; }

 private:
  int32_t row_ = 0;
  int32_t procCountLines_ = 0;
  int32_t procBodyLine_ = 0;
  int32_t procStartLine_ = 0;
  int16_t vbext_ = 0;
};

// One procedure name of a component, with the kinds under which it occurs, keyed "0" ... "99".
class cNameProcedures : public CollectionClass<cTypeProcedures> {
 public:
  const std::string& Name() const { return name_; }
  void Name(std::string v) { name_ = std::move(v); }
  std::shared_ptr<cTypeProcedures> item(const vb::Variant& VarIndex);
  std::shared_ptr<cTypeProcedures> item(int32_t kind);

 private:
  std::string name_;
};

// One component, with its procedure names in the order they were first read.
class cComponentes : public CollectionClass<cNameProcedures> {
 public:
  int32_t CountLines() const { return countLines_; }
  void CountLines(int32_t v) { countLines_ = v; }
  int32_t Row() const { return row_; }
  void Row(int32_t v) { row_ = v; }
  const std::string& Name() const { return name_; }
  void Name(std::string v) { name_ = std::move(v); }
  std::shared_ptr<cNameProcedures> item(const vb::Variant& VarIndex);
  std::shared_ptr<cNameProcedures> item(std::string_view name);
  std::shared_ptr<cNameProcedures> item(const std::string& name) {
    return item(std::string_view(name));
  }
  std::shared_ptr<cNameProcedures> item(const char* name) { return item(std::string_view(name)); }

 private:
  int32_t countLines_ = 0;
  int32_t row_ = 0;
  std::string name_;
};

// The components of one type within a project, keyed by name.
class cTypeComponentes : public CollectionClass<cComponentes> {
 public:
  int32_t TypeExtendProject() const { return typeExtendProject_; }
  void TypeExtendProject(int32_t v) { typeExtendProject_ = v; }
  int32_t TypeComponent() const { return typeComponent_; }
  void TypeComponent(int32_t v) { typeComponent_ = v; }
  std::shared_ptr<cComponentes> item(const vb::Variant& VarIndex);
  std::shared_ptr<cComponentes> item(std::string_view name);
  std::shared_ptr<cComponentes> item(const std::string& name) {
    return item(std::string_view(name));
  }
  std::shared_ptr<cComponentes> item(const char* name) { return item(std::string_view(name)); }

 private:
  int32_t typeExtendProject_ = 0;
  int32_t typeComponent_ = 0;
};

// One open project, with the component types that occur in it, keyed "1", "5", "11" ...
class cProjectes : public CollectionClass<cTypeComponentes> {
 public:
  int32_t IcoProject() const { return icoProject_; }
  void IcoProject(int32_t v) { icoProject_ = v; }
  const std::string& FullFileName() const { return fullFileName_; }
  void FullFileName(std::string v) { fullFileName_ = std::move(v); }
  const std::string& VBProjectName() const { return vbProjectName_; }
  void VBProjectName(std::string v) { vbProjectName_ = std::move(v); }
  // The display key: the caption of the project's row.
  const std::string& Name() const { return name_; }
  void Name(std::string v) { name_ = std::move(v); }
  int16_t Protection() const { return protection_; }
  void Protection(int16_t v) { protection_ = v; }
  std::shared_ptr<cTypeComponentes> item(const vb::Variant& VarIndex);
  std::shared_ptr<cTypeComponentes> item(int32_t componentType);

 private:
  int32_t icoProject_ = 0;
  std::string fullFileName_;
  std::string vbProjectName_;
  std::string name_;
  int16_t protection_ = 0;
};

// The key a project is held under: its display key and its full file name (empty for a project
// never saved). Two projects of one name saved in different folders as files of one name are
// two projects; two never saved under one name share an entry.
std::string ProjectKey(std::string_view displayKey, std::string_view fullFileName);
// The key of a model project, from its display key and file name.
std::string ProjectKey(const cProjectes& project);

// The root: the open projects.
class cProjecteses : public CollectionClass<cProjectes> {
 public:
  // The project under the key, or a new one whose Name is the key's text.
  std::shared_ptr<cProjectes> item(const vb::Variant& VarIndex);
  // The project under ProjectKey(displayKey, fullFileName), or a new one whose Name is the
  // display key and whose FullFileName is the file name.
  std::shared_ptr<cProjectes> item(std::string_view displayKey, std::string_view fullFileName);
};

}  // namespace zazav
