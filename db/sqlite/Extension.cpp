// The series functions as an SQLite extension, larviks.so, loaded with .load or
// sqlite3_load_extension (or built in with SQLITE_CORE by a program that calls
// sqlite3_larviks_init itself): the scalar larviks_check, larviks_kind and
// larviks_reason, and the table-valued larviks_series and larviks_pairs.
// Texts are UTF-8, as SQLite hands them to a function of SQLITE_UTF8 whatever
// the database's encoding.
#include <sqlite3ext.h>

#include <array>
#include <cstddef>

#include "db/Functions.h"

SQLITE_EXTENSION_INIT1

namespace {

// A value as text, as SQLite makes numbers and blobs text; false for NULL, or
// when memory ran out (`failed`).
bool TextOf(sqlite3_value* value, const char*& text, std::size_t& size, bool& failed) {
  failed = false;
  if (sqlite3_value_type(value) == SQLITE_NULL) return false;
  const bool blob = sqlite3_value_type(value) == SQLITE_BLOB;
  const unsigned char* bytes = sqlite3_value_text(value);
  const int length = sqlite3_value_bytes(value);
  // Only an empty blob has no text to point at.
  if (bytes == nullptr && !(blob && length == 0)) {
    failed = true;
    return false;
  }
  text = bytes != nullptr ? reinterpret_cast<const char*>(bytes) : "";
  size = static_cast<std::size_t>(length);
  return true;
}

// The text argument of a scalar function; false when the answer is NULL or an error, set here.
bool Argument(sqlite3_context* context, sqlite3_value* value, const char*& text,
              std::size_t& size) {
  bool failed = false;
  if (TextOf(value, text, size, failed)) return true;
  if (failed) sqlite3_result_error_nomem(context);
  return false;
}

void Check(sqlite3_context* context, int, sqlite3_value** argv) {
  const char* text = nullptr;
  std::size_t size = 0;
  if (!Argument(context, argv[0], text, size)) return;
  larviks_field pair{};
  const int kind = larviks_text_check(text, size, LARVIKS_UTF8, &pair);
  if (kind < 0) sqlite3_result_error_nomem(context);
  if (kind > 0)
    sqlite3_result_text(context, pair.bytes, static_cast<int>(pair.size), SQLITE_TRANSIENT);
}

void Kind(sqlite3_context* context, int, sqlite3_value** argv) {
  const char* text = nullptr;
  std::size_t size = 0;
  if (!Argument(context, argv[0], text, size)) return;
  const int kind = larviks_text_check(text, size, LARVIKS_UTF8, nullptr);
  if (kind < 0) sqlite3_result_error_nomem(context);
  if (kind > 0) sqlite3_result_text(context, larviks_kind_name(kind), -1, SQLITE_STATIC);
}

// larviks_reason(text) in the language of the connection's environment, its
// user data; larviks_reason(text, language) in the language named.
void Reason(sqlite3_context* context, int argc, sqlite3_value** argv) {
  const char* text = nullptr;
  std::size_t size = 0;
  if (!Argument(context, argv[0], text, size)) return;
  const auto* language = static_cast<const larviks_language*>(sqlite3_user_data(context));
  if (argc == 2) {
    const char* name = nullptr;
    std::size_t nameSize = 0;
    if (!Argument(context, argv[1], name, nameSize)) return;
    language = larviks_language_named(name, nameSize);
  }
  std::array<char, 512> buffer{};
  long length =
      larviks_text_reason(text, size, LARVIKS_UTF8, language, buffer.data(), buffer.size());
  if (length < 0) return sqlite3_result_error_nomem(context);
  if (length == 0) return;
  if (static_cast<std::size_t>(length) <= buffer.size())
    return sqlite3_result_text(context, buffer.data(), static_cast<int>(length), SQLITE_TRANSIENT);
  // SQLite's own memory, which it frees: no exception can leave here.
  auto* longer = static_cast<char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(length)));
  if (longer == nullptr) return sqlite3_result_error_nomem(context);
  const long written = larviks_text_reason(text, size, LARVIKS_UTF8, language, longer,
                                           static_cast<std::size_t>(length));
  if (written != length) {
    sqlite3_free(longer);
    return sqlite3_result_error_nomem(context);
  }
  sqlite3_result_text(context, longer, static_cast<int>(length), sqlite3_free);
}

// A table-valued function: a virtual table of its result columns and, hidden,
// its arguments, which a query gives as equality constraints.
struct TTable {
  sqlite3_vtab Base{};
  int Arguments = 0;  // the hidden columns, after the result columns
  int Results = 0;
  int Required = 0;  // the arguments a query must give
};

struct TCursor {
  sqlite3_vtab_cursor Base{};
  std::array<sqlite3_value*, 3> Given{};  // copies of the arguments, for their hidden columns
  std::array<larviks_row, LARVIKS_ROWS> Rows{};
  sqlite3_int64 Count = 0, At = 0;
  int SeriesLetters = 0;  // larviks_pairs' rows are made as they are read

  void Forget() {
    for (sqlite3_value*& value : Given) {
      sqlite3_value_free(value);
      value = nullptr;
    }
    Count = At = 0;
  }
};

// What each function declares, and the number of its result columns and arguments.
struct TShape {
  const char* Schema;
  int Results, Arguments, Required;
};
constexpr TShape SeriesShape = {
    "CREATE TABLE x(pair TEXT, prefix TEXT, kind TEXT, series TEXT, "
    "typed HIDDEN, lowercase HIDDEN, no_commas HIDDEN)",
    4, 3, 1};
constexpr TShape PairsShape = {"CREATE TABLE x(pair TEXT, series_letters HIDDEN)", 1, 1, 0};

int Connect(sqlite3* db, void* shape, int, const char* const*, sqlite3_vtab** vtab, char**) {
  const auto* s = static_cast<const TShape*>(shape);
  if (const int rc = sqlite3_declare_vtab(db, s->Schema); rc != SQLITE_OK) return rc;
  sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
  auto* table = new (std::nothrow) TTable;
  if (table == nullptr) return SQLITE_NOMEM;
  table->Results = s->Results;
  table->Arguments = s->Arguments;
  table->Required = s->Required;
  *vtab = &table->Base;
  return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* vtab) {
  delete reinterpret_cast<TTable*>(vtab);
  return SQLITE_OK;
}

// The arguments given, each an equality on its hidden column, passed to Filter
// in column order; idxNum holds a bit for each one given.
int BestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info) {
  const auto* table = reinterpret_cast<const TTable*>(vtab);
  std::array<int, 3> constraintOf{-1, -1, -1};
  int unusable = 0;
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    const int argument = c.iColumn - table->Results;
    if (argument < 0 || argument >= table->Arguments || c.op != SQLITE_INDEX_CONSTRAINT_EQ)
      continue;
    if (c.usable == 0)
      unusable |= 1 << argument;
    else
      constraintOf[static_cast<std::size_t>(argument)] = i;
  }
  int given = 0;
  for (int argument = 0; argument < table->Arguments; ++argument)
    if (constraintOf[static_cast<std::size_t>(argument)] >= 0) given |= 1 << argument;
  const int required = (1 << table->Required) - 1;
  // An argument that another table gives later: a plan that reads that table first.
  if ((given & required) != required && (unusable & required & ~given) != 0)
    return SQLITE_CONSTRAINT;
  if ((given & required) != required) {
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf(
        "larviks_series takes a pair: larviks_series('МО' [, lowercase [, no_commas]])");
    return SQLITE_ERROR;
  }
  int next = 0;
  for (int argument = 0; argument < table->Arguments; ++argument) {
    const int i = constraintOf[static_cast<std::size_t>(argument)];
    if (i < 0) continue;
    info->aConstraintUsage[i].argvIndex = ++next;
    info->aConstraintUsage[i].omit = 1;
  }
  info->idxNum = given;
  info->estimatedCost = 10;
  info->estimatedRows = table->Arguments == 3 ? LARVIKS_ROWS : 1024;
  return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
  auto* c = new (std::nothrow) TCursor;
  if (c == nullptr) return SQLITE_NOMEM;
  *cursor = &c->Base;
  return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
  auto* c = reinterpret_cast<TCursor*>(cursor);
  c->Forget();
  delete c;
  return SQLITE_OK;
}

// True as SQLite takes a value in WHERE: a number other than 0.
bool Truth(sqlite3_value* value) { return sqlite3_value_double(value) != 0.0; }

// The cursor's arguments afresh, those given in column order; false when
// memory ran out. A NULL among them gives no rows, as NULL in gives NULL out.
bool Arguments(TCursor& c, int given, int argc, sqlite3_value** argv, bool& null) {
  c.Forget();
  null = false;
  int next = 0;
  for (std::size_t argument = 0; argument < c.Given.size(); ++argument) {
    if ((given & (1 << argument)) == 0 || next >= argc) continue;
    sqlite3_value* value = argv[next++];
    if (sqlite3_value_type(value) == SQLITE_NULL) null = true;
    c.Given[argument] = sqlite3_value_dup(value);
    if (c.Given[argument] == nullptr) return false;
  }
  return true;
}

int SeriesFilter(sqlite3_vtab_cursor* cursor, int given, const char*, int argc,
                 sqlite3_value** argv) {
  auto* c = reinterpret_cast<TCursor*>(cursor);
  bool null = false;
  if (!Arguments(*c, given, argc, argv, null)) return SQLITE_NOMEM;
  if (null || c->Given[0] == nullptr) return SQLITE_OK;
  const char* typed = nullptr;
  std::size_t size = 0;
  bool failed = false;
  if (!TextOf(c->Given[0], typed, size, failed)) return failed ? SQLITE_NOMEM : SQLITE_OK;
  // no_commas shapes only a list joined into one text, as --no-commas does: never a row.
  const int lowercase = c->Given[1] != nullptr && Truth(c->Given[1]) ? 1 : 0;
  const int n = larviks_series_of(typed, size, LARVIKS_UTF8, lowercase, c->Rows.data());
  if (n < 0) return SQLITE_NOMEM;
  c->Count = n;
  return SQLITE_OK;
}

int PairsFilter(sqlite3_vtab_cursor* cursor, int given, const char*, int argc,
                sqlite3_value** argv) {
  auto* c = reinterpret_cast<TCursor*>(cursor);
  bool null = false;
  if (!Arguments(*c, given, argc, argv, null)) return SQLITE_NOMEM;
  if (null) return SQLITE_OK;
  c->SeriesLetters = c->Given[0] != nullptr && Truth(c->Given[0]) ? 1 : 0;
  c->Count = static_cast<sqlite3_int64>(larviks_pair_count(c->SeriesLetters));
  return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* cursor) {
  ++reinterpret_cast<TCursor*>(cursor)->At;
  return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* cursor) {
  const auto* c = reinterpret_cast<const TCursor*>(cursor);
  return c->At >= c->Count ? 1 : 0;
}

void ResultField(sqlite3_context* context, const larviks_field& field) {
  sqlite3_result_text(context, field.bytes, static_cast<int>(field.size), SQLITE_TRANSIENT);
}

int SeriesColumn(sqlite3_vtab_cursor* cursor, sqlite3_context* context, int column) {
  const auto* c = reinterpret_cast<const TCursor*>(cursor);
  const larviks_row& row = c->Rows[static_cast<std::size_t>(c->At)];
  switch (column) {
    case 0:
      ResultField(context, row.pair);
      break;
    case 1:
      ResultField(context, row.prefix);
      break;
    case 2:
      sqlite3_result_text(context, larviks_kind_name(row.kind), -1, SQLITE_STATIC);
      break;
    case 3:
      ResultField(context, row.series);
      break;
    default:  // an argument, as it was given
      if (sqlite3_value* given = c->Given[static_cast<std::size_t>(column - 4)]; given != nullptr)
        sqlite3_result_value(context, given);
      break;
  }
  return SQLITE_OK;
}

int PairsColumn(sqlite3_vtab_cursor* cursor, sqlite3_context* context, int column) {
  const auto* c = reinterpret_cast<const TCursor*>(cursor);
  if (column != 0) {
    if (c->Given[0] != nullptr) sqlite3_result_value(context, c->Given[0]);
    return SQLITE_OK;
  }
  larviks_field pair{};
  larviks_pair_at(c->SeriesLetters, static_cast<std::size_t>(c->At), LARVIKS_UTF8, &pair);
  ResultField(context, pair);
  return SQLITE_OK;
}

// A row's place in its list, from 1.
int Rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid) {
  *rowid = reinterpret_cast<const TCursor*>(cursor)->At + 1;
  return SQLITE_OK;
}

// Eponymous only: each is a function of the connection, never a table of the schema.
sqlite3_module Module(int (*filter)(sqlite3_vtab_cursor*, int, const char*, int, sqlite3_value**),
                      int (*column)(sqlite3_vtab_cursor*, sqlite3_context*, int)) {
  sqlite3_module module{};
  module.xConnect = Connect;
  module.xBestIndex = BestIndex;
  module.xDisconnect = Disconnect;
  module.xOpen = Open;
  module.xClose = Close;
  module.xFilter = filter;
  module.xNext = Next;
  module.xEof = Eof;
  module.xColumn = column;
  module.xRowid = Rowid;
  return module;
}
const sqlite3_module SeriesModule = Module(SeriesFilter, SeriesColumn);
const sqlite3_module PairsModule = Module(PairsFilter, PairsColumn);

}  // namespace

// The entry point that SQLite derives from the file's name, larviks.so.
extern "C" __attribute__((visibility("default"))) int sqlite3_larviks_init(
    sqlite3* db, char** error, const sqlite3_api_routines* api) {
  SQLITE_EXTENSION_INIT2(api);
  (void)error;
  // The same text gives the same answer anywhere: fit for indexes, CHECK and
  // generated columns. A reason in the environment's language may differ
  // between two programs that open one database, so it is no such function.
  constexpr int Pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  const larviks_language* language = larviks_environment_language();
  struct TFunction {
    const char* Name;
    int Arguments, Flags;
    void (*Call)(sqlite3_context*, int, sqlite3_value**);
    const void* Data;
  };
  const std::array<TFunction, 4> functions = {{
      {"larviks_check", 1, Pure, Check, nullptr},
      {"larviks_kind", 1, Pure, Kind, nullptr},
      {"larviks_reason", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, Reason, language},
      {"larviks_reason", 2, Pure, Reason, nullptr},
  }};
  for (const TFunction& f : functions) {
    const int rc =
        sqlite3_create_function_v2(db, f.Name, f.Arguments, f.Flags, const_cast<void*>(f.Data),
                                   f.Call, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  if (const int rc = sqlite3_create_module(db, "larviks_series", &SeriesModule,
                                           const_cast<TShape*>(&SeriesShape));
      rc != SQLITE_OK)
    return rc;
  return sqlite3_create_module(db, "larviks_pairs", &PairsModule, const_cast<TShape*>(&PairsShape));
}
