// What the window's start takes from its surroundings before and as Qt starts: the scale
// and DPI settings, brought into a range the window can be drawn in (a stray
// QT_SCALE_FACTOR=100 asks for gigabytes of backing store), and a platform that cannot
// start (no display, an unknown QT_QPA_PLATFORM), said in one line instead of Qt's abort.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

// The scales the window is drawn at, from a quarter to eight times its designed size, and
// the font DPIs that give them (96 at 1x).
inline constexpr double MinScale = 0.25, MaxScale = 8;
inline constexpr int MinFontDpi = 24, MaxFontDpi = 768;

// A setting of the environment that Qt reads at start, as it is to be taken: its new
// value (none: left out) and the line that says why.
struct TTamedSetting {
  std::string Name;
  std::optional<std::string> Value;
  std::string Said;
};
// QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS and QT_FONT_DPI as `get` gives them (none:
// unset): each one out of range is brought to its nearest end, and one that is no
// number left out. The settings already in range are not listed.
std::vector<TTamedSetting> TameScaleSettings(
    const std::function<std::optional<std::string>(const char*)>& get);

// Applies TameScaleSettings to the program's environment, saying each change on
// standard error.
void TameScaleEnvironment();

// From before the application object is made until Started: a platform that cannot start
// ends the program with one line on standard error and status 1; Qt's other messages
// meanwhile are held, and written as Qt writes them once it has started.
class TStartWatch {
 public:
  TStartWatch();
  ~TStartWatch();
  TStartWatch(const TStartWatch&) = delete;
  TStartWatch& operator=(const TStartWatch&) = delete;
  void Started();
};

// Why the screens Qt found cannot show the window (a scale or a font DPI out of range,
// from the display's own settings), or an empty text.
QString UnusableScreens();

// The one line the program says on standard error: "larviks: ...".
void SayOnStart(const std::string& text);
