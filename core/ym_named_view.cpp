#include "core/ym_named_view.h"

// Everything is inline; this unit keeps the one-header-one-source layout of the engine.
