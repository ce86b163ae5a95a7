#pragma once
// The program's start-up check of its data folder: every file the game or the engine reads is
// read once before the first scene, so that a cut, junk or an element list with a value of the
// wrong kind refuses the start, whichever scene or dialog would have read it later.
#include <filesystem>

// Reads every JSON file under `root` (in name order) through the data loader and checks each
// element list in it as a screen's entries; faults go to engine::data::Fail. The input scripts
// beside them (*.txt) are not read by the game: they are given with --input, which reads them.
void CheckDataFolder(const std::filesystem::path& root);

// Reads the tables the game reads once and keeps (the start-up and menu values, the advertising
// configuration, the picture and outfit sprite lists, the match event's table), so that their
// faults refuse the start instead of leaving defaults for the rest of the run.
void ReadShippedValues();
