// The face of an owner-drawn push button, painted as the system paints a push button without
// visual styles (the look the window's other buttons have): the raised frame, sunk while the
// button is pressed, the focus rectangle, and the caption. The caption's first line is drawn
// in the button's own font; every line after it in a smaller font of the same face, made
// smaller still where the line would not fit; the lines centred on the button as a block.
#pragma once

#include <windows.h>

void draw_button_face(const DRAWITEMSTRUCT& item);
