// The message catalogues compiled into the program, for builds without
// gettext (MinGW): made from cli/po/*.po by cli/po/catalogue.py at build time.
#pragma once

#include <cstddef>
#include <iterator>

struct TCatalogueEntry {
  const char* Key;  // the English text, after its context and EOT where it has one
  const char* Forms[6];
  std::size_t FormCount;
};

struct TCatalogue {
  const char* Language;  // as the locale names it: ru
  const TCatalogueEntry* Entries;
  std::size_t Count;
  unsigned long (*Plural)(unsigned long n);  // the form that a number takes
};

extern const TCatalogue BuiltinCatalogues[];
extern const std::size_t BuiltinCatalogueCount;
