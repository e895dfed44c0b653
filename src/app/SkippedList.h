#pragma once

#include <QString>

// Where the window's searches keep the list of what they could not read: beside their
// results file in the data folder, as lines "path<TAB>reason".
QString SkippedListFile();

// Whether `resultsFile` is the one the window's searches write, which alone has that
// list: a results file opened or saved elsewhere has none.
bool HasSkippedList(const QString& resultsFile);
