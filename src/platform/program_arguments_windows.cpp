#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "model/utf16.h"
#include "platform/program_arguments.h"

namespace tilivakka::platform {

std::vector<std::string> programArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) {
    const std::wstring_view argument(wide[i]);
    // A name the system could not have given us stays as it came, to be refused as a path.
    arguments.push_back(utf16ToUtf8(std::u16string(argument.begin(), argument.end()))
                            .value_or(i < argc ? std::string(argv[i]) : std::string()));
  }
  LocalFree(wide);
  return arguments;
}

}  // namespace tilivakka::platform
