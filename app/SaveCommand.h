#pragma once
// `tapquest save inspect|check|write [FILE]`: the save file as JSON, whether
// it is a valid save, and writing one from JSON. FILE defaults to the game's
// own save file in `persistentFolder`.
#include <filesystem>
#include <string>
#include <vector>

// `args` are the words after "save". Returns the exit status: 0 on success;
// 1 when the file cannot be read (inspect, check), the input is not a save
// record (write) or the write fails; 2 for a bad command line.
int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& persistentFolder);
