#!/usr/bin/env node
// A `duckdb` for the tests, as Debian has none: the engine of the npm package
// @duckdb/node-api behind the two uses the tests make of DuckDB's own shell.
//   duckdb FILE              runs the SQL script on standard input in the database FILE,
//                            statement by statement as DuckDB's parser splits it; the
//                            first error is said and ends it with status 1
//   duckdb FILE -json QUERY  writes the rows of QUERY as a JSON array of arrays
import { readFileSync } from 'node:fs';
import { DuckDBInstance } from '@duckdb/node-api';

const [file, option, query] = process.argv.slice(2);
if (!file || (option !== undefined && (option !== '-json' || query === undefined))) {
  process.stderr.write('usage: duckdb FILE [-json QUERY]\n');
  process.exit(2);
}
const instance = await DuckDBInstance.create(file);
const connection = await instance.connect();
try {
  if (option === '-json') {
    const reader = await connection.runAndReadAll(query);
    process.stdout.write(JSON.stringify(reader.getRowsJson()) + '\n');
  } else {
    const statements = await connection.extractStatements(readFileSync(0, 'utf8'));
    for (let i = 0; i < statements.count; ++i) await (await statements.prepare(i)).run();
  }
} catch (error) {
  process.stderr.write(`Error: ${error.message}\n`);
  process.exitCode = 1;
} finally {
  connection.closeSync();
  instance.closeSync();
}
