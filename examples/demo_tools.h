#pragma once
// The interaction part of the demo: a scripted session of mouse messages played into an
// operation on a window of its own, with pictures of the window after chosen steps.

#include <string>

// Plays the session and writes out_dir/session-1.png ... session-6.png. False when a step
// fails or a picture cannot be written.
bool demo_tools_session(const std::string& out_dir);
