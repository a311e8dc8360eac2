#pragma once
// api_ym_make_text: a single-line text for the caller alone. With a null pointer a new
// YM_Text (position, text) is made, its own style renewed from the shared default style
// (YM_Text::init_text_style with the drawing and the style name, "DEFAULT_STYLE" when
// null), and the style height set; nothing is built and nothing is added to a drawing
// or list. An existing text is left as it is. Answers true in both cases.
//
// A new text records its creation while recording is on (its constructor does): callers
// that make temporaries bracket the call with api_rec_cmd_pause / api_rec_cmd_continue.
// A null text gives an empty string.

#include "platform/gx/gx_pt.h"

class YM_Drawing;
class YM_Text;

bool api_ym_make_text(YM_Text*& text, const char* string, const Gx_Pt& position, const char* style,
                      double height, YM_Drawing& drawing);
