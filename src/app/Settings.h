#pragma once

// Reads the five start-up settings from the settings file into their globals, each
// with its default when missing. Nothing is validated here: the windows deal with a
// folder or program that no longer exists.
void LoadSettings();
