// The floor of a program's start: a C++ "hello" built with the program's own flags, so that a
// start-up figure compares with what any C++ program of this build costs.

#include <iostream>

int main() {
  std::cout << "hello\n";
  return 0;
}
