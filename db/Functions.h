/* The series functions of the databases, for SQLite and PostgreSQL alike: texts in
 * and out in a database's encoding, each answer the core's (the check of series,
 * the lists, the reasons in words), as larviks-series gives it. A C interface, so
 * that PostgreSQL's C side calls it as SQLite's does; nothing here throws or
 * aborts, and -1 says that memory ran out. */
#ifndef LARVIKS_DB_FUNCTIONS_H
#define LARVIKS_DB_FUNCTIONS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The encodings that texts come in and go out in. */
typedef enum { LARVIKS_UTF8 = 0, LARVIKS_WIN1251 = 1 } larviks_encoding;

/* A short text of the rule (a pair, a prefix, a series) in an encoding. */
typedef struct {
  char bytes[16];
  size_t size;
} larviks_field;

enum { LARVIKS_NO_SERIES = 0, LARVIKS_STATE = 1, LARVIKS_PRIVATE = 2 };

/* The longest text that is checked, in bytes: a longer one is no series and no
 * pair, whatever follows, so a caller may pass its first bytes alone. */
size_t larviks_max_checked_bytes(void);

/* What `text` is, checked as larviks-series --check-series checks a line:
 * LARVIKS_STATE or LARVIKS_PRIVATE, with its pair in capitals in `pair` unless
 * that is NULL; LARVIKS_NO_SERIES; -1. */
int larviks_text_check(const char* text, size_t size, larviks_encoding encoding,
                       larviks_field* pair);

/* A kind as tables name it: "state" or "private". */
const char* larviks_kind_name(int kind);

/* The language of the reasons: one of the catalogues compiled in, or English. */
typedef struct larviks_language larviks_language;

/* The language `name` names as a locale or gettext does (ru_RU.UTF-8, ru);
 * English where no catalogue has it. Lives as long as the program. */
const larviks_language* larviks_language_named(const char* name, size_t size);

/* The language larviks-series would take from this process's environment
 * (LC_ALL, LC_MESSAGES, LANG, LANGUAGE), English where the locale they name is
 * not installed, as gettext finds it then. */
const larviks_language* larviks_environment_language(void);

/* Why `text` is no series, in `language` (NULL: English), written into `out`:
 * the reason's size, which may be more than `capacity` (then only `capacity`
 * bytes are written: call again with room); 0 for a series, which has none; -1. */
long larviks_text_reason(const char* text, size_t size, larviks_encoding encoding,
                         const larviks_language* language, char* out, size_t capacity);

/* A row of a pair's series: the pair as checked, its prefix, a series and its kind. */
typedef struct {
  larviks_field pair, prefix, series;
  int kind;
} larviks_row;

/* The rows of a pair: the 28 state and the 27 private series. */
enum { LARVIKS_ROWS = 55 };

/* The rows of `typed`, a pair as larviks-series takes one (two Cyrillic
 * letters, spaces and tabs around them dropped), in list order, the prefix and
 * the third letters small with `lowercase`: LARVIKS_ROWS, or 0 when it is no
 * pair; -1. */
int larviks_series_of(const char* typed, size_t size, larviks_encoding encoding, int lowercase,
                      larviks_row rows[LARVIKS_ROWS]);

/* The pairs that larviks-series --all walks, in its order: every pair of two
 * capitals, or with `series_letters` those of the letters that series use. */
size_t larviks_pair_count(int series_letters);
void larviks_pair_at(int series_letters, size_t index, larviks_encoding encoding,
                     larviks_field* pair);

#ifdef __cplusplus
}
#endif

#endif
