/*
 * Wraps one ICU DecimalFormat behind a mutex: each setter and each string call takes the lock, so
 * configuration and formatting never overlap. It starts from the root locale with pattern "0.###",
 * then turns grouping off and sets zero fraction digits; under half-even rounding 2.5 formats as
 * "2" and 3.5 as "4". A symbol change copies the whole symbol set, alters one entry and installs
 * the copy.
 */
#include "platform/core/NumberFormatter.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/unistr.h>

#include <mutex>

#include "platform/core/Log.h"

namespace pellora::platform {

// Impl keeps ICU out of the header; the mutex is mutable so that the const string() can lock it.
struct NumberFormatter::Impl {
  mutable std::mutex mutex;
  std::unique_ptr<icu::DecimalFormat> format;

  // The format hands out its symbols read-only, so one symbol is changed on a copy and the copy is
  // set back.
  void changeSymbol(icu::DecimalFormatSymbols::ENumberFormatSymbol symbol, const std::string& text) {
    icu::DecimalFormatSymbols symbols(*format->getDecimalFormatSymbols());
    symbols.setSymbol(symbol, icu::UnicodeString::fromUTF8(text));
    format->setDecimalFormatSymbols(symbols);
  }
};

NumberFormatter::NumberFormatter() : impl_(std::make_unique<Impl>()) {
  UErrorCode status = U_ZERO_ERROR;
  // The DecimalFormat constructor that takes a symbols pointer adopts it, so the symbols are not
  // deleted here.
  auto* symbols = new icu::DecimalFormatSymbols(icu::Locale::getRoot(), status);
  impl_->format = std::make_unique<icu::DecimalFormat>(icu::UnicodeString(u"0.###"), symbols, status);
  // status is carried through both the symbols' and the format's construction, so a failure in
  // either one aborts here.
  if (U_FAILURE(status)) fatal(std::string("ICU number formatter: ") + u_errorName(status));
  impl_->format->setGroupingUsed(false);
  impl_->format->setMinimumFractionDigits(0);
  impl_->format->setMaximumFractionDigits(0);
  impl_->format->setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
}

NumberFormatter::~NumberFormatter() = default;

void NumberFormatter::setDecimalSeparator(const std::string& separator) {
  std::lock_guard lock(impl_->mutex);
  impl_->changeSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, separator);
}

void NumberFormatter::setGroupingSeparator(const std::string& separator) {
  std::lock_guard lock(impl_->mutex);
  impl_->changeSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, separator);
}

void NumberFormatter::setUsesGroupingSeparator(bool uses) {
  std::lock_guard lock(impl_->mutex);
  impl_->format->setGroupingUsed(uses);
  // Groups of three: with "," as the separator, 1234567 gives "1,234,567".
  if (uses) impl_->format->setGroupingSize(3);
}

void NumberFormatter::setMinimumFractionDigits(int digits) {
  std::lock_guard lock(impl_->mutex);
  impl_->format->setMinimumFractionDigits(digits);
}

void NumberFormatter::setMaximumFractionDigits(int digits) {
  std::lock_guard lock(impl_->mutex);
  impl_->format->setMaximumFractionDigits(digits);
}

std::string NumberFormatter::string(double number) const {
  icu::UnicodeString text;
  {
    std::lock_guard lock(impl_->mutex);
    // Formatting under the lock keeps it from seeing a symbol set while it is being replaced; the
    // UTF-8 conversion after it needs no lock.
    impl_->format->format(number, text);
  }
  std::string result;
  text.toUTF8String(result);
  return result;
}

}  // namespace pellora::platform
