#pragma once

#include <QString>

// The options and terms of a search, as the main window holds them when it starts.
struct SearchInput {
    QString termsText; // the terms box, exactly as typed, lines separated by "\n"
    bool searchSubFolders = false;
    bool caseSensitive = false;
    bool showFoundText = false;
    bool documents = false; // search inside documents, compressed files and archives
    bool wholeWord = false; // count only whole-word occurrences
    bool patterns = false;  // the terms are regular expressions
};

// The folder a search reads and the mask its files must match: the main window's file
// list once it has been refreshed.
struct SearchFolder {
    QString folder;
    QString mask;
};
