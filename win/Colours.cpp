/*
 * Weighs colours by luminance, linearised channel by channel, to tell how well text stands out
 * from its background.
 */
#include "win/Colours.h"

#include <algorithm>
#include <cmath>

namespace {

double Channel(BYTE value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(COLORREF colour) {
  return 0.2126 * Channel(GetRValue(colour)) + 0.7152 * Channel(GetGValue(colour)) +
         0.0722 * Channel(GetBValue(colour));
}

}  // namespace

bool HighContrast() {
  HIGHCONTRASTW setting{};
  setting.cbSize = sizeof setting;
  if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) &&
      (setting.dwFlags & HCF_HIGHCONTRASTON))
    return true;
  // Reached also when the query fails; equal luminances count as the normal scheme.
  return Luminance(GetSysColor(COLOR_BTNTEXT)) > Luminance(GetSysColor(COLOR_BTNFACE));
}

double Contrast(COLORREF a, COLORREF b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The 0.05 keeps black from dividing by zero: white and black, in either order, give 1.05 / 0.05
  // = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
