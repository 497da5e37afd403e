/*
 * Turns the unsaved companion state of a session, its rules text and pending imports, into one
 * string of bytes and back. Writing appends fields to a string: numbers as eight bytes, texts
 * behind their length, lists behind their count. Reading takes the same fields in the same order
 * through a cursor that remembers its first failure, so the writing and reading functions must
 * change together. A restore fills local values first and touches the session only when the whole
 * input has been accepted.
 */
#include "session/recovery_companion.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tilivakka {

namespace {

// Changed whenever the layout changes: a part of another version is not read as this one.
constexpr std::string_view kMagic = "tilivakka-palautus 1\n";

// The lowest byte goes first whatever the machine's own byte order: 258 becomes the bytes 2, 1 and
// six zeros.
void putNumber(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}
void putSigned(std::string& out, std::int64_t value) {
  putNumber(out, static_cast<std::uint64_t>(value));
}
// The length in front lets a text hold any byte, line breaks and zeros included, with no escaping.
void putText(std::string& out, std::string_view text) {
  putNumber(out, text.size());
  out.append(text);
}
void putOptional(std::string& out, const std::optional<std::int64_t>& value) {
  putNumber(out, value ? 1 : 0);
  if (value) putSigned(out, *value);
}

// Reads what the put functions wrote. A read past the end or a bad field makes it fail, and a
// count is never larger than the bytes left, so no input asks for much memory.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return rest_.empty(); }
  // Dropping the rest makes every later number read fail too and give 0, and every text come out
  // empty, so callers may read many fields in a row and check ok() once at the end.
  void fail() {
    ok_ = false;
    rest_ = {};
  }

  bool prefix(std::string_view expected) {
    if (!rest_.starts_with(expected)) fail();
    if (ok_) rest_.remove_prefix(expected.size());
    return ok_;
  }
  std::uint64_t number() {
    if (rest_.size() < 8) {
      fail();
      return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
      // Without the cast to unsigned char, a byte of 0x80 or more could widen as a negative number
      // and spoil the bits above it.
      value |= std::uint64_t{static_cast<unsigned char>(rest_[i])} << (8 * i);
    }
    rest_.remove_prefix(8);
    return value;
  }
  std::int64_t signedNumber() { return static_cast<std::int64_t>(number()); }
  std::size_t count() {
    const std::uint64_t value = number();
    // Compared after the count's own eight bytes are taken, so only what follows it counts: a text
    // length of 5 with 4 bytes left fails.
    if (value > rest_.size()) fail();
    return ok_ ? static_cast<std::size_t>(value) : 0;
  }
  std::string text() {
    const std::size_t size = count();
    std::string value(rest_.substr(0, size));
    rest_.remove_prefix(size);
    return value;
  }
  std::optional<std::int64_t> optional() {
    const std::uint64_t present = number();
    if (present > 1) fail();
    if (present != 1) return std::nullopt;
    return signedNumber();
  }

 private:
  std::string_view rest_;
  bool ok_ = true;
};

void putImport(std::string& out, const PendingImport& pending) {
  const ImportedStatement& s = pending.statement;
  putSigned(out, s.id);
  putText(out, s.fileName);
  putText(out, s.sha256);
  putSigned(out, s.account);
  putText(out, s.firstDate);
  putText(out, s.lastDate);
  putOptional(out, s.openingBalance);
  putOptional(out, s.closingBalance);
  putSigned(out, s.importedAt);
  putText(out, s.user);
  putNumber(out, s.receipts.size());
  for (std::int64_t identity : s.receipts) putSigned(out, identity);
  putNumber(out, pending.receipts.size());
  for (const Kirjaus& receipt : pending.receipts) putText(out, encodeReceipt(receipt));
  const ChangeLogEntry& line = pending.line;
  putSigned(out, line.id);
  putSigned(out, line.time);
  putText(out, line.user);
  putText(out, changeKindCode(line.kind));
  putText(out, line.subject);
  putSigned(out, line.receipt);
  putText(out, line.before);
  putText(out, line.after);
}

bool readImport(Reader& in, PendingImport& pending) {
  ImportedStatement& s = pending.statement;
  s.id = in.signedNumber();
  s.fileName = in.text();
  s.sha256 = in.text();
  const std::int64_t account = in.signedNumber();
  // Checked before narrowing, as 70000 would otherwise turn into account 4464.
  if (account < 0 || account > INT16_MAX) return false;
  s.account = static_cast<std::int16_t>(account);
  s.firstDate = in.text();
  s.lastDate = in.text();
  s.openingBalance = in.optional();
  s.closingBalance = in.optional();
  s.importedAt = in.signedNumber();
  s.user = in.text();
  for (std::size_t n = in.count(); n > 0 && in.ok(); --n) s.receipts.push_back(in.signedNumber());
  for (std::size_t n = in.count(); n > 0 && in.ok(); --n) {
    if (!decodeReceipt(in.text(), pending.receipts.emplace_back())) return false;
  }
  ChangeLogEntry& line = pending.line;
  line.id = in.signedNumber();
  line.time = in.signedNumber();
  line.user = in.text();
  const std::optional<ChangeKind> kind = changeKindFromCode(in.text());
  if (!kind) return false;
  line.kind = *kind;
  line.subject = in.text();
  line.receipt = in.signedNumber();
  line.before = in.text();
  line.after = in.text();
  return in.ok();
}

}  // namespace

std::string pendingCompanionBytes(const CompanionSession& session) {
  const CompanionContents& contents = session.contents;
  // Empty rules with no imports give no bytes at all, not even the magic line, and the recovery
  // file then removes its companion part instead of writing one.
  if (contents.rulesText.empty() && session.imports.empty()) return {};
  std::string out(kMagic);
  putText(out, contents.rulesText);
  putNumber(out, session.imports.size());
  for (const PendingImport& pending : session.imports) putImport(out, pending);
  return out;
}

bool restorePendingCompanion(std::string_view bytes, CompanionSession& session) {
  Reader in(bytes);
  if (!in.prefix(kMagic)) return false;
  std::string rulesText = in.text();
  std::vector<PendingImport> imports;
  for (std::size_t n = in.count(); n > 0 && in.ok(); --n) {
    if (!readImport(in, imports.emplace_back())) return false;
  }
  // Both checks are needed: a failed reader also looks to be at its end, and bytes left after the
  // last import mean the input is not such a part.
  if (!in.ok() || !in.atEnd()) return false;
  // Both values replace what the session held; nothing is merged.
  session.contents.rulesText = std::move(rulesText);
  session.imports = std::move(imports);
  return true;
}

}  // namespace tilivakka
