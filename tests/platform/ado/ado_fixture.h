#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

namespace adotest {

// A database file with every table of the add-in (the schema scripts of src/resources), plus
// the given SQL, made with SQLite directly.
std::string MakeDatabase(const std::filesystem::path& dir, const std::string& extraSql = "",
                         const std::string& fileName = "test.mdb");

// Runs SQL on a file with SQLite directly, beside the layer under test.
void RawExec(const std::string& path, const std::string& sql);
// The first column of the first row of a query, as text ("" for none).
std::string RawScalar(const std::string& path, const std::string& sql);

// A connection opened as the add-in opens its databases.
std::shared_ptr<ado::Connection> OpenJet(const std::string& path);

std::shared_ptr<ado::Recordset> OpenStatic(const std::shared_ptr<ado::Connection>& cn,
                                           const std::string& sql);

// The VB error number f raises (0 when none), with its description.
int32_t ErrorOf(const std::function<void()>& f, std::string* description = nullptr);

}  // namespace adotest
