/*
 * Writes a payment as the lines of a credit transfer QR code and turns a text into the code's
 * modules with libqrencode. The reader knows a field by its line number, so a field without a
 * value still takes up its line.
 */
#include "members/epc_qr.h"

#include <qrencode.h>

#include <memory>

namespace tilivakka::members {

namespace {

constexpr std::int64_t kLargestAmount = 99999999999;  // 999999999.99, the format's limit

// At most count characters of a UTF-8 text, never cutting one in two.
std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. The cut falls just
    // before the character that would exceed the count.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (characters == count) return text.substr(0, i);
      ++characters;
    }
  }
  return text;
}

// A line of the payload cannot hold a line break of its own.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

std::string amountText(std::int64_t cents) {
  if (cents < 1 || cents > kLargestAmount) return {};
  std::string fraction = std::to_string(cents % 100);
  // Cents below ten need the zero: 1205 gives a remainder of 5 and the text "EUR12.05".
  if (fraction.size() < 2) fraction.insert(0, "0");
  return "EUR" + std::to_string(cents / 100) + "." + fraction;
}

}  // namespace

std::string epcPayload(const QrPayment& payment) {
  std::string payload = "BCD\n002\n1\nSCT\n";
  payload += oneLine(payment.bic) + "\n";
  payload += firstCharacters(oneLine(payment.payee), 70) + "\n";
  payload += payment.iban + "\n";
  payload += amountText(payment.cents) + "\n";
  payload += "\n";  // no purpose code
  if (!payment.reference.empty()) {
    payload += oneLine(payment.reference);
  } else {
    // The line break keeps the reference's line empty, so that the message lands on the line after
    // it.
    payload += "\n" + firstCharacters(oneLine(payment.message), 140);
  }
  return payload;
}

std::optional<QrMatrix> qrCode(const std::string& text) {
  // Version 0 lets the library pick the size that fits the text. The pointer frees the code on
  // both returns.
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(text.size()),
                        reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M),
      &QRcode_free);
  if (!code || code->width <= 0) return std::nullopt;
  QrMatrix matrix;
  matrix.size = code->width;
  const std::size_t count =
      static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
  matrix.modules.resize(count);
  // The lowest bit of each module's byte is its colour; the other bits tell its role in the
  // symbol.
  for (std::size_t i = 0; i < count; ++i) matrix.modules[i] = (code->data[i] & 1) != 0;
  return matrix;
}

}  // namespace tilivakka::members
