// The final-state table of the update cycle, read from the data file that the
// tests of every front-end share. Texts stay UTF-8.
#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QTest>
#include <utility>

struct TFinalState {
  QString Name, Typed;
  bool Lowercase = false, NoCommas = false;
  QString Edit1, Edit2Start, Edit2End;
  int Edit2Length = 0;
  QString Edit3Start, Edit3End;
  int Edit3Length = 0;
};

inline QList<TFinalState> FinalStates() {
  QFile file(QStringLiteral(LARVIKS_TEST_DATA "/final_states.tsv"));
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(file.fileName()));
  QList<TFinalState> rows;
  bool header = true;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).chopped(1);
    if (line.startsWith(QLatin1Char('#')) || line.isEmpty()) continue;
    if (std::exchange(header, false)) continue;
    const QStringList f = line.split(QLatin1Char('\t'));
    if (f.size() != 11) qFatal("bad final-state row: %s", qPrintable(line));
    rows.append({f[0], f[1], f[2] == QLatin1String("1"), f[3] == QLatin1String("1"), f[4], f[5],
                 f[6], f[7].toInt(), f[8], f[9], f[10].toInt()});
  }
  return rows;
}
