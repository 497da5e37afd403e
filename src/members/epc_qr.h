#pragma once

// The European credit transfer QR code that a banking app reads: the payment as the EPC's
// lines of text, and the code's modules made of them by libqrencode.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tilivakka::members {

/// What the code carries; texts UTF-8.
struct QrPayment {
  std::string bic;         // may be empty
  std::string payee;       // the association; cut to 70 characters
  std::string iban;        // compact
  std::int64_t cents = 0;  // 1 to 99999999999; another amount is left out for the payer
  std::string reference;   // structured (RF or national); empty for none
  std::string message;     // used when there is no reference; cut to 140 characters
};

/// The code's text: "BCD", version "002", "1" (UTF-8), "SCT", the BIC, the payee, the IBAN,
/// "EUR12.30", an empty purpose, then the reference or an empty line and the message, one a line
/// with "\n" between.
std::string epcPayload(const QrPayment& payment);

/// The code's modules row by row, true for dark, at error correction level M; the quiet zone
/// around them is the caller's.
struct QrMatrix {
  int size = 0;
  std::vector<bool> modules;  // size * size

  bool dark(int row, int column) const {
    return modules[static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
                   static_cast<std::size_t>(column)];
  }
};

/// The QR code of a text; none when the library cannot make one.
std::optional<QrMatrix> qrCode(const std::string& text);

}  // namespace tilivakka::members
