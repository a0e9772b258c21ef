#pragma once

// The door of the plan engine: the arithmetic of reading plans (a khatma read in daily wards),
// pure and synchronous, Qt Core only and no other room of the application.
//   khatma_ayah_index.h  KhatmaAyah, KhatmaAyahIndex (weights, pages, thumun starts)
//   khatma_planner.h     KhatmaUnit, KhatmaSnap, planWards
//   khatma_wards.h       KhatmaWards, KhatmaWardPages
//   khatma_progress.h    KhatmaDoneSet, KhatmaCredit, KhatmaPace, crediting, day arithmetic,
//                        khatmaPagesTurnedPast
//   khatma_plan_error.h  KhatmaPlanError (argument errors)

#include "packages/khatma_plan/khatma_ayah_index.h"
#include "packages/khatma_plan/khatma_plan_error.h"
#include "packages/khatma_plan/khatma_planner.h"
#include "packages/khatma_plan/khatma_progress.h"
#include "packages/khatma_plan/khatma_wards.h"
