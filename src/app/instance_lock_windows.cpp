// The instance lock on Windows: a named mutex in the session's own namespace, named after the
// user's security identifier, so that another user of the same machine never stops this one.
// The system drops it when the holder ends, however it ends.

#include <windows.h>
// After windows.h, which they need.
#include <sddl.h>

#include "app/instance_lock.h"

namespace tilivakka {

namespace {

std::string userIdentifier() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  std::string identifier;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buffer(size, '\0');
  if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    char* text = nullptr;
    if (ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
      identifier = text;
      LocalFree(text);
    }
  }
  CloseHandle(token);
  return identifier;
}

}  // namespace

std::string InstanceLock::defaultPath() {
  const std::string user = userIdentifier();
  return user.empty() ? std::string() : "Local\\tilivakka-" + user;
}

std::string InstanceLock::privatePathUnder(const std::string& base) {
  return base + "\\tilivakka";
}

InstanceLock::InstanceLock(const std::string& path) {
  if (path.empty()) return;
  const HANDLE mutex = CreateMutexA(nullptr, TRUE, path.c_str());
  if (mutex == nullptr) return;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    heldElsewhere_ = true;
    CloseHandle(mutex);
    return;
  }
  // The descriptor slot keeps the handle; only its being held matters to the callers.
  fd_ = 1;
  handle_ = mutex;
}

InstanceLock::~InstanceLock() {
  if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
}

}  // namespace tilivakka
