#pragma once
// Numbers as text with chosen separators and fraction digits (ICU, rounding half to even).
// Starts as plain digits: "." before the fraction, no grouping, no fraction digits.
// Safe to share between threads once configured.
#include <memory>
#include <string>

namespace pellora::platform {

class NumberFormatter {
 public:
  NumberFormatter();
  ~NumberFormatter();

  void setDecimalSeparator(const std::string& separator);
  void setGroupingSeparator(const std::string& separator);
  void setUsesGroupingSeparator(bool uses);
  void setMinimumFractionDigits(int digits);
  void setMaximumFractionDigits(int digits);

  std::string string(double number) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pellora::platform
