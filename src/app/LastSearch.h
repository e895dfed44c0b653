#pragma once

#include <QString>

// What the window's searches leave in the data folder: the results file, and beside it
// what belongs to those results alone.

// Where every window search writes its results: never a file the user opened or saved
// in the results viewer.
QString LastSearchResultsFile();

// Whether `resultsFile` is that file, by whatever path or link it is named: a results
// file opened or saved elsewhere has none of what lies beside it.
bool IsLastSearchResults(const QString& resultsFile);

// The list of what the last search could not read, as lines "path<TAB>reason".
QString SkippedListFile();

// Whether the report at `path` (term summary or skipped list) tells about the results
// file of the last search: written when those results were, never before them. One an
// earlier search left behind, that could be neither replaced nor removed (a full or
// read-only data folder), is older than the results.
bool BelongsToLastSearchResults(const QString& path);
