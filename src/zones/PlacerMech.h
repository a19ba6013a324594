#pragma once

// The placer marker belongs to the machine that lays material; place zones read it.
#include "machines/paver/PlacerMech.h"
