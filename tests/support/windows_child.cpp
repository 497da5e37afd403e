/*
 * Starts a Windows program with a command line, environment and standard streams built by hand,
 * and collects what it writes in temporary files. startChild() turns the UTF-8 input into the wide
 * strings CreateProcessW takes: commandLineOf() quotes the arguments and environmentOf() completes
 * the variables. A ChildOutputFile lends the child its writer() and reads the same file through a
 * second handle. It must therefore exist before startChild() is called, and opened() tells whether
 * both handles are there.
 */
#include "support/windows_child.h"

#include <cstdlib>
#include <cwctype>
#include <random>

#include "file/windows_path.h"

namespace tilivakka::testing {

namespace {

// Handles are not inherited by default. CreateProcessW passes on just those marked so, which the
// output files and the child's input need.
SECURITY_ATTRIBUTES inherited() {
  SECURITY_ATTRIBUTES attributes{};
  attributes.nLength = sizeof attributes;
  attributes.bInheritHandle = TRUE;
  return attributes;
}

std::wstring wide(const std::string& text) {
  const auto utf16 = utf8ToUtf16(text);
  return utf16 ? std::wstring(utf16->begin(), utf16->end()) : std::wstring();
}

std::wstring variableOf(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value != nullptr ? std::wstring(name) + L"=" + value : std::wstring();
}

// The C runtime's rules: backslashes count only before a quote.
void appendQuoted(std::wstring& line, const std::wstring& argument) {
  // An empty argument needs quotes too, or it would vanish from the line and shift those after it.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // One backslash before a quote becomes three: two that read as one, and one that escapes the
    // quote. Before another character the count stays as it is.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// Windows ignores case in variable names, so "Path=..." given by the test has to count as PATH.
std::wstring nameOf(const std::wstring& variable) {
  std::wstring name = variable.substr(0, variable.find(L'='));
  for (wchar_t& c : name) c = static_cast<wchar_t>(towupper(c));
  return name;
}

// The test's variables win: Windows takes the first of two with the same name.
std::vector<std::wstring> environmentOf(const std::vector<std::string>& environment) {
  std::vector<std::wstring> variables;
  for (const std::string& variable : environment) {
    variables.push_back(wide(variable));
    if (variable.rfind("HOME=", 0) == 0) {
      const std::wstring home = wide(variable.substr(5));
      variables.push_back(L"USERPROFILE=" + home);
      variables.push_back(L"APPDATA=" + home + L"\\AppData\\Roaming");
      variables.push_back(L"LOCALAPPDATA=" + home + L"\\AppData\\Local");
    }
  }
  for (const wchar_t* name : {L"SystemRoot", L"windir", L"PATH", L"TEMP", L"TMP"}) {
    const std::wstring variable = variableOf(name);
    // Starts as true for a variable that is unset here, which skips it like one already given.
    bool named = variable.empty();
    for (const std::wstring& given : variables) named = named || nameOf(given) == nameOf(variable);
    if (!named) variables.push_back(variable);
  }
  return variables;
}

}  // namespace

ChildOutputFile::ChildOutputFile() {
  wchar_t folder[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0) return;
  std::random_device random;
  const std::wstring path =
      std::wstring(folder) + L"tilivakka-child-" + std::to_wstring(random()) + L".txt";
  SECURITY_ATTRIBUTES attributes = inherited();
  // The second open has to share writing and deletion, because the first handle is open for
  // writing and deletes the file on closing; without either flag it would be refused.
  constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  writer_ = CreateFileW(path.c_str(), GENERIC_WRITE, kShared, &attributes, CREATE_NEW,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (writer_ == INVALID_HANDLE_VALUE) return;
  // A handle of the test's own, so that reading moves no position the child writes at.
  reader_ = CreateFileW(path.c_str(), GENERIC_READ, kShared, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
}

ChildOutputFile::~ChildOutputFile() {
  if (reader_ != INVALID_HANDLE_VALUE) CloseHandle(reader_);
  // Windows removes the file when its last handle closes, so a child that still runs keeps it
  // until then.
  if (writer_ != INVALID_HANDLE_VALUE) CloseHandle(writer_);
}

std::string ChildOutputFile::text() const {
  std::string text;
  if (reader_ == INVALID_HANDLE_VALUE) return text;
  char buffer[4096];
  for (ULONGLONG at = 0;;) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(at);
    position.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    // The offset in position makes this a read at a given place. 5000 bytes come as 4096 at 0 and
    // 904 at 4096; the read at 5000 finds the end and stops the loop.
    if (!ReadFile(reader_, buffer, sizeof buffer, &got, &position) || got == 0) break;
    text.append(buffer, got);
    at += got;
  }
  return text;
}

std::wstring commandLineOf(const std::string& program, const std::vector<std::string>& arguments) {
  std::wstring line;
  appendQuoted(line, wide(program));
  for (const std::string& argument : arguments) {
    line += L' ';
    appendQuoted(line, wide(argument));
  }
  return line;
}

bool startChild(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment, HANDLE output, HANDLE errors,
                bool suspended, PROCESS_INFORMATION& started) {
  std::wstring block;
  for (const std::wstring& variable : environmentOf(environment)) block += variable + L'\0';
  // The block is a run of null-terminated strings closed by one more null, which is this one.
  block += L'\0';
  // Not const, because CreateProcessW may write into the command line it is given.
  std::wstring line = commandLineOf(program, arguments);
  SECURITY_ATTRIBUTES attributes = inherited();
  // Input from NUL is at its end at once, so a child that reads its standard input does not wait
  // for a user.
  HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               &attributes, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  const std::wstring path = widePath(program);
  const bool created =
      !path.empty() && CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE,
                                      CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW |
                                          (suspended ? CREATE_SUSPENDED : 0),
                                      block.data(), nullptr, &startup, &started);
  // The child has its own inherited copy by now. The process and thread handles in started stay
  // open for the caller to close.
  if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
  return created;
}

}  // namespace tilivakka::testing
