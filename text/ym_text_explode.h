#pragma once
// Text explosion and hatch from text: the strokes of built texts turned into ordinary
// drawing entities.
//
// The three explosion functions make one multi-segment line (YM_Lines) of every stroke
// polyline of a single-line text, of every piece of a multi-line text or of every
// character of a path text, colour it like the text (or piece, or character) it came
// from, build it and add it to the given drawing the way YM_Drawing::add_object places a
// new object (open group, else block being edited, else the entity list and g_temp_list).
// The source stays as it is. api_explode_tracetext also appends the new lines to `out`,
// in the order made; the other two leave `out` alone. The short argument is not read. A
// null drawing makes nothing (false).
//
// api_create_hatch_by_text makes a hatch whose boundary loops are the outline contours
// of a text set in a TrueType font (every contour of three points or more, in order),
// coloured with the colour of new entities, with the pattern "LINES" and the given pattern
// text, and adds it to the active drawing. A pattern argument that is "SOLID" or "_SOLID"
// (any case) becomes the pattern's name as passed, without definition lines, angle or
// scale; any other text is split at ";" into definition lines (empty pieces skipped) and
// the angle and scale are set. Only the first 255 bytes of the pattern text are read.
// Answers 1 for a hatch made, 0 for none (null text, no display node, no main font, a
// main font that is not TrueType, no contour of three points, no active drawing).
//
// All four read the text's current display node: build the text first.

class Gx_Void_List;
class YM_Drawing;
class YM_Mtext;
class YM_Text;
class YM_Trace_Text;

bool api_explode_text(YM_Text* text, short, YM_Drawing* drawing, Gx_Void_List& out);
bool api_explode_mtext(YM_Mtext* mtext, short, YM_Drawing* drawing, Gx_Void_List& out);
bool api_explode_tracetext(YM_Trace_Text* text, short, YM_Drawing* drawing, Gx_Void_List& out);
long api_create_hatch_by_text(YM_Text* text, const char* pattern, double angle, double scale);
