-- The series functions of Larviks, as CREATE EXTENSION larviks makes them.
\echo Use "CREATE EXTENSION larviks" to load this file. \quit

-- The pair of a series, in capitals (larviks_check('моа') is 'МО'); NULL for a text
-- that is none.
CREATE FUNCTION larviks_check(series text) RETURNS text
AS 'MODULE_PATHNAME', 'larviks_check' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- The kind of a series, 'state' or 'private'; NULL for a text that is none.
CREATE FUNCTION larviks_kind(series text) RETURNS text
AS 'MODULE_PATHNAME', 'larviks_kind' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- Why a text is no series, in the language of lc_messages; NULL for a series. Its
-- answer follows that setting, so it is no function for an index.
CREATE FUNCTION larviks_reason(series text) RETURNS text
AS 'MODULE_PATHNAME', 'larviks_reason' LANGUAGE C STABLE STRICT PARALLEL SAFE;

-- The same in a language named as a locale is ('ru', 'ru_RU.UTF-8'; English where
-- none is compiled in): one answer anywhere.
CREATE FUNCTION larviks_reason(series text, language text) RETURNS text
AS 'MODULE_PATHNAME', 'larviks_reason_in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- The 28 state and 27 private series of a pair, in list order, as larviks-series
-- writes them; no rows for a text that is no pair.
CREATE FUNCTION larviks_series(typed text, lowercase boolean DEFAULT false,
                               no_commas boolean DEFAULT false)
RETURNS TABLE (pair text, prefix text, kind text, series text)
AS 'MODULE_PATHNAME', 'larviks_series' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE ROWS 55;

-- The pairs that larviks-series --all walks, in its order: 1,024, or with
-- series_letters the 784 of the letters that series use.
CREATE FUNCTION larviks_pairs(series_letters boolean DEFAULT false)
RETURNS TABLE (pair text)
AS 'MODULE_PATHNAME', 'larviks_pairs' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE ROWS 1024;
