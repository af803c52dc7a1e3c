#pragma once

// Every per-stage tutorial, for the stage's choice.
#include "game/guide/BasicRuleGuide.h"
#include "game/guide/PropGuide.h"
#include "game/guide/S13GuideUI.h"
#include "game/guide/S17GuideUI.h"
#include "game/guide/S18GuideUI.h"
#include "game/guide/S1GuideUI.h"
#include "game/guide/S22GuideUI.h"
#include "game/guide/S2GuideUI.h"
