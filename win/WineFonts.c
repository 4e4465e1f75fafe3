#include "win/WineFonts.h"

/* The first of these installed on the host stands in; Liberation Sans is the
   one wine 8.0 crashes in, whatever face was asked for. */
static const struct {
  const wchar_t* Family;
  const wchar_t* Instead[4];
} Replacements[] = {
    {L"MS Sans Serif", {L"Nimbus Sans", L"FreeSans", L"DejaVu Sans", NULL}},
    {L"Times New Roman", {L"Liberation Serif", L"Nimbus Roman", L"FreeSerif", L"DejaVu Serif"}},
};
#define REPLACEMENTS (sizeof Replacements / sizeof Replacements[0])

static int CALLBACK Found(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type,
                          LPARAM found) {
  (void)font;
  (void)metrics;
  (void)type;
  *(BOOL*)found = TRUE;
  return 0;
}

static BOOL Installed(HDC dc, const wchar_t* family) {
  LOGFONTW font = {0};
  BOOL found = FALSE;
  font.lfCharSet = RUSSIAN_CHARSET;
  lstrcpynW(font.lfFaceName, family, LF_FACESIZE);
  EnumFontFamiliesExW(dc, &font, Found, (LPARAM)&found, 0);
  return found;
}

static BOOL UnderWine(void) {
  static int wine = -1;
  if (wine < 0) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    wine = ntdll && GetProcAddress(ntdll, "wine_get_version") ? 1 : 0;
  }
  return wine;
}

const wchar_t* DrawnFamily(const wchar_t* family) {
  /* Each family looked up once a run. */
  static const wchar_t* drawn[REPLACEMENTS];
  static BOOL looked[REPLACEMENTS];
  size_t i, k;
  if (!UnderWine()) return family;
  for (i = 0; i < REPLACEMENTS; ++i) {
    if (lstrcmpiW(family, Replacements[i].Family) != 0) continue;
    if (!looked[i]) {
      HDC dc = GetDC(NULL);
      drawn[i] = family;
      for (k = 0; k < 4 && Replacements[i].Instead[k]; ++k)
        if (Installed(dc, Replacements[i].Instead[k])) {
          drawn[i] = Replacements[i].Instead[k];
          break;
        }
      ReleaseDC(NULL, dc);
      looked[i] = TRUE;
    }
    return drawn[i];
  }
  return family;
}
