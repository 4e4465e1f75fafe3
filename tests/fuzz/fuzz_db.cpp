// libFuzzer target for the series functions of the databases: any text, as the
// SQLite extension's functions get it (bound as text and as a blob, and cast to
// text in a UTF-16 database, lone surrogates and odd bytes included), and as
// PostgreSQL's side hands it to the shared functions (UTF-8 and Windows-1251
// bytes). Each answer is NULL or a reason, never both: a pair and a kind for a
// series, a reason for anything else, 55 rows or none for a pair. The first
// byte picks lowercase (bit 0) and the named language (bit 1). Build with the
// "fuzz" preset; run build/fuzz/fuzz_db.
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "db/Functions.h"

extern "C" int sqlite3_larviks_init(sqlite3* db, char** error, const sqlite3_api_routines* api);

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// One connection of each encoding, the extension registered in both.
struct TConnection {
  sqlite3* Db = nullptr;
  sqlite3_stmt* Query = nullptr;

  explicit TConnection(const char* encoding) {
    Require(sqlite3_open(":memory:", &Db) == SQLITE_OK);
    Require(sqlite3_exec(Db, (std::string("PRAGMA encoding = '") + encoding + "'").c_str(), nullptr,
                         nullptr, nullptr) == SQLITE_OK);
    Require(sqlite3_larviks_init(Db, nullptr, nullptr) == SQLITE_OK);
    // ?1 as given, ?2 lowercase, ?3 the language; the text cast as the database reads one.
    Require(
        sqlite3_prepare_v2(Db,
                           "WITH x(t) AS (SELECT CASE WHEN typeof(?1) = 'blob' THEN CAST(?1 AS "
                           "TEXT) ELSE ?1 END) SELECT larviks_check(t), larviks_kind(t), "
                           "larviks_reason(t), larviks_reason(t, ?3), (SELECT count(*) FROM "
                           "larviks_series(t, ?2)), larviks_check(?1), larviks_reason(?1) FROM x",
                           -1, &Query, nullptr) == SQLITE_OK);
  }
};

void CheckSqlite(TConnection& c, const std::uint8_t* text, std::size_t size, bool blob,
                 bool lowercase, const char* language) {
  sqlite3_reset(c.Query);
  if (blob)
    sqlite3_bind_blob(c.Query, 1, text, static_cast<int>(size), SQLITE_TRANSIENT);
  else
    sqlite3_bind_text(c.Query, 1, reinterpret_cast<const char*>(text), static_cast<int>(size),
                      SQLITE_TRANSIENT);
  sqlite3_bind_int(c.Query, 2, lowercase ? 1 : 0);
  sqlite3_bind_text(c.Query, 3, language, -1, SQLITE_STATIC);
  Require(sqlite3_step(c.Query) == SQLITE_ROW);
  const auto null = [&](int column) { return sqlite3_column_type(c.Query, column) == SQLITE_NULL; };
  Require(null(0) == null(1));
  Require(null(0) != null(2) && null(2) == null(3));
  Require(null(5) != null(6));
  const int rows = sqlite3_column_int(c.Query, 4);
  Require(rows == 0 || rows == LARVIKS_ROWS);
  Require(sqlite3_step(c.Query) == SQLITE_DONE);
}

// The shared functions as PostgreSQL's side calls them.
void CheckShared(const char* text, std::size_t size, larviks_encoding encoding, bool lowercase,
                 const larviks_language* language) {
  larviks_field pair{};
  const int kind = larviks_text_check(text, size, encoding, &pair);
  Require(kind >= LARVIKS_NO_SERIES && kind <= LARVIKS_PRIVATE);
  // A small buffer first: the size comes back, and no byte beyond the room is written.
  char small[9] = {};
  const long length = larviks_text_reason(text, size, encoding, language, small, 8);
  Require(small[8] == '\0');
  Require((kind == LARVIKS_NO_SERIES) == (length > 0));
  if (length > 0) {
    std::string reason(static_cast<std::size_t>(length), '\0');
    Require(larviks_text_reason(text, size, encoding, language, reason.data(), reason.size()) ==
            length);
    Require(reason.compare(0, 8, small, static_cast<std::size_t>(std::min(length, 8L))) == 0);
  } else {
    // Two capitals: two bytes of Windows-1251, four of UTF-8; the kind's name as tables have it.
    Require(pair.size == (encoding == LARVIKS_WIN1251 ? 2 : 4));
    Require(std::string(larviks_kind_name(kind)) == (kind == LARVIKS_STATE ? "state" : "private"));
  }
  larviks_row rows[LARVIKS_ROWS];
  const int n = larviks_series_of(text, size, encoding, lowercase ? 1 : 0, rows);
  Require(n == 0 || n == LARVIKS_ROWS);
  // The series of a prefix of one case check back to their kind; a pair in mixed case is
  // left as typed, and its series may read as none or as the other kind (кРА).
  const auto capital = [](char c) { return (static_cast<unsigned char>(c) & 0xE0) == 0xC0; };
  for (int i = 0; i < n; ++i) {
    Require(rows[i].kind == (i < 28 ? LARVIKS_STATE : LARVIKS_PRIVATE));
    const larviks_field& prefix = rows[i].prefix;
    if (encoding != LARVIKS_WIN1251 || prefix.size != 2 ||
        capital(prefix.bytes[0]) != capital(prefix.bytes[1]))
      continue;
    Require(larviks_text_check(rows[i].series.bytes, rows[i].series.size, encoding, nullptr) ==
            rows[i].kind);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static TConnection utf8("UTF-8"), utf16("UTF-16le");
  const bool lowercase = (data[0] & 1) != 0;
  const char* name = (data[0] & 2) != 0 ? "ru" : "en";
  const std::uint8_t* text = data + 1;
  const std::size_t length = size - 1;
  for (const bool blob : {false, true}) {
    CheckSqlite(utf8, text, length, blob, lowercase, name);
    CheckSqlite(utf16, text, length, blob, lowercase, name);
  }
  const larviks_language* language = larviks_language_named(name, 2);
  for (const larviks_encoding encoding : {LARVIKS_UTF8, LARVIKS_WIN1251})
    CheckShared(reinterpret_cast<const char*>(text), length, encoding, lowercase, language);
  return 0;
}
