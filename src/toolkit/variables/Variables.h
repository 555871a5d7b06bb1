#pragma once
// The reactive variable family in one include (the JSON-kept user-defaults variables have their own).
#include "toolkit/variables/AnyReadOnlyVariable.h"
#include "toolkit/variables/AnyReadWriteVariable.h"
#include "toolkit/variables/CombinedVariable.h"
#include "toolkit/variables/RawRepresentableStraightVariable.h"
#include "toolkit/variables/RawRepresentableUserDefaultsVariable.h"
#include "toolkit/variables/StraightReadWriteVariable.h"
#include "toolkit/variables/StraightVariable.h"
#include "toolkit/variables/UserDefaultsVariable.h"
