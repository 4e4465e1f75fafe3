// The system's colour scheme as the forms draw in it: the normal scheme keeps
// the layouts' own colours; a high-contrast one gets the system's colours.
#pragma once

#include <windows.h>

// Windows' high-contrast setting, or a scheme of light text on a dark face
// (which wine, reporting no setting, can only show so).
bool HighContrast();

// The contrast ratio of two colours, 1 to 21 (WCAG's relative luminance).
double Contrast(COLORREF a, COLORREF b);
