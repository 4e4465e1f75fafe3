/* The family a layout's font is asked for in. On Windows, the layout's own.
   Under wine (told apart as wine documents it: ntdll exports wine_get_version),
   a font of the host that wine 8.0 shapes Cyrillic in without crashing and
   that measures what it draws: a fresh prefix draws the layouts' MS Sans Serif
   and Times New Roman in Liberation Sans, in which wine crashes as soon as an
   edit box shows a list, and cuts the frames' captions short. C, so that the
   start-up yardstick (bench/windows) asks for the same fonts. */
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* `family` itself where nothing stands in for it. */
const wchar_t* DrawnFamily(const wchar_t* family);

#ifdef __cplusplus
}
#endif
