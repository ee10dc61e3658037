// The screen's logical resolution, P pixels per inch: the unit of font heights and of printed
// documents' coordinates. Every conversion between points, inches and pixels asks this one function, so
// a test can fix the resolution for all of them at once.
#pragma once

namespace vcl {

// The primary screen's logical dots per inch, rounded; 96 without a screen. A value set with
// setPixelsPerInch replaces it.
int pixelsPerInch();
// Fixes the resolution (tests); 0 goes back to the screen's.
void setPixelsPerInch(int dpi);

}  // namespace vcl
