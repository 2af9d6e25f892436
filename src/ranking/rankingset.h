// The objects of the ranking check, made together: the result tree, the run that fills it,
// and the ranking history of the project shown. The wiring object makes one set; the
// Ranking page and the rank command bind to it.
#pragma once

#include "base/appstate.h"
#include "base/dialogs.h"
#include "platform/internetconnection.h"
#include "ranking/rankenginelist.h"
#include "ranking/rankproject.h"
#include "ranking/rankrun.h"
#include "ranking/rankview.h"

namespace qs {

struct TRankingSet {
  TRankingSet(const TAppState& state, IDialogs& dialogs, IInternetConnection& internet,
              TRankEngineList& engines)
      : run(state.folder, state.languageTable, dialogs, internet, engines, view),
        project(state.folder, state.languageTable) {}
  TRankingSet(const TRankingSet&) = delete;
  TRankingSet& operator=(const TRankingSet&) = delete;

  TRankView view;  // before the run, which fills it
  TRankRun run;
  TRankProject project;  // the history shown, and the file it was read from
};

}  // namespace qs
