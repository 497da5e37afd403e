/*
 * Opens shared objects with the dynamic loader and finds the running program's folder through
 * Linux's /proc.
 */
#include "platform/loadable_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace tilivakka::platform {

std::string moduleFileName(std::string_view name) {
  return "lib" + std::string(name) + ".so";
}

void* loadModuleEntry(const std::string& path, const char* symbol, std::string& why) {
  // RTLD_NOW resolves the module's undefined functions here, so a missing one fails the load with
  // a reason instead of failing at a later call.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    if (const char* error = ::dlerror()) why = error;
    return nullptr;
  }
  void* entry = ::dlsym(module, symbol);
  if (entry == nullptr) {
    if (const char* error = ::dlerror()) why = error;
  }
  return entry;
}

std::string programDirectory() {
  char path[PATH_MAX];
  // readlink writes no terminator, so the string is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string whole(path, static_cast<std::size_t>(length));
  const auto slash = whole.find_last_of('/');
  return slash == std::string::npos ? std::string() : whole.substr(0, slash);
}

}  // namespace tilivakka::platform
