#pragma once

// The program's own modules (the window, the PDF device), loaded only by the commands that need
// them, on each system by its own loader.

#include <string>
#include <string_view>

// An entry that the module gives its loader by name.
#ifdef _WIN32
#define TILIVAKKA_MODULE_ENTRY extern "C" __declspec(dllexport)
#else
#define TILIVAKKA_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
#endif

namespace tilivakka::platform {

/// The file name the build gives the module name: "libtilivakka_pdf.so" on Linux,
/// "libtilivakka_pdf.dll" on Windows.
std::string moduleFileName(std::string_view name);

/// The entry named symbol of the module at path, which stays loaded until the program ends; null
/// when the module or the entry is missing, and why then says what the loader said.
void* loadModuleEntry(const std::string& path, const char* symbol, std::string& why);

/// The folder of the running program's file (no slash at the end); empty when unknown.
std::string programDirectory();

}  // namespace tilivakka::platform
