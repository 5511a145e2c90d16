#pragma once
// Drawing helpers shared by the standard controls' paint code.
#include <vector>

#include "forms/graphics.h"
#include "forms/render/painter.h"
#include "forms/types.h"
#include "text/ansi_string.h"

namespace kalmira::ctrl_paint {

// The caption without its '&' accelerator marks; `underlined` gets the index of the
// accelerator character, or -1.
AnsiString StripAccel(const AnsiString& s, int* underlined = nullptr);
std::vector<AnsiString> SplitLines(const AnsiString& s);
int LineHeight(const render::FontSpec& f);
// r filled with c except where `hole` lies (what a child paints over anyway).
void FillAround(render::Painter& p, const Rect& r, const Rect& hole, TColor c);
// The focus rectangle.
void DottedRect(render::Painter& p, const Rect& r, TColor c);
// A caption with its accelerator underlined, embossed grey when disabled.
void DrawCaption(render::Painter& p, int x, int y, const AnsiString& caption, render::FontSpec f, bool enabled);
// The arrow of a spin or drop-down button.
void Triangle(render::Painter& p, const Rect& r, bool up, TColor c, bool horizontal = false);

}  // namespace kalmira::ctrl_paint
