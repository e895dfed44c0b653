#pragma once

#include <QString>

// The results file the viewer shows and View Last Search Results opens: the last
// search's, until the viewer opens another or saves these under another name. State of
// the window side, not a setting: kept apart from the program's globals, which only
// start-up and the settings write. Window thread only.
const QString& ResultsInView();
void ViewResults(const QString& resultsFile);
