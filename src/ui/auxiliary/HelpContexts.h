#pragma once

#include <QString>

// The help pages are plain HTML files in one folder of the program folder. Beside
// the start page lies "contexts.map", which names the page of each context number
// the program asks for, one "number=page" line each; "#" starts a comment line.

// The page that `helpFile`'s folder maps `context` to. The help file itself when the
// map is missing, has no such number, or names a page that does not exist or lies
// outside the help folder.
QString ContextTopicPath(const QString& helpFile, int context);
