#pragma once

#include <string>
#include <vector>

namespace tilivakka {

/// The program's options, as the user gave them.
struct CommandLine {
  enum class Action { OpenWindow, Check, Help, Usage };
  Action action = Action::OpenWindow;
  std::string bookPath;  // the book to open or check; empty for none
  std::string problem;   // what was wrong with the options, for Action::Usage
};

/// Reads the arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

/// The usage text, UTF-8.
std::string usageText();

/// Runs the program for these arguments and gives the exit code.
int runProgram(const std::vector<std::string>& arguments);

}  // namespace tilivakka
