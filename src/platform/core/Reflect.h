#pragma once

// Everything a source file needs to register its class's fields and methods.
#include "platform/core/EventList.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Reflection.h"
