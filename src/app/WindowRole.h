#pragma once

class QComboBox;
class QString;
class QWidget;

// Gives a window made from a plain widget the role of a window for screen readers,
// with its caption as its name (Qt gives such a widget the role of a mere client
// area, which screen readers show as a "filler").
void AnnounceAsWindow(QWidget* window);

// Lets screen readers see only the children of `pane` that are shown: a hidden
// placeholder text is no part of what the user can read.
void AnnounceShownChildrenOnly(QWidget* pane);

// Names a list box that cannot be typed into by `name` for screen readers, its choice
// told as its value (Qt names such a box by its choice, whatever its accessible name).
void AnnounceByName(QComboBox* box, const QString& name);
