// The channel on Windows: a named pipe that only this user may open, made as the first and only
// instance of its name so that no other process can listen there too, and whose other end is
// asked who runs it before a byte goes either way. Pipe names are machine-wide, so the name
// holds the logon session as the lock's own namespace does.

#include <windows.h>
// After windows.h, which they need.
#include <sddl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>

#include "model/utf16.h"
#include "platform/second_start_channel.h"

namespace tilivakka::platform {

namespace {

constexpr std::size_t kPipeNameLimit = 256;
constexpr DWORD kPipeBufferBytes = 8192;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE release() {
    const HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
  }

 private:
  HANDLE handle_;
};

// The user a process runs as, as the token's TOKEN_USER; empty when it cannot be asked.
std::string userOfProcess(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  const Handle owned(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  if (size == 0) return {};
  std::string buffer(size, '\0');
  if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
  return buffer;
}

PSID sidOf(const std::string& tokenUser) {
  return reinterpret_cast<const TOKEN_USER*>(tokenUser.data())->User.Sid;
}

const std::string& thisUser() {
  static const std::string user = userOfProcess(GetCurrentProcess());
  return user;
}

std::wstring wide(const std::string& utf8) {
  const auto text = utf8ToUtf16(utf8);
  return text ? std::wstring(text->begin(), text->end()) : std::wstring();
}

HANDLE handleOf(int descriptor) {
  // Handles are 32-bit values sign-extended, so that 32- and 64-bit processes can share them.
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(descriptor));
}

// The process at the other end of a connected pipe; 0 when unknown.
ULONG peerProcess(HANDLE pipe) {
  DWORD flags = 0;
  if (!GetNamedPipeInfo(pipe, &flags, nullptr, nullptr, nullptr)) return 0;
  ULONG process = 0;
  const BOOL known = (flags & PIPE_SERVER_END) != 0 ? GetNamedPipeClientProcessId(pipe, &process)
                                                    : GetNamedPipeServerProcessId(pipe, &process);
  return known ? process : 0;
}

// Waits for an overlapped operation on the handle for up to timeout; cancels it when it has not
// ended by then, so the buffers it uses may go. True when it succeeded.
bool finish(HANDLE handle, OVERLAPPED& overlapped, DWORD timeout) {
  if (WaitForSingleObject(overlapped.hEvent, timeout) != WAIT_OBJECT_0)
    CancelIoEx(handle, &overlapped);
  DWORD bytes = 0;
  return GetOverlappedResult(handle, &overlapped, &bytes, TRUE) != FALSE;
}

DWORD millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return static_cast<DWORD>(std::clamp<std::int64_t>(left.count(), 0, 60'000));
}

// Opens the pipe at name; invalid when nobody listens there or the one there stays busy.
HANDLE connectTo(const std::wstring& name, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // The listener may know who we are, never act as us.
    const HANDLE pipe = CreateFileW(
        name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) return pipe;
    const DWORD error = GetLastError();
    if (std::chrono::steady_clock::now() >= deadline) return INVALID_HANDLE_VALUE;
    if (error == ERROR_PIPE_BUSY) {
      // Another start is being heard; the listener takes one at a time.
      WaitNamedPipeW(name.c_str(),
                     std::max<DWORD>(1, std::min<DWORD>(millisecondsUntil(deadline), 250)));
    } else if (error == ERROR_FILE_NOT_FOUND) {
      // The run that holds the lock may still be loading its window, which listens only then.
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    } else {
      return INVALID_HANDLE_VALUE;
    }
  }
}

enum class Instance { First, Another };

// An instance of the pipe that the user alone may open, and only from this machine; the first
// one refuses a name that exists already.
HANDLE makeInstance(const std::wstring& name, Instance instance) {
  if (thisUser().empty()) return INVALID_HANDLE_VALUE;
  LPWSTR user = nullptr;
  if (!ConvertSidToStringSidW(sidOf(thisUser()), &user)) return INVALID_HANDLE_VALUE;
  const std::wstring descriptor = std::wstring(L"O:") + user + L"D:P(A;;GA;;;" + user + L")";
  LocalFree(user);
  PSECURITY_DESCRIPTOR security = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor.c_str(), SDDL_REVISION_1,
                                                            &security, nullptr)) {
    return INVALID_HANDLE_VALUE;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
  const DWORD first = instance == Instance::First ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0;
  const HANDLE pipe = CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | first,
      PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
      PIPE_UNLIMITED_INSTANCES, kPipeBufferBytes, kPipeBufferBytes, 0, &attributes);
  LocalFree(security);
  return pipe;
}

int descriptorOf(HANDLE pipe) {
  if (pipe == INVALID_HANDLE_VALUE) return -1;
  const auto value = reinterpret_cast<std::intptr_t>(pipe);
  if (value < 0 || value > INT32_MAX) {
    CloseHandle(pipe);
    return -1;
  }
  return static_cast<int>(value);
}

}  // namespace

std::string secondStartSocketPath(const std::string& lockPath) {
  if (lockPath.empty()) return {};
  // A pipe's name may hold anything but a backslash.
  std::string name = lockPath;
  std::replace(name.begin(), name.end(), '\\', '-');
  DWORD session = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &session);
  name = "\\\\.\\pipe\\" + name + "-" + std::to_string(session);
  const auto text = utf8ToUtf16(name);
  if (!text || text->size() > kPipeNameLimit) return {};
  return name;
}

int listenForSecondStarts(const std::string& socketPath) {
  const std::wstring name = wide(socketPath);
  if (name.empty()) return -1;
  const HANDLE pipe = makeInstance(name, Instance::First);
  if (pipe == INVALID_HANDLE_VALUE) return -1;
  // Wine, at least, lets the first instance join a pipe that another process made.
  DWORD instances = 0;
  if (!GetNamedPipeHandleStateW(pipe, nullptr, &instances, nullptr, nullptr, nullptr, 0) ||
      instances != 1) {
    CloseHandle(pipe);
    return -1;
  }
  return descriptorOf(pipe);
}

int listenForMoreSecondStarts(int listening) {
  // The name as the pipe has it, "\Local-tilivakka-...": while an instance of ours is open, the
  // pipe of that name is ours.
  alignas(FILE_NAME_INFO) char buffer[sizeof(FILE_NAME_INFO) + 2 * (kPipeNameLimit + 1)];
  if (!GetFileInformationByHandleEx(handleOf(listening), FileNameInfo, buffer, sizeof buffer)) {
    return -1;
  }
  const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer);
  const std::wstring name =
      L"\\\\.\\pipe" + std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t));
  return descriptorOf(makeInstance(name, Instance::Another));
}

bool peerIsThisUser(int socketDescriptor) {
  const ULONG process = peerProcess(handleOf(socketDescriptor));
  if (process == 0 || thisUser().empty()) return false;
  const Handle peer(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
  if (!peer.valid()) return false;
  const std::string user = userOfProcess(peer.get());
  return !user.empty() && EqualSid(sidOf(user), sidOf(thisUser())) != FALSE;
}

bool tellRunningProgram(const std::string& socketPath, std::string_view message,
                        std::chrono::milliseconds patience) {
  const std::wstring name = wide(socketPath);
  if (name.empty() || message.size() > MAXDWORD) return false;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  const Handle pipe(connectTo(name, deadline));
  if (!pipe.valid()) return false;
  const int descriptor = static_cast<int>(reinterpret_cast<std::intptr_t>(pipe.get()));
  if (!peerIsThisUser(descriptor)) return false;
  DWORD mode = PIPE_READMODE_MESSAGE;
  if (!SetNamedPipeHandleState(pipe.get(), &mode, nullptr, nullptr)) return false;
  // The user started this one; the window it brings forward may take the foreground from it.
  AllowSetForegroundWindow(peerProcess(pipe.get()));
  const Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!event.valid()) return false;
  // A listener that has begun to read is given a moment more, as on Linux.
  const DWORD timeout = std::max<DWORD>(millisecondsUntil(deadline), 250);
  OVERLAPPED writing{};
  writing.hEvent = event.get();
  // The whole message in one write: the pipe keeps it as one message.
  if (!WriteFile(pipe.get(), message.data(), static_cast<DWORD>(message.size()), nullptr,
                 &writing) &&
      GetLastError() != ERROR_IO_PENDING) {
    return false;
  }
  if (!finish(pipe.get(), writing, timeout)) return false;
  // The listener hangs up once it has read the message.
  OVERLAPPED reading{};
  reading.hEvent = event.get();
  char byte = 0;
  if (!ReadFile(pipe.get(), &byte, 1, nullptr, &reading)) {
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) return true;
    if (error != ERROR_IO_PENDING) return false;
  }
  if (WaitForSingleObject(event.get(), timeout) != WAIT_OBJECT_0) {
    CancelIoEx(pipe.get(), &reading);
    DWORD bytes = 0;
    GetOverlappedResult(pipe.get(), &reading, &bytes, TRUE);
    return false;
  }
  return true;
}

}  // namespace tilivakka::platform
