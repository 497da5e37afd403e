#pragma once

#include <cstdint>
#include <optional>

#include "app/shared/settings_file.h"
#include "model/book.h"
#include "platform/dialog.h"

namespace tilivakka {

/// What "Uusi tilikausi" gave: the next period's book and the capital account chosen for the
/// result.
struct NextPeriodChosen {
  Book book;
  std::int16_t resultAccount = 0;
};

/// Runs "Uusi tilikausi" over a calculated book: the period's texts prefilled one year on, the
/// capital accounts to choose from ("2000 Oma pääoma"), the remembered one chosen when the chart
/// still has it. "Ok" makes the next period's book (yearend/next_period.h); a refusal, nothing
/// chosen among them, is shown over the dialog, which stays open. None after "Peruuta".
std::optional<NextPeriodChosen> askNextPeriod(platform::DialogHost& host, platform::Window& owner,
                                              const Book& calculated,
                                              std::int16_t rememberedAccount);

/// The capital account last chosen for this association's result, 0 for none; kept in the
/// settings file's section "Uusi tilikausi", one key for each association name.
std::int16_t rememberedResultAccount(const SettingsFile& settings, const BookInfo& info);
void rememberResultAccount(const SettingsFile& settings, const BookInfo& info,
                           std::int16_t account);

}  // namespace tilivakka
