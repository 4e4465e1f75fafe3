/*
 * The series functions as a PostgreSQL extension (CREATE EXTENSION larviks),
 * built with PGXS: PostgreSQL's side of each function, over the answers of
 * db/Functions.h. Texts are the database's: UTF8 and WIN1251 are read and
 * written as they are, SQL_ASCII taken as UTF-8, and any other encoding
 * converted to UTF-8 and back by PostgreSQL, a character that has no form
 * there becoming U+FFFD going in and '?' coming out, so that no text makes a
 * query fail.
 */
#include <postgres.h>

#include <access/detoast.h>
#include <access/htup_details.h>
#include <catalog/namespace.h>
#include <fmgr.h>
#include <funcapi.h>
#include <lib/stringinfo.h>
#include <mb/pg_wchar.h>
#include <utils/builtins.h>
#include <utils/guc.h>

#include "db/Functions.h"

PG_MODULE_MAGIC;

/* The encoding the shared functions read and write for this database. */
static larviks_encoding Encoding(void) {
  return GetDatabaseEncoding() == PG_WIN1251 ? LARVIKS_WIN1251 : LARVIKS_UTF8;
}

/* Whether PostgreSQL converts between this database's texts and the shared functions'. */
static bool Converted(void) {
  int encoding = GetDatabaseEncoding();

  return encoding != PG_UTF8 && encoding != PG_WIN1251 && encoding != PG_SQL_ASCII;
}

/*
 * `text` of `size` bytes from one encoding to another, `substitute` standing for
 * each character that the other lacks.
 */
static char* ConvertSafely(const char* text, int size, int from, int to, const char* substitute,
                           int* converted) {
  static Oid procs[2][2] = {{InvalidOid, InvalidOid}, {InvalidOid, InvalidOid}};
  Oid* proc = &procs[from == PG_UTF8][to == PG_UTF8];
  StringInfoData out;
  int room = size * MAX_CONVERSION_GROWTH + 1;
  unsigned char* buffer = palloc(room);

  if (*proc == InvalidOid) *proc = FindDefaultConversionProc(from, to);
  initStringInfo(&out);
  while (size > 0) {
    int done = 0;
    int skip;

    if (*proc != InvalidOid) {
      done = pg_do_encoding_conversion_buf(*proc, from, to, (unsigned char*)text, size, buffer,
                                           room, true);
      appendStringInfoString(&out, (const char*)buffer);
    }
    text += done;
    size -= done;
    if (size == 0) break;
    appendStringInfoString(&out, substitute);
    skip = Min(pg_encoding_mblen(from, text), size);
    text += skip;
    size -= skip;
  }
  pfree(buffer);
  *converted = out.len;
  return out.data;
}

/*
 * The text argument, in the encoding the shared functions read; a text longer
 * than they check only as far as shows that, never read whole.
 */
static const char* ArgumentText(FunctionCallInfo fcinfo, int argument, size_t* size) {
  Datum datum = PG_GETARG_DATUM(argument);
  size_t longest = larviks_max_checked_bytes();
  text* value;
  int converted;
  const char* bytes;

  if (toast_raw_datum_size(datum) - VARHDRSZ > longest)
    value = DatumGetTextPSlice(datum, 0, longest + 1);
  else
    value = DatumGetTextPP(datum);
  bytes = VARDATA_ANY(value);
  *size = VARSIZE_ANY_EXHDR(value);
  if (!Converted()) return bytes;
  bytes =
      ConvertSafely(bytes, (int)*size, GetDatabaseEncoding(), PG_UTF8, "\xEF\xBF\xBD", &converted);
  *size = converted;
  return bytes;
}

/* A result of the shared functions as a text of the database. */
static text* ResultText(const char* bytes, size_t size) {
  int converted;

  if (!Converted()) return cstring_to_text_with_len(bytes, (int)size);
  bytes = ConvertSafely(bytes, (int)size, PG_UTF8, GetDatabaseEncoding(), "?", &converted);
  return cstring_to_text_with_len(bytes, converted);
}

static void OutOfMemory(void) {
  ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("out of memory")));
}

/* The kind of the text argument, and its pair where `pair` is not NULL. */
static int Check(FunctionCallInfo fcinfo, larviks_field* pair) {
  size_t size;
  const char* text = ArgumentText(fcinfo, 0, &size);
  int kind = larviks_text_check(text, size, Encoding(), pair);

  if (kind < 0) OutOfMemory();
  return kind;
}

PG_FUNCTION_INFO_V1(larviks_check);
Datum larviks_check(PG_FUNCTION_ARGS) {
  larviks_field pair;

  if (Check(fcinfo, &pair) == LARVIKS_NO_SERIES) PG_RETURN_NULL();
  PG_RETURN_TEXT_P(ResultText(pair.bytes, pair.size));
}

PG_FUNCTION_INFO_V1(larviks_kind);
Datum larviks_kind(PG_FUNCTION_ARGS) {
  int kind = Check(fcinfo, NULL);

  if (kind == LARVIKS_NO_SERIES) PG_RETURN_NULL();
  PG_RETURN_TEXT_P(cstring_to_text(larviks_kind_name(kind)));
}

/* Why the text argument is no series, in `language`; NULL for a series. */
static Datum Reason(FunctionCallInfo fcinfo, const larviks_language* language) {
  size_t size;
  const char* text = ArgumentText(fcinfo, 0, &size);
  char buffer[512];
  char* out = buffer;
  long length = larviks_text_reason(text, size, Encoding(), language, buffer, sizeof buffer);

  if (length > (long)sizeof buffer) {
    out = palloc(length);
    length = larviks_text_reason(text, size, Encoding(), language, out, length);
  }
  if (length < 0) OutOfMemory();
  if (length == 0) PG_RETURN_NULL();
  PG_RETURN_TEXT_P(ResultText(out, length));
}

/*
 * The language of PostgreSQL's own messages, lc_messages; where that is empty,
 * the one the server's environment names, as the server then takes it.
 */
PG_FUNCTION_INFO_V1(larviks_reason);
Datum larviks_reason(PG_FUNCTION_ARGS) {
  const char* messages = GetConfigOption("lc_messages", true, false);

  static const larviks_language* environment = NULL;

  if (messages == NULL || messages[0] == '\0') {
    /* The server's environment stays as it started. */
    if (environment == NULL) environment = larviks_environment_language();
    return Reason(fcinfo, environment);
  }
  return Reason(fcinfo, larviks_language_named(messages, strlen(messages)));
}

PG_FUNCTION_INFO_V1(larviks_reason_in);
Datum larviks_reason_in(PG_FUNCTION_ARGS) {
  text* name = PG_GETARG_TEXT_PP(1);

  return Reason(fcinfo, larviks_language_named(VARDATA_ANY(name), VARSIZE_ANY_EXHDR(name)));
}

static text* FieldText(const larviks_field* field) { return ResultText(field->bytes, field->size); }

/* The 55 rows of a pair, made at the first call and returned one a call. */
PG_FUNCTION_INFO_V1(larviks_series);
Datum larviks_series(PG_FUNCTION_ARGS) {
  FuncCallContext* call;
  larviks_row* rows;

  if (SRF_IS_FIRSTCALL()) {
    MemoryContext previous;
    TupleDesc shape;
    size_t size;
    const char* typed;
    int count;

    call = SRF_FIRSTCALL_INIT();
    previous = MemoryContextSwitchTo(call->multi_call_memory_ctx);
    if (get_call_result_type(fcinfo, NULL, &shape) != TYPEFUNC_COMPOSITE)
      ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                      errmsg("larviks_series returns rows of four columns")));
    call->tuple_desc = BlessTupleDesc(shape);
    typed = ArgumentText(fcinfo, 0, &size);
    rows = palloc(sizeof(larviks_row) * LARVIKS_ROWS);
    /* no_commas shapes only a list joined into one text, as --no-commas does: never a row. */
    count = larviks_series_of(typed, size, Encoding(), PG_GETARG_BOOL(1), rows);
    if (count < 0) OutOfMemory();
    call->max_calls = count;
    call->user_fctx = rows;
    MemoryContextSwitchTo(previous);
  }
  call = SRF_PERCALL_SETUP();
  rows = call->user_fctx;
  if (call->call_cntr < call->max_calls) {
    const larviks_row* row = &rows[call->call_cntr];
    Datum values[4];
    bool nulls[4] = {false, false, false, false};

    values[0] = PointerGetDatum(FieldText(&row->pair));
    values[1] = PointerGetDatum(FieldText(&row->prefix));
    values[2] = PointerGetDatum(cstring_to_text(larviks_kind_name(row->kind)));
    values[3] = PointerGetDatum(FieldText(&row->series));
    SRF_RETURN_NEXT(call, HeapTupleGetDatum(heap_form_tuple(call->tuple_desc, values, nulls)));
  }
  SRF_RETURN_DONE(call);
}

/* The pairs that larviks-series --all walks, one a call. */
PG_FUNCTION_INFO_V1(larviks_pairs);
Datum larviks_pairs(PG_FUNCTION_ARGS) {
  FuncCallContext* call;
  int series_letters = PG_GETARG_BOOL(0);

  if (SRF_IS_FIRSTCALL()) {
    call = SRF_FIRSTCALL_INIT();
    call->max_calls = larviks_pair_count(series_letters);
  }
  call = SRF_PERCALL_SETUP();
  if (call->call_cntr < call->max_calls) {
    larviks_field pair;

    larviks_pair_at(series_letters, call->call_cntr, Encoding(), &pair);
    SRF_RETURN_NEXT(call, PointerGetDatum(FieldText(&pair)));
  }
  SRF_RETURN_DONE(call);
}
