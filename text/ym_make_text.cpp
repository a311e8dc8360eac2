/*
 * Makes a single-line text when the caller's pointer is null; the height comes last because
 * renewing the style would replace it.
 */
#include "text/ym_make_text.h"

#include "text/ym_text.h"
#include "text/ym_text_style.h"

bool api_ym_make_text(YM_Text*& text, const char* string, const Gx_Pt& position, const char* style,
                      double height, YM_Drawing& drawing) {
  if (text) return true;
  text = new YM_Text(position, YM_String(string ? string : ""));
  text->init_text_style(drawing, style ? style : "DEFAULT_STYLE");
  text->text_style().height(height);
  return true;
}
