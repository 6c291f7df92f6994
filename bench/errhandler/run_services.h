#pragma once

// The add-in's services as a run of the error-handler engine needs them: the error service, a
// person who answers the closing report, the manual clock, and the personal database (a private
// copy of the built one, ZAZAV_PERSONAL_MDB).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_folder.h"
#include "common/connection_mdb.h"
#include "common/scope_list.h"
#include "errhandler/engine_state.h"
#include "errhandler/handler_runs.h"
#include "platform/vb/person.h"
#include "platform/win/timers.h"
#include "runtime/error_handler.h"

struct RunServices {
  bench::PrivateFolder folder{"zazav-errhandler-bench"};
  std::shared_ptr<vb::ScriptedPerson> person = std::make_shared<vb::ScriptedPerson>();
  RunServices() {
    vb::SetPerson(person);
    person->DefaultMsgBoxAnswer(vb::vbOK);
    win::SetTimerService(std::make_shared<win::ManualTimerService>());
    zazav::gErrorHandler = std::make_shared<zazav::CErrorHandler>();
    zazav::gErrorHandler->Init(1, "Error Log.txt", true, false, 2, "Tracing Log.txt");
    const std::filesystem::path db = folder.path / "Personal.MDB";
    std::filesystem::copy_file(ZAZAV_PERSONAL_MDB, db);
    zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
    auto item = std::make_shared<zazav::cConnectionMDB>();
    item->NameConnect(zazav::cConnectionMDB::kPersonal);
    item->FileName(db.string());
    if (!item->OpenConnection()) std::abort();
    zazav::gConnectionMDBs->Add(item, zazav::cConnectionMDB::kPersonal);
  }
};

// One set of services for every benchmark of the run.
inline void NeedRunServices() {
  static RunServices services;
}

// Times a project insertion of the "Standard" scheme, as a person's run over the whole project
// makes it, once an iteration, over the fixture's project restored untimed before each.
template <class Fixture>
void TimeProjectInsert(benchmark::State& state, Fixture& f) {
  NeedRunServices();
  namespace eh = zazav::mInsertErrorHandlerCode;
  for (auto _ : state) {
    state.PauseTiming();
    f.Restore();
    eh::CurrentProjectName("Bench");
    eh::DefaultSchemeModule("Standard");
    state.ResumeTiming();
    eh::RunInsertErrorHandlerCode(f.project->VBComponents(),
                                  std::string(zazav::kScopeProject) + " [Bench]", "");
  }
}
