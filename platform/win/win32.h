#pragma once
// The whole Win32-shaped subset in one include, for engine code.
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/registry.h"
#include "platform/win/user.h"
#include "platform/win/win_types.h"
