#include "platform/gx/gx_segment.h"
